/*
 * Turns text lines from the server into the state of one poker table: seats, cards, chips, pot,
 * blinds, captions and watcher count. Message_gr and Message_grb walk static dispatch tables in
 * order, and a matching row's handler reads its words by position or as key=value. The state lines
 * build a snapshot that GR_state_end closes; after that the GRB lines play the hand from start and
 * ante through bets and draws. Handlers share flags such as In_Round, Discard_Replace, Room_Known
 * and My_Seat, so the order of lines matters. Results go out through Effects, which reaches the
 * view, the buy-in window, the prompt and the link.
 */
#include "client/table/table_game.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "client/services/money.h"
#include "common/fields.h"
#include "common/format_text.h"

// The split is at the first '='. A word without one has an empty key, so it matches no named key
// and its value is empty too.
QString Key_Of(const QString& word) {
    const qsizetype eq = word.indexOf(u'=');
    return eq < 0 ? QString() : word.left(eq);
}

QString Value_Of(const QString& word) {
    // Later equal signs stay in the value: "a=b=c" gives "b=c".
    const qsizetype eq = word.indexOf(u'=');
    return eq < 0 ? QString() : word.mid(eq + 1);
}

// Fifteen significant digits without trailing zeros: 0.5 gives "0.5" and 25.0 gives "25".
// Grb_round bounds its amounts, so the exponent form that 'g' uses for very large numbers does not
// appear in the blinds.
QString Shortest_Number(double value) {
    return QString::number(value, 'g', 15);
}

namespace {

// The whole word must be an integer that fits 64 bits. An empty word, "12.5" or an overflowing
// number gives nullopt, so callers can tell an unreadable word from a real 0.
std::optional<qint64> Int_Of(const QString& text) {
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// A lenient server amount in cents, kept inside what the seats can add up.
qint64 Amount_Of(const QString& text) {
    const long double v = Str_To_Float(text);
    // NaN is the one value unequal to itself. It has to go before the clamp, which cannot order
    // it, and before llround, which has no defined result for it.
    if (!(v == v)) return 0;
    constexpr long double kMax = 1e15L;
    // Clamping comes before rounding, so an infinite or huge amount becomes plus or minus 1e15 and
    // fits qint64. Halves round away from zero: 12.5 gives 13.
    return qint64(std::llround(std::clamp(v, -kMax, kMax)));
}

// A value of a key=value word by its key, else the word at the fallback position.
QString Value_By_Key(const QStringList& w, const QString& key, int fallback) {
    // The search begins after the five leading words of a line. The fallback word also passes
    // through Value_Of, so a word there without '=' gives an empty string, as does a position past
    // the end of the line.
    for (qsizetype k = 5; k < w.size(); ++k)
        if (Key_Of(w[k]) == key) return Value_Of(w[k]);
    return Value_Of(w.value(fallback));
}

// "#0.00" of cents.
QString Two_Decimals(qint64 cents) {
    const bool negative = cents < 0;
    // Negating in unsigned arithmetic also works for the lowest qint64, whose positive counterpart
    // does not fit the signed type. For -5 the magnitude is 5, giving "-0.05": the sign is written
    // separately because 5 / 100 is 0 and would lose it.
    const quint64 a = negative ? quint64(0) - quint64(cents) : quint64(cents);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(a / 100) + u'.' +
           QStringLiteral("%1").arg(a % 100, 2, 10, QChar(u'0'));
}

QString Cut_At_Dot(const QString& text) {
    const qsizetype dot = text.indexOf(u'.');
    return dot < 0 ? text : text.left(dot);
}

// Every row of the dispatch tables tests its words: no copy of the word, no count of the text.
template <qsizetype N>
bool W(const QStringList& w, int i, const char (&word)[N]) {
    // N counts the literal's closing zero, hence N - 1. The bounds test makes a line that is too
    // short fail to match, so the rows can name any position without checking the length first.
    return i >= 0 && i < w.size() && w.at(i) == QLatin1String(word, N - 1);
}

}  // namespace

TTable_Game::TTable_Game(const TTable_Effects& effects) : TSeat_Table(effects) {}

bool TTable_Game::Is_User(const QString& name) const {
    // Without a screen name nobody is the user; otherwise a line with an empty name would match an
    // empty ScreenName and claim the seat.
    return !ScreenName.isEmpty() && name.compare(ScreenName, Qt::CaseInsensitive) == 0;
}

// Reads a seat given bare or as key=value, so "3" and "seat=3" both give 3. With community set,
// the word "community" stands for the board. Anything else outside 0 to kChairs - 1 is logged, cut
// to 16 characters, and gives nullopt; callers must then drop the line before indexing a player.
std::optional<int> TTable_Game::Seat_Word(const QStringList& w, int i, bool community,
                                          const char* what) {
    const QString raw = w.value(i);
    const QString word = raw.contains(u'=') ? Value_Of(raw) : raw;
    if (community && word == u"community") return kBoardSeat;
    const auto n = Int_Of(word);
    if (n && *n >= 0 && *n < kChairs) return int(*n);
    Effects.Client.Log(QStringLiteral("table ") + Table_Index + u' ' + QLatin1String(what) +
                       QStringLiteral(": seat word refused, line dropped: ") + word.left(16));
    return std::nullopt;
}

void TTable_Game::Set_Watching_Label() {
    Effects.View.Texts_Changed();
}

void TTable_Game::One_Watcher_Less() {
    if (Watching > 0) --Watching;
    // A user without a seat is a watcher too, so the count cannot fall below 1 while My_Seat is
    // kNoSeat.
    if (Watching == 0 && My_Seat == kNoSeat) Watching = 1;
    Set_Watching_Label();
}

void TTable_Game::Avatar_Step(int seat, const QString& avatar, const QString& rank,
                              const QString& key) {
    TPlayer& p = Player(seat);
    // Both texts are trimmed before loading, while the key is stored as it came. The rank is shown
    // together with the avatar.
    Effects.View.Load_Avatar(seat, avatar.trimmed(), rank.trimmed());
    p.Avatar_Visible = true;
    p.Profile_Key = key;
    p.Rank_Visible = p.Avatar_Visible;
}

// ---------------------------------------------------------------- GR lines

const QList<TTable_Game::Gr_Row>& TTable_Game::Gr_Rows() {
    using G = TTable_Game;
    // Built once, on the first call. The order is part of the logic: the first matching row with a
    // true Stop ends the walk, so a specific row must stand above a broader one that would also
    // match.
    static const QList<Gr_Row> rows = {
        {[](const QStringList& w) { return W(w, 2, "poker") && W(w, 3, "TOURN_REBUYXXX"); },
         &G::Gr_rebuy, false},
        {[](const QStringList& w) { return W(w, 3, "info") && W(w, 4, "buyin"); },
         &G::Gr_info_buyin, true},
        {[](const QStringList& w) { return W(w, 3, "info") && W(w, 5, "rules"); },
         &G::Gr_info_rules_row, true},
        {[](const QStringList& w) { return W(w, 3, "ERR"); }, &G::Gr_err, true},
        {[](const QStringList& w) { return W(w, 3, "ok") && W(w, 4, "buyin"); },
         &G::Gr_ok_buyin_row, true},
        {[](const QStringList& w) { return W(w, 3, "ok") && W(w, 4, "waiting"); },
         &G::Gr_ok_waiting, true},
        {[](const QStringList& w) { return W(w, 3, "state") && W(w, 4, "room"); },
         &G::Gr_state_room, true},
        {[](const QStringList& w) { return W(w, 3, "state") && W(w, 4, "rules"); },
         &G::Gr_state_rules, true},
        {[](const QStringList& w) { return W(w, 3, "time") && W(w, 4, "expired"); },
         &G::Gr_time_expired, true},
        {[](const QStringList& w) { return W(w, 3, "expire") && W(w, 4, "close"); },
         &G::Gr_expire_close, true},
        {[](const QStringList& w) { return W(w, 3, "state") && W(w, 4, "player"); },
         &G::Gr_state_player, true},
        {[](const QStringList& w) { return W(w, 3, "state") && W(w, 4, "cards"); },
         &G::Gr_state_cards, true},
        {[](const QStringList& w) { return W(w, 3, "state") && W(w, 4, "allin"); },
         &G::Gr_state_allin, true},
        {[](const QStringList& w) { return W(w, 3, "state") && W(w, 4, "end"); },
         &G::Gr_state_end, true},
        {[](const QStringList& w) { return W(w, 3, "can") && W(w, 4, "ante"); }, &G::Gr_can,
         true},
        {[](const QStringList& w) { return W(w, 3, "deal"); }, &G::Gr_deal, true},
        {[](const QStringList& w) { return W(w, 3, "can") && W(w, 4, "discard"); }, &G::Gr_can,
         true},
        {[](const QStringList& w) { return W(w, 3, "can") && W(w, 4, "buyin"); },
         &G::Gr_can_buyin, true},
        {[](const QStringList& w) {
             // Takes the remaining "can" lines. "can buyin" is not excluded here because its own
             // row stands above and stops the walk; moving this row up would take those lines away
             // from it. "can start" matches no row, so Message_gr returns false for it.
             return W(w, 3, "can") && !W(w, 4, "ante") && !W(w, 4, "start") &&
                    !W(w, 4, "discard");
         },
         &G::Gr_can, true},
    };
    return rows;
}

bool TTable_Game::Message_gr(const QString& line) {
    // Empty parts are kept, so two spaces in a row make an empty word and shift the positions the
    // handlers count on.
    const QStringList w = line.split(u' ');
    for (const Gr_Row& row : Gr_Rows()) {
        if (!row.Test(w)) continue;
        // The handler's result is used when its row stops the walk. A row with Stop false, like
        // the rebuy row, acts on the line and lets later rows look at it too.
        const bool result = (this->*row.Handle)(w);
        if (row.Stop) return result;
    }
    return false;
}

bool TTable_Game::Gr_rebuy(const QStringList& w) {
    const QDateTime now = QDateTime::currentDateTime();
    Effects.Client.Message_Log(now.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(", ") +
                               now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" -> ") +
                               w.join(u' '));
    // The countdown is set before the rebuy window is shown, so it starts from 15 again on each
    // such line.
    Tbuyin_Countdown = 15;
    Effects.Buyin.Show_Tbuy();
    return false;
}

bool TTable_Game::Gr_info_buyin(const QStringList& w) {
    Info_buyin(w);
    Effects.Buyin.Display_buy();
    return true;
}

bool TTable_Game::Gr_info_rules_row(const QStringList& w) {
    // The lobby's information on another table arrives in slot 0 as well: its seats and
    // watchers are not this table's.
    if (!Table_Name.isEmpty() && w.value(4) != Table_Name) return true;
    Gr_info_rules(w);
    return true;
}

bool TTable_Game::Gr_err(const QStringList& w) {
    Effects.Buyin.Message_erreur(w);
    return true;
}

bool TTable_Game::Gr_ok_buyin_row(const QStringList&) {
    GR_ok_buyin();
    return true;
}

bool TTable_Game::Gr_ok_waiting(const QStringList& w) {
    const auto n = Int_Of(w.value(5));
    // An unreadable count is taken as 1, and a readable one is held between -1 and 1000000 so that
    // it fits an int.
    Effects.Buyin.ok_waiting(n ? int(std::clamp<qint64>(*n, -1, 1000000)) : 1);
    return true;
}

bool TTable_Game::Gr_state_room(const QStringList& w) {
    GR_poker_state_room(w);
    return true;
}

bool TTable_Game::Gr_state_rules(const QStringList& w) {
    GR_state_rules(w);
    return true;
}

bool TTable_Game::Gr_time_expired(const QStringList&) {
    // Someone who is only watching has no turn that could expire, and kNoSeat must not be used to
    // pick a player.
    if (My_Seat == kNoSeat) return true;
    TPlayer& p = Player(My_Seat);
    p.On_Turn = false;
    p.Gauge_Value = 0;
    p.Gauge_Visible = false;
    // A non-blank tournament id marks a tournament table. There the missed turn also switches the
    // user to automatic folding and tells the server so; at other tables just the gauge and the
    // turn mark are cleared.
    if (!Tourn_Id.trimmed().isEmpty()) {
        Set_Option_Box(&TOption_Boxes::Auto_Fold, true);  // its click sets Taken_Out
        Effects.Link.Send(QStringLiteral("CLIENT ") + Table_Index + QStringLiteral(" autofold") +
                          u' ' + QString::number(My_Seat) + u' ' + u'1');
    }
    Effects.View.Redraw();
    return true;
}

bool TTable_Game::Gr_expire_close(const QStringList&) {
    Label_Expire_Text = Effects.Client.Text(QStringLiteral("SThisTableIsNowClosed"));
    Label_Expire2_Visible = false;
    Label_Expire_Visible = true;
    // The seconds and the timer are reset together, so the countdown cannot go on behind the
    // closed notice. The buy-in window gets the same text as the label.
    Expire_Seconds = 0;
    Timer_Expire_On = false;
    Effects.Buyin.Buy_Error(Label_Expire_Text);
    Effects.View.Texts_Changed();
    return true;
}

bool TTable_Game::Gr_state_player(const QStringList& w) {
    GR_poker_state_player(w);
    return true;
}

bool TTable_Game::Gr_state_cards(const QStringList& w) {
    GR_State_cards(w);
    return true;
}

bool TTable_Game::Gr_state_allin(const QStringList& w) {
    GR_State_Allin_cards(w);
    return true;
}

bool TTable_Game::Gr_state_end(const QStringList&) {
    GR_state_end();
    return true;
}

// Three table rows lead here, so word 4 is tested again to choose the handler. What is neither an
// ante nor a discard goes to Can_others.
bool TTable_Game::Gr_can(const QStringList& w) {
    if (W(w, 4, "ante"))
        can_ante(w);
    else if (W(w, 4, "discard"))
        GR_Can_discard();
    else
        Can_others(w);
    return true;
}

bool TTable_Game::Gr_deal(const QStringList& w) {
    // The board is not accepted as a seat here, unlike in Grb_deal and message_GBO, which also
    // deal community cards.
    if (const auto seat = Seat_Word(w, 4, false, "deal"))
        Player(*seat).Deal_Card(*seat, w.value(5));
    return true;
}

bool TTable_Game::Gr_can_buyin(const QStringList& w) {
    const auto seat = Seat_Word(w, 5, false, "can buyin");
    if (!seat) return true;
    // A missing or unreadable number counts as 0, and a readable one is held between -1 and 3600.
    Effects.Buyin.Can_buyin(*seat,
                            int(std::clamp<qint64>(Int_Of(w.value(6)).value_or(0), -1, 3600)));
    return true;
}

void TTable_Game::GR_state_rules(const QStringList& w) {
    // The locals start at the defaults and are copied to the fields after the loop. A key missing
    // from the line therefore resets its field, where Gr_info_rules would leave most fields as
    // they were.
    int maxPlayers = 0, watching = 1, communityCards = 0, playerCards = 0;
    bool hiLo = false, potLimit = false, noRestrict = false, hasBlind = false;
    for (qsizetype k = 5; k < w.size(); ++k) {
        const QString key = Key_Of(w[k]), value = Value_Of(w[k]);
        const auto n = Int_Of(value);
        const int clamped = n ? int(std::clamp<qint64>(*n, -1000000, 1000000)) : 0;
        if (key == u"max_player")
            maxPlayers = clamped;
        else if (key == u"hi_lo")
            hiLo = value == u"1";
        else if (key == u"watching")
            watching = n ? clamped : 1;
        else if (key == u"pot_limit")
            potLimit = value == u"1";
        else if (key == u"no_restrict")
            noRestrict = value == u"1";
        else if (key == u"has_blind")
            hasBlind = value == u"1";
        else if (key == u"community_cards")
            communityCards = clamped;
        else if (key == u"player_cards")
            playerCards = clamped;
    }
    Max_Players = maxPlayers;
    Hi_Lo = hiLo;
    // A server that counts only the unseated gives 0 to a seated user: never below 0.
    Watching = std::max(0, watching - 1);
    // pot_limit wins when both flags are set: 1 is pot limit, 2 is no restriction and 0 is
    // neither.
    Limit_Type = potLimit ? 1 : noRestrict ? 2 : 0;
    Has_Blind = hasBlind;
    Community_Cards = communityCards;
    Player_Cards = playerCards;
    if (My_Seat == kNoSeat) ++Watching;
    Set_Watching_Label();
}

void TTable_Game::Gr_info_rules(const QStringList& w) {
    // Only this flag is cleared beforehand, so a line without hi_lo turns it off. The seat limits
    // and the watcher count keep their values when their keys are missing.
    Hi_Lo = false;
    for (qsizetype k = 6; k < w.size(); ++k) {
        const QString key = Key_Of(w[k]), value = Value_Of(w[k]);
        const auto n = Int_Of(value);
        // hi_lo is compared as text, so it is let through even when its value is not a number and
        // then simply reads as false. For the other keys an unreadable value keeps the old
        // setting.
        if (!n && key != u"hi_lo") continue;
        const int v = n ? int(std::clamp<qint64>(*n, -1000000, 1000000)) : 0;
        if (key == u"max_seats")
            Max_Seats = v;
        else if (key == u"max_player")
            Max_Players = v;
        else if (key == u"hi_lo")
            Hi_Lo = value == u"1";
        else if (key == u"watching")
            Watching = v - 1;
    }
    if (Watching < 0) Watching = 0;
    if (Watching == 0 && My_Seat == kNoSeat) Watching = 1;
    Set_Watching_Label();
}

void TTable_Game::Info_buyin(const QStringList& w) {
    for (qsizetype k = 5; k < w.size(); ++k) {
        const auto n = Int_Of(Value_Of(w[k]));
        // A limit that is missing or unreadable keeps its earlier value, so a partial line cannot
        // reset the buy-in range to 0.
        if (!n) continue;
        if (Key_Of(w[k]) == u"minbuyin") Min_Buyin = *n;
        if (Key_Of(w[k]) == u"maxbuyin") Max_Buyin = *n;
    }
}

// Builds the text behind the board's chips. The main pot is the total less the bets still active
// and less the side pots. With pot 5000, active 1000 and side pots of 600 and 400 cents, the main
// pot is 5000 - 1000 - 1000 = 3000, shown as 30.00 between the currency prefix and suffix,
// followed by one line for each side pot.
void TTable_Game::Rebuild_Pot_Hint(qint64 pot, qint64 active) {
    const qint64 main = pot - active;
    auto shown = [&](qint64 cents) {
        return Currency_Prefix + Two_Decimals(cents) + Currency_Suffix;
    };
    Pot_Hint = QStringLiteral(" MAIN POT  : ") + shown(main) + u' ';
    if (Side_Pots.isEmpty()) return;
    QString sides;
    qint64 sum = 0;
    for (qsizetype i = 0; i < Side_Pots.size(); ++i) {
        if (i > 0) sides += QStringLiteral("\n\r");
        sides += QStringLiteral(" SIDE POT ") + QString::number(i + 1) + QStringLiteral(": ") +
                 shown(Side_Pots[i].second) + u' ';
        sum += Side_Pots[i].second;
    }
    Pot_Hint = QStringLiteral(" MAIN POT  : ") + shown(main - sum) + QStringLiteral("\n\r") + sides;
}

void TTable_Game::GR_poker_state_room(const QStringList& w) {
    // The pot text, every time.
    if (!w.contains(QStringLiteral("sidepot"))) {
        qint64 pot = 0, active = 0;
        for (qsizetype k = 5; k < w.size(); ++k) {
            if (Key_Of(w[k]) == u"pot") pot = Int_Of(Value_Of(w[k])).value_or(0);
            if (Key_Of(w[k]) == u"active_pot") active = Int_Of(Value_Of(w[k])).value_or(0);
        }
        Rebuild_Pot_Hint(pot, active);
        for (TChip& chip : Player(kBoardSeat).Chips) chip.Hint = Pot_Hint;
    }
    // The code below initialises the room and is skipped once a snapshot has been fully applied.
    // Captions, blinds and pot are changed by other lines from then on, and running it again would
    // overwrite them.
    if (Room_Known) return;
    if (w.size() <= 5 || Key_Of(w[5]) != u"ruleset") {
        // Without a ruleset nothing of the room is known yet: the next snapshot is applied.
        Player(kBoardSeat).Draw_Chips(kBoardSeat, false, 0);
        Pot = 0;
        return;
    }
    // The ruleset's name may spread over several words up to the room word.
    Table_Mode.clear();
    // The name is enclosed by one character at each end, such as quotes. The first is cut here and
    // the last by chop after the remaining words are joined, so ruleset="Five Card Draw" comes in
    // as three words and becomes Five Card Draw.
    QString name = Value_Of(w[5]).mid(1);
    for (qsizetype i = 6; i < w.size() && Key_Of(w[i]) != u"room"; ++i) name += u' ' + w[i];
    name.chop(1);
    Game_Name = name;
    qint64 pot = 0;
    QString tournText;
    // Starts at word 1 rather than after the name, so a key is found wherever it stands. Words of
    // the name without '=' have an empty key and match nothing.
    for (qsizetype k = 1; k < w.size(); ++k) {
        const QString key = Key_Of(w[k]), value = Value_Of(w[k]);
        const auto n = Int_Of(value);
        if (key == u"minbuyin" && n) {
            Min_Buyin = *n;
        } else if (key == u"maxbuyin" && n) {
            Max_Buyin = *n;
        } else if (key == u"room") {
            Table_Name = value;
        } else if (key == u"currency") {
            const TMoney* money = Money_Of(value);
            QChar sign;
            // An unknown currency code leaves Table_Mode empty and the sign null. The sign must be
            // tested before use as a suffix, or a null character would end up in the amounts.
            if (money) {
                Table_Mode = money->name;
                sign = money->sign;
            }
            // FUN and the known currencies other than USD write their sign behind the amount. USD
            // and codes Money_Of does not know get a dollar sign in front. Tournament chips, TRN,
            // have no sign, just a space on both sides.
            if (value != u"TRN") {
                Currency = value;
                if (value == u"FUN") {
                    Currency_Prefix.clear();
                    Currency_Suffix = sign.isNull() ? QString() : QString(sign);
                } else if (money && value != u"USD") {
                    Currency_Prefix.clear();
                    Currency_Suffix = sign.isNull() ? QString() : QString(sign);
                } else {
                    Currency_Prefix = QStringLiteral("$");
                    Currency_Suffix.clear();
                }
                PanelWaringHandPoint_Visible = Currency == u"PTS";
            } else {
                Currency_Prefix = QStringLiteral(" ");
                Currency_Suffix = QStringLiteral(" ");
                const std::optional<TTourn_Info> t = Effects.Link.Tournament_Info();
                // Leaving before Room_Known is set is what makes the retry possible. Fields
                // already filled by this pass stay and are written again by the next one.
                if (Tourn_Index < 0 || !t) return;  // the next room snapshot is applied again
                Table_Mode = QStringLiteral("Tournament");
                tournText = QStringLiteral(" #") + Tourn_Id + u' ';
                Tourn_Registered = t->Registered;
                Tourn_Buyin = t->Buyin;
                Tourn_Fee = t->Fee;
                Selected_Stakes = t->Stakes;
                // The part of the stakes before the first space becomes Blinds_Text, which
                // Grb_round later looks for in the caption to put the new blinds in its place.
                const QString blinds = t->Stakes.section(u' ', 0, 0).trimmed();
                if (!blinds.isEmpty()) Blinds_Text = blinds;
            }
        } else if (key == u"dealer") {
            // A seat of -1 hides the dealer button. A number outside the chairs, or no number, is
            // logged and the earlier dealer stays.
            if (value == u"-1") {
                Dealer_Text = value;
                Dealer_Visible = false;
            } else if (n && *n >= 0 && *n < kChairs) {
                Dealer_Text = value;
                Dealer_Seat = int(*n);
                Dealer_Visible = true;
            } else {
                Effects.Client.Log(QStringLiteral("state room: dealer seat refused: ") +
                                   value.left(16));
            }
        } else if (key == u"pot" && n) {
            Pot = *n;
            pot = *n;
        } else if (key == u"active_pot" && n) {
            Active_Pot = *n;
        } else if (key == u"players" && n) {
            Seated_Count = int(std::clamp<qint64>(*n, 0, kChairs));
        } else if (key == u"rake" && n) {
            Label_rake_Text =
                Effects.Client.Text(QStringLiteral("table_label_rake")) + u' ' + Shown_Amount(*n);
        } else if (key == u"expire" && n && *n > 0) {
            Label_Expire_Visible = Label_Expire2_Visible = true;
            // Capped before the cast, because a larger number would not survive the conversion to
            // int.
            Expire_Seconds = int(std::min<qint64>(*n, std::numeric_limits<int>::max()));
            Timer_Expire_On = true;
        }
    }
    // Hi_Lo comes from a rules line, so those rules must arrive before this snapshot for the
    // suffix to appear in the name and the captions.
    if (Hi_Lo) Game_Name += QStringLiteral(" Hi/Lo ");
    // The Sit&Go name is for display. Table_Mode itself stays "Tournament", which GR_ok_buyin and
    // Grb_leave compare against.
    const QString mode =
        Table_Mode == u"Tournament" && Tourn_Type == u"GM" ? QStringLiteral("Sit&Go") : Table_Mode;
    if (Table_Mode == u"Tournament")
        if (const std::optional<TTourn_Info> t = Effects.Link.Tournament_Info())
            if (!t->Blind_Small.trimmed().isEmpty() && !t->Blind_Big.trimmed().isEmpty()) {
                // Read only: the tournament window keeps its own fields.
                QString small = t->Blind_Small, big = t->Blind_Big;
                // Decimals are cut when both blinds have them, so 10.00 and 20.00 become 10 and
                // 20. With a pair like 0.5 and 1 both stay whole, since cutting one would falsify
                // the ratio.
                if (small.contains(u'.') && big.contains(u'.')) {
                    small = Cut_At_Dot(small);
                    big = Cut_At_Dot(big);
                }
                Message_Ini_Blind(small, big);
            }
    // Captions by concatenation: a language text is never used as a format.
    const QString user = UserName == u"GUEST" ? Word_user_enter : UserName;
    const QString head = Game_Name + u' ' + mode + u' ' + tournText + u' ' + Word_user_table +
                         QStringLiteral(": ") + Table_Name;
    Caption = head + QStringLiteral(" - Stakes: ") + Selected_Stakes + QStringLiteral(" (") +
              user + u')';
    History_Caption = QStringLiteral("Instant hand history - ") + head;
    Room_Known = true;
    // The board shows the pot without the bets that still lie in front of the seats: pot 5000 with
    // 1000 active draws 4000. The floor of 0 covers an active amount larger than the pot.
    const qint64 shown = std::max<qint64>(0, pot - Active_Pot);
    Player(kBoardSeat).Draw_Chips(kBoardSeat, false, shown);
    Pot = shown;
    Effects.View.Texts_Changed();
    Effects.View.Redraw();
}

void TTable_Game::Message_Ini_Blind(QString small, QString big) {
    // Without both blinds the earlier label and its timer are left untouched.
    if (small.trimmed().isEmpty() || big.trimmed().isEmpty()) return;
    Timer_LefTime_On = true;
    Label_round_Visible = true;
    if (small.contains(u'.') && big.contains(u'.')) {
        small = Cut_At_Dot(small);
        big = Cut_At_Dot(big);
    }
    Label_round_Text = QStringLiteral("Blinds (") + small + u'/' + big + u')';
    Effects.View.Texts_Changed();
}

void TTable_Game::GR_poker_state_player(const QStringList& w) {
    const QString seatText = Value_By_Key(w, QStringLiteral("seat"), 5);
    const auto n = Int_Of(seatText);
    if (!n || *n < 0 || *n >= kChairs) {
        Effects.Client.Log(QStringLiteral("state player: seat word refused, line dropped: ") +
                           seatText.left(16));
        return;
    }
    const int seat = int(*n);
    const QString name = Value_By_Key(w, QStringLiteral("name"), 6);
    const QString balance = Value_By_Key(w, QStringLiteral("balance"), 7);
    QString rank;
    for (const QString& word : w)
        if (Key_Of(word) == u"rank") rank = Value_Of(word);
    // The avatar is handled before the snapshot test because player lines that come after the
    // snapshot still update it. Nothing below this step applies to them.
    Avatar_Step(seat, Value_By_Key(w, QStringLiteral("avatar"), 13), rank,
                Value_By_Key(w, QStringLiteral("key"), 15));
    // True until GR_state_end. From then on balances and bets follow the live lines, and a late
    // player line must not set them back.
    if (!State_Initial) {
        Effects.View.Redraw();
        return;
    }
    if (const auto b = Int_Of(balance); !b || *b < 0) {
        Effects.Client.Log(QStringLiteral("state player: balance refused, line dropped: ") +
                           balance.left(16));
        return;
    }
    // This is how the user's own seat is found after opening a table where they already sit. It
    // also takes away the offer to join.
    if (Is_User(name)) {
        My_Seat = seat;
        Show_Join = false;
        Player(seat).Is_Me = true;
    }
    bool out = false;
    for (qsizetype k = 8; k < w.size(); ++k) {
        const QString key = Key_Of(w[k]), value = Value_Of(w[k]);
        if (key == u"out" && value == u"1") out = true;
        if (key == u"bet")
            if (const auto bet = Int_Of(value); bet && *bet >= 0) {
                Player(seat).Draw_Chips(seat, false, *bet);
                Player(seat).Bet = *bet;
            }
    }
    Player(seat).Set_Seated(seat, name, out, balance);
}

void TTable_Game::GR_State_cards(const QStringList& w) {
    // Switched off by GR_state_end, so a late snapshot line cannot replace cards that were dealt
    // live.
    if (!State_Cards_On) return;
    const QString run = Value_Of(w.value(6));
    if (run == u"0") return;
    const std::optional<int> seat = Seat_Word(w, 5, true, "state cards");
    if (!seat) return;
    // Two characters make one card, so "AhKd" is a hand of two: "Ah" and "Kd". The length is
    // checked before anything is cleared, so a refused run leaves the old hand in place. An empty
    // run passes and leaves the seat with no cards.
    if (run.size() % 2 != 0 || run.size() > 2 * kCardsPerSeat) {
        Effects.Client.Log(QStringLiteral("state cards: card run refused: ") + run.left(16));
        return;
    }
    TPlayer& p = Player(*seat);
    p.Card_Count = 0;
    p.Discards.clear();
    // The seat's whole hand: laid out from its first card, never as replacements of a draw.
    const bool replacing = std::exchange(Discard_Replace, false);
    for (qsizetype i = 0; i + 1 < run.size(); i += 2) p.Deal_Card(*seat, run.mid(i, 2));
    Discard_Replace = replacing;
}

void TTable_Game::GR_State_Allin_cards(const QStringList& w) {
    const std::optional<int> seat = Seat_Word(w, 6, false, "state allin");
    if (!seat) return;
    const QString codes = Value_Of(w.value(7));
    TPlayer& p = Player(*seat);
    // Skips a seat that has folded and is not all-in; the others may have to show their hand.
    if (!(p.All_In || !p.Folded)) return;
    // The faces stay out of the message log until they are shown.
    Effects.Client.Message_Log(
        QStringLiteral("------------------> Llegan cartas de Allin del Player ") +
        QString::number(*seat) + QStringLiteral(" (") +
        QString(int(std::min<qsizetype>(codes.size(), 14)), u'x') + u')');
    // Just the faces are stored, without turning the cards. Grb_end_bet reveals them once betting
    // is over. A half code at the end is ignored, as are codes beyond kCardsPerSeat.
    for (int i = 0; i < kCardsPerSeat && 2 * i + 1 < codes.size(); ++i)
        p.Cards[size_t(i)].Face = codes.mid(2 * i, 2);
}

void TTable_Game::GR_ok_buyin() {
    // Once seated, the user is offered no other chair. Grb_remove and Grb_leave pass this same
    // flag to Clear_Seat when a chair becomes free.
    Show_Join = false;
    for (int i = 0; i < kChairs; ++i) Player(i).Join_Visible = false;
    Option_Boxes.Sit_Out_Visible = Option_Boxes.Auto_Ante_Visible = true;
    // Checking "Wait big blind" runs its click, which sends "wait_BB 1"; a game without
    // blinds has no big blind to wait for.
    if (Table_Mode != u"Tournament") {
        Option_Boxes.Auto_Fold_Visible = false;
        Option_Boxes.Wait_BB_Visible = Has_Blind;
        if (Has_Blind) Set_Option_Box(&TOption_Boxes::Wait_BB, true);
    }
    Effects.Buyin.Buyin_Accepted();
    Effects.View.Redraw();
}

void TTable_Game::GR_state_end() {
    // Closes the snapshot: card lines are ignored and player lines now update just the avatar.
    // Want_Show is raised only if the table has not been shown before.
    State_Cards_On = false;
    State_Initial = false;
    if (Shown_Once) return;
    Want_Show = true;
}

// ---------------------------------------------------------------- GRB lines

const QList<TTable_Game::Grb_Row>& TTable_Game::Grb_Rows() {
    using G = TTable_Game;
    // Rows with Stop false let one line run several handlers. Any "stage" line first runs
    // Grb_stage, then the row for its word 4, so the general clean-up precedes the specific work.
    // Reordering the rows would change that sequence.
    static const QList<Grb_Row> rows = {
        {[](const QStringList& w) { return W(w, 3, "out"); }, &G::Grb_out, false},
        {[](const QStringList& w) { return W(w, 3, "timer") && W(w, 4, "start"); },
         &G::Grb_timer_start, false},
        {[](const QStringList& w) { return W(w, 3, "expire") && W(w, 4, "close"); },
         &G::Grb_expire_close, false},
        {[](const QStringList& w) { return W(w, 3, "end") && W(w, 4, "ante"); }, &G::Grb_end_ante,
         false},
        {[](const QStringList& w) { return W(w, 3, "end") && W(w, 4, "bet"); },
         &G::Grb_end_bet_line, true},
        {[](const QStringList& w) { return W(w, 3, "sidepot"); }, &G::Grb_sidepot, true},
        {[](const QStringList& w) { return W(w, 3, "round"); }, &G::Grb_round, true},
        {[](const QStringList& w) { return W(w, 3, "stage"); }, &G::Grb_stage, false},
        {[](const QStringList& w) { return W(w, 3, "stage") && W(w, 4, "deal"); },
         &G::Grb_stage_deal, true},
        {[](const QStringList& w) { return W(w, 3, "distribute"); }, &G::Grb_distribute, true},
        {[](const QStringList& w) { return W(w, 3, "stage") && W(w, 4, "score"); },
         &G::Grb_stage_score, true},
        {[](const QStringList& w) { return W(w, 3, "end") && W(w, 4, "discard"); },
         &G::Grb_end_discard, true},
        {[](const QStringList& w) { return W(w, 3, "end") && W(w, 4, "game"); },
         &G::Grb_end_game_line, true},
        {[](const QStringList& w) {
             return W(w, 3, "stage") && (W(w, 4, "bet") || W(w, 4, "discard"));
         },
         &G::Grb_stage_bet, false},
        {[](const QStringList& w) { return W(w, 3, "stage") && W(w, 4, "ante"); },
         &G::Grb_stage_ante, true},
        {[](const QStringList& w) { return W(w, 3, "start"); }, &G::Grb_start, true},
        {[](const QStringList& w) { return W(w, 3, "turn"); }, &G::Grb_turn, true},
        {[](const QStringList& w) { return W(w, 3, "dealer"); }, &G::Grb_dealer, true},
        {[](const QStringList& w) { return W(w, 3, "seat") && W(w, 4, "use"); }, &G::Grb_seat_use,
         true},
        {[](const QStringList& w) { return W(w, 3, "deposit"); }, &G::Grb_deposit, true},
        {[](const QStringList& w) { return W(w, 3, "raise"); }, &G::Grb_raise, true},
        {[](const QStringList& w) { return W(w, 3, "join"); }, &G::Grb_join, true},
        {[](const QStringList& w) { return W(w, 3, "ante"); }, &G::Grb_ante, true},
        {[](const QStringList& w) { return W(w, 3, "winner"); }, &G::Grb_winner, true},
        {[](const QStringList& w) { return W(w, 3, "hand"); }, &G::Grb_hand, true},
        {[](const QStringList& w) { return W(w, 3, "call"); }, &G::Grb_call, true},
        {[](const QStringList& w) { return W(w, 3, "bet"); }, &G::Grb_bet, true},
        {[](const QStringList& w) { return W(w, 3, "fold"); }, &G::Grb_fold, true},
        {[](const QStringList& w) { return W(w, 3, "check"); }, &G::Grb_check, true},
        {[](const QStringList& w) { return W(w, 3, "discard"); }, &G::Grb_discard, true},
        {[](const QStringList& w) { return W(w, 3, "deal"); }, &G::Grb_deal, true},
        {[](const QStringList& w) { return W(w, 3, "cut"); }, &G::Grb_cut, true},
        {[](const QStringList& w) { return W(w, 3, "waiting"); }, &G::Grb_waiting, true},
        {[](const QStringList& w) { return W(w, 3, "remove"); }, &G::Grb_remove, true},
        {[](const QStringList& w) { return W(w, 3, "leave"); }, &G::Grb_leave, true},
    };
    return rows;
}

void TTable_Game::Message_grb(const QStringList& w) {
    if (Effects.Client.Tables_Count() == 0) return;
    // Runs before the line is examined, so even a line that is not about poker refreshes these
    // buttons.
    Update_PrePlayButtons();
    if (w.value(2) != u"poker") return;
    for (const Grb_Row& row : Grb_Rows()) {
        if (!row.Test(w)) continue;
        (this->*row.Handle)(w);
        if (row.Stop) return;
    }
}

void TTable_Game::Grb_out(const QStringList& w) {
    const auto seat = Seat_Word(w, 4, false, "out");
    if (!seat) return;
    TPlayer& p = Player(*seat);
    if (w.value(5) == u"1") {
        // The caption in place of the balance doubles as the mark of sitting out: Grb_end_ante and
        // Grb_end_bet compare the text with it and leave such a seat alone. The timer and the
        // controls are touched for the user's own seat alone.
        p.Balance_Text = Effects.Client.Text(QStringLiteral("table_out_caption"));
        if (*seat == My_Seat) Timer_out_On = true;
        if (*seat == My_Seat) Sitting_Out_Controls(true, w);
    } else {
        p.Balance_Text = Shown_Amount(p.Balance);
        if (*seat == My_Seat) Timer_out_On = false;
        if (*seat == My_Seat) Sitting_Out_Controls(false, w);
    }
    Effects.View.Redraw();
}

void TTable_Game::Grb_timer_start(const QStringList& w) {
    Timer_NoGame_On = false;
    Between_Hands = false;
    In_Round = true;
    // The announced seconds decide whether the countdown is shown.
    const int seconds = int(std::clamp<qint64>(Int_Of(w.value(5)).value_or(0), 0, 3600));
    // At three seconds or less, or for someone without a seat, no countdown is shown; the round
    // flags above are set regardless.
    if (seconds > 3 && My_Seat != kNoSeat) {
        Countdown_Seconds = seconds;
        Countdown_Phase = 1;
        Label_Panel_Tournament_Tag = 1;
        Effects.View.Show_Countdown_Bar(
            QStringLiteral("I"),
            Format_Text(Effects.Client.Text(QStringLiteral("STheGameWillStartInSeconds")),
                        {seconds}),
            seconds);
        Countdown_On = true;
    }
}

void TTable_Game::Grb_expire_close(const QStringList&) {
    Label_Expire_Text = Effects.Client.Text(QStringLiteral("SThisTableIsNowClosed"));
    Label_Expire2_Visible = false;
    Expire_Seconds = 0;
    Timer_Expire_On = false;
    Effects.View.Texts_Changed();
}

void TTable_Game::Grb_end_ante(const QStringList&) {
    const QString out = Effects.Client.Text(QStringLiteral("table_out_caption"));
    for (int i = 0; i < kChairs; ++i) {
        TPlayer& p = Player(i);
        p.Balance_Visible = p.Name_Visible;
        // The dealer's seat and those sitting out keep the text they have. Dealer_Text is compared
        // as text, so "-1" for no dealer matches no seat and excludes nobody.
        if (QString::number(i) != Dealer_Text && p.Balance_Text != out)
            p.Balance_Text = Shown_Amount(p.Balance);
    }
    ini_chip_array();
    // The antes are now in the pot, so the board shows it and the seats' bets go back to 0 below.
    Player(kBoardSeat).Draw_Chips(kBoardSeat, false, Pot);
    for (TPlayer& p : Players) p.Bet = 0;
}

void TTable_Game::Grb_end_bet_line(const QStringList&) {
    Grb_end_bet();
    if (!Winner_Drawn) Effects.View.Redraw();
}

void TTable_Game::Grb_end_bet() {
    Bets_In_Round = 0;
    PrePlay_Bets = 0;
    Limit_Bets = 0;
    Active_Count = 0;
    Effects.Prompt.Hide_PrePlayButtons();
    const QString out = Effects.Client.Text(QStringLiteral("table_out_caption"));
    for (int i = 0; i < kChairs; ++i) {
        TPlayer& p = Player(i);
        p.Balance_Visible = p.Name_Visible;
        if (QString::number(i) != Dealer_Text && p.Balance_Text != out)
            p.Balance_Text = Shown_Amount(p.Balance);
    }
    // Once the winner is drawn the chips on the table belong to that picture and are left alone.
    // Before that, the bets are redrawn from Bet, which is not cleared here but by the next
    // "stage" line.
    if (!Winner_Drawn) {
        ini_chip_array();
        for (int i = 0; i < kSeatCount; ++i)
            if (Player(i).Bet > 0) Player(i).Draw_Chips(i, false, Player(i).Bet);
    }
    All_In_Seen = false;
    for (int i = 0; i < kChairs; ++i) {
        const TPlayer& p = Player(i);
        // Counts the seats that can still bet: occupied, not folded and not all-in.
        if (!p.All_In && !p.Folded && p.Seat_State >= 0) ++Active_Count;
        if (p.All_In && p.Seat_State >= 0) All_In_Seen = true;
    }
    // With at most one such seat left beside an all-in player no more betting is possible, so the
    // hands are opened. If seats 2 and 5 are all-in and seat 7 is active, the count is 1 and all
    // three are shown; a further active seat makes it 2 and the hands stay closed.
    if (All_In_Seen && Active_Count <= 1) {
        for (int i = 0; i < kChairs; ++i) {
            TPlayer& p = Player(i);
            if (p.Seat_State < 0 || !(p.All_In || !p.Folded)) continue;
            // The last player who could still bet is treated as all-in as well, since nobody is
            // left to bet against.
            if (!p.Folded) p.All_In = true;
            QString faces;
            for (TCard& card : p.Cards)
                if (!card.Face.isEmpty()) {
                    card.Reveal(true);
                    faces += QStringLiteral("xx");
                }
            Effects.Client.Message_Log(
                QStringLiteral("------------------> Se muestran cartas de Allin del Player ") +
                QString::number(i) + QStringLiteral(" (") + faces + u')');
        }
    }
    // Lets the next "stage" line clear the bets and turn marks and, for a deal, draw the pot;
    // Grb_stage and Grb_stage_deal do nothing of that while the flag is true.
    In_Round = false;
}

void TTable_Game::Grb_sidepot(const QStringList& w) {
    QString seat, chips;
    for (qsizetype k = 4; k < w.size(); ++k) {
        if (Key_Of(w[k]) == u"seat") seat = Value_Of(w[k]);
        if (Key_Of(w[k]) == u"chips") chips = Value_Of(w[k]);
    }
    chips = chips.trimmed();
    // A zero makes no entry. An amount for a seat already listed replaces the old one, so a
    // repeated line does not count twice in the sum that Rebuild_Pot_Hint takes off the main pot.
    if (chips == u"0") return;
    const auto cents = Int_Of(chips);
    if (!cents || seat.isEmpty()) {
        Effects.Client.Log(QStringLiteral("sidepot: words refused: ") + w.join(u' ').left(64));
        return;
    }
    for (auto& entry : Side_Pots)
        if (entry.first == seat) {
            entry.second = *cents;
            return;
        }
    if (Side_Pots.size() < kChairs) Side_Pots.append({seat, *cents});
}

void TTable_Game::Grb_round(const QStringList& w) {
    if (Effects.Client.Tables_Count() == 0) return;
    const auto sb = Int_Of(w.value(4));
    // The upper bound keeps the amount exactly representable as a double before the divisions
    // below.
    if (!sb || *sb < 0 || *sb > qint64(1) << 50) {
        Effects.Client.Log(QStringLiteral("round: small blind refused: ") + w.value(4).left(16));
        return;
    }
    Timer_LefTime_On = true;
    // The small blind is in cents and the big blind is twice as much, so dividing by 50 gives it
    // directly in whole units: 2500 shows as "25/50" and 50 as "0.5/1".
    const QString text = Shortest_Number(double(*sb) / 100) + u'/' + Shortest_Number(double(*sb) / 50);
    Label_round_Text = QStringLiteral("Blinds (") + text + u')';
    // An empty Blinds_Text must not reach replace, because Qt would then insert the new text
    // between all characters of the caption.
    if (!Caption.contains(text) && !Blinds_Text.isEmpty()) Caption.replace(Blinds_Text, text);
    Blinds_Text = text;
    Effects.View.Texts_Changed();
}

void TTable_Game::Grb_stage(const QStringList&) {
    Gauge1_Visible = false;
    Effects.View.Hide_Gauge1();
    // During a round the bets and turn marks are still needed. They are cleared at the first stage
    // after "end bet" has ended the round.
    if (In_Round) return;
    for (TPlayer& p : Players) {
        p.Bet = 0;
        p.Round_In = 0;
        p.On_Turn = false;
    }
}

void TTable_Game::Grb_stage_deal(const QStringList&) {
    if (In_Round) return;
    ini_chip_array();
    Player(kBoardSeat).Draw_Chips(kBoardSeat, false, Pot);
}

void TTable_Game::Grb_stage_score(const QStringList&) {
    Low_Winners.clear();
    ini_chip_array();
}

void TTable_Game::Grb_end_discard(const QStringList&) {
    // The draw is over: cards dealt from now on are added again instead of replacing marked ones,
    // and leftover marks are dropped.
    Discard_Replace = false;
    Discard_Open = false;
    for (TPlayer& p : Players) p.Discards.clear();
}

void TTable_Game::Grb_stage_bet(const QStringList& w) {
    const auto seconds = Int_Of(w.value(5));
    if (!seconds) {
        Effects.Client.Log(QStringLiteral("stage: turn seconds refused: ") + w.value(5).left(16));
        return;
    }
    Turn_Time = int(std::clamp<qint64>(*seconds, 2, 3600));  // a gauge needs a range
    // The draw begins: until "end discard" a dealt card takes the place of its seat's first
    // card marked for discarding instead of being added.
    if (w.value(4) == u"discard") Discard_Replace = true;
}

void TTable_Game::Grb_stage_ante(const QStringList& w) {
    // The bet row does not match "stage ante", so the turn time is read by this direct call.
    Grb_stage_bet(w);
    GRB_Stage_Ante();
    In_Round = true;
    Timer_NoGame_On = false;
    Label_rake_Text = Effects.Client.Text(QStringLiteral("table_label_rake")) + u' ' +
                      Currency_Prefix + QStringLiteral("0.00") + Currency_Suffix;
    Effects.View.Texts_Changed();
}

// Puts away the previous hand: cards hidden, counts at 0, marks and bets gone. The card count has
// to return to 0 so that the new hand is laid out from its first place.
void TTable_Game::GRB_Stage_Ante() {
    In_Round = true;
    ini_chip_array();
    for (int i = 0; i <= std::min(Max_Players, kChairs); ++i) {
        TPlayer& p = Player(i);
        for (TCard& card : p.Cards) card.Hide();
        p.Card_Count = 0;
        p.Discards.clear();
        p.Bet = 0;
        p.Round_In = 0;
    }
    if (Max_Players < 10) Player(kBoardSeat).Card_Count = 0;
    for (TCard& card : Player(kBoardSeat).Cards) card.Set_Visible(false);
    Effects.View.Redraw();
}

void TTable_Game::Grb_start(const QStringList&) {
    Winner_Drawn = false;
    Timer_NoGame_On = true;
    for (int i = 0; i < kChairs; ++i) {
        TPlayer& p = Player(i);
        p.All_In = false;
        p.Folded = false;
        for (TCard& card : p.Cards) {
            card.Show_Code(QStringLiteral("cardback"));
            // Grb_end_bet reveals whatever face is stored, so one left from the last hand would be
            // shown as if it belonged to this one.
            card.Face.clear();
            card.Hide();
        }
    }
    ini_chip_array();
    Effects.View.Redraw();
}

void TTable_Game::Grb_turn(const QStringList& w) {
    const auto seat = Seat_Word(w, 5, false, "turn");
    if (!seat) return;
    Start_Turn_Clock(*seat);
}

// Starts the time gauge for a seat. It runs from 0 to Turn_Time - 1, so 20 seconds give a maximum
// of 19. Grb_stage_bet keeps Turn_Time at 2 or more, which leaves a maximum of at least 1.
void TTable_Game::Start_Turn_Clock(int seat) {
    Turn_Tick = Effects.Client.Tick_Count();
    Turn_Seat = seat;
    TPlayer& p = Player(seat);
    p.Gauge_Value = 0;
    p.Gauge_Max = Turn_Time - 1;
    p.Gauge_Visible = true;
    p.On_Turn = true;
    Turn_Frame_Visible = true;
    Effects.View.Hide_Message_Bar();
    Effects.View.Redraw();
}

void TTable_Game::Grb_dealer(const QStringList& w) {
    if (w.value(4) == u"-1") {  // no dealer: the button is hidden, as in the snapshot
        Dealer_Text = w.value(4);
        Dealer_Visible = false;
        Effects.View.Redraw();
        return;
    }
    const auto seat = Seat_Word(w, 4, false, "dealer");
    if (!seat) return;
    Dealer_Seat = *seat;
    Dealer_Visible = true;
    // Written from the parsed number, so "seat=4" is stored as "4". Grb_end_ante and Grb_end_bet
    // compare it with such plain numbers to find the dealer's seat.
    Dealer_Text = QString::number(*seat);
    Effects.View.Redraw();
}

void TTable_Game::Grb_seat_use(const QStringList& w) {
    const auto seat = Seat_Word(w, 5, false, "seat use");
    if (!seat) return;
    const QString name = w.value(6);
    if (name.isEmpty()) {
        Effects.Client.Log(QStringLiteral("seat use: no name, line dropped"));
        return;
    }
    Avatar_Step(*seat, w.value(7), w.value(8), w.value(9));
    // Every taken seat counts as occupied (the all-in reveal reads it), not only the user's.
    Player(*seat).Seat_State = *seat;
    if (Is_User(name)) Player(*seat).Is_Me = true;
    // Whoever takes a seat is no longer counted among the watchers.
    One_Watcher_Less();
    Player(*seat).Set_Name(name);
}

void TTable_Game::Grb_deposit(const QStringList& w) {
    const auto seat = Seat_Word(w, 4, false, "deposit");
    const auto amount = Int_Of(w.value(5));
    if (!seat || !amount || *amount < 0) return;
    Player(*seat).Deposit(*seat, *amount);
}

void TTable_Game::Grb_raise(const QStringList& w) {
    const auto seat = Seat_Word(w, 4, false, "raise");
    const auto callPart = Int_Of(w.value(5)), raisePart = Int_Of(w.value(6));
    if (!seat || !callPart || !raisePart) {
        if (seat) Effects.Client.Log(QStringLiteral("raise: amount refused, line dropped"));
        return;
    }
    // Both amounts must be readable for the raise to take effect and be counted; the fourth
    // argument is optional and becomes 0 when its word is missing.
    Player(*seat).Player_Raise(*seat, *callPart, *raisePart, Int_Of(w.value(7)).value_or(0));
    ++Bets_In_Round;
    ++Limit_Bets;
    Update_PrePlayButtons();
}

void TTable_Game::Grb_join(const QStringList& w) {
    // Seat_Word is not used because a negative number is valid here: it is someone who joins
    // without a seat. Such a line just raises the watcher count, while a seat number also loads
    // the avatar.
    const auto seat = Int_Of(w.value(5));
    if (!seat) {
        Effects.Client.Log(QStringLiteral("join: seat word refused, line dropped: ") +
                           w.value(5).left(16));
        return;
    }
    if (*seat >= 0) {
        if (*seat >= kChairs) {
            Effects.Client.Log(QStringLiteral("join: seat word refused, line dropped: ") +
                               w.value(5));
            return;
        }
        Avatar_Step(int(*seat), w.value(6), w.value(7), w.value(8));
    }
    if (Watching < std::numeric_limits<int>::max()) ++Watching;
    Set_Watching_Label();
}

void TTable_Game::Grb_ante(const QStringList& w) {
    bool seatOk = false, amountOk = false;
    const int seat = w.value(4).toInt(&seatOk);
    const double amount = w.value(5).toDouble(&amountOk);
    if (!seatOk || !amountOk || !(amount == amount) || seat < 0 || seat >= kChairs || amount < 0 || amount > 1e15)
        return;  // an ante line that cannot be read is ignored
    Player(seat).Player_Ante(seat, w, qint64(std::llround(amount)));
    ++Bets_In_Round;
    if (w.value(6) == u"kind=2") ++Limit_Bets;  // the big blind is the round's first bet
    Update_PrePlayButtons();
}

void TTable_Game::Grb_call(const QStringList& w) {
    const auto seat = Seat_Word(w, 4, false, "call");
    if (!seat) return;
    // A call matches a bet already made, so the bet counters stay as they are, unlike after a bet
    // or a raise.
    Player(*seat).Player_Call(*seat, Amount_Of(w.value(5)));
}

void TTable_Game::Grb_bet(const QStringList& w) {
    const auto seat = Seat_Word(w, 4, false, "bet");
    if (!seat) return;
    Player(*seat).Player_Bet(*seat, Amount_Of(w.value(5)));
    ++Bets_In_Round;
    ++Limit_Bets;
    Update_PrePlayButtons();
}

void TTable_Game::Grb_fold(const QStringList& w) {
    const auto seat = Seat_Word(w, 4, false, "fold");
    if (!seat) return;
    if (Taken_Out) Taken_Out_Controls();
    Player(*seat).Player_Fold(*seat);
}

void TTable_Game::Grb_check(const QStringList& w) {
    const auto seat = Seat_Word(w, 4, false, "check");
    if (!seat) return;
    // A seat with nothing left to bet shows no check.
    if (Player(*seat).Balance > 0) Player(*seat).Player_Check();
}

void TTable_Game::Grb_discard(const QStringList& w) {
    const auto seat = Seat_Word(w, 4, false, "discard");
    if (!seat) return;
    if (*seat == My_Seat) Discard_Open = false;  // the dealer has chosen
    // Word 5 is "0" when the seat keeps its hand. The line then ends without touching marks, as it
    // does when no card words follow.
    if (w.size() <= 6 || w.value(5) == u"0") return;
    QList<int> numbers;
    for (qsizetype k = 6; k < w.size(); ++k) {
        if (w[k].isEmpty()) continue;
        // The number stands before an optional comma, so "3,Kd" means the third card. Numbers
        // count from 1. One bad word drops the line, and since this loop only collects, no mark
        // has been changed by then.
        const auto n = Int_Of(w[k].section(u',', 0, 0));
        if (!n || *n < 1 || *n > kCardsPerSeat) {
            Effects.Client.Log(QStringLiteral("discard: card word refused, line dropped: ") +
                               w[k].left(16));
            return;
        }
        numbers.append(int(*n));
    }
    // The dealer's discards are the seat's marks: a card the player marked by a click and the
    // dealer kept is no longer marked. A marked card stands 10 pixels up, as a click marks it.
    // The replacements go where this line says; from here on a click changes nothing.
    TPlayer& p = Player(*seat);
    for (int k = 1; k <= kCardsPerSeat; ++k) {
        TCard& card = p.Cards[size_t(k - 1)];
        const bool marked = numbers.contains(k);
        // The card moves only when its mark changes. Without the test, a card already raised by a
        // click would go up a second time.
        if (card.Selected != marked) card.Pos.ry() += marked ? -10 : 10;
        card.Selected = marked;
    }
    p.Discards = numbers;
    Effects.View.Redraw();
}

void TTable_Game::Grb_deal(const QStringList& w) {
    const auto seat = Seat_Word(w, 4, true, "deal");
    if (!seat) return;
    Player(*seat).Deal_Card(*seat, w.value(5));
}

void TTable_Game::Grb_cut(const QStringList& w) {
    Label_rake_Text = Effects.Client.Text(QStringLiteral("table_label_rake")) + u' ' +
                      Shown_Amount(Amount_Of(w.value(5)));
    Effects.View.Texts_Changed();
}

void TTable_Game::Grb_waiting(const QStringList& w) {
    const auto n = Int_Of(w.value(4));
    Effects.Buyin.Set_WaitingCount(n ? int(std::clamp<qint64>(*n, 0, 1000000)) : 0);
}

void TTable_Game::Grb_remove(const QStringList& w) {
    // -1 is a watcher leaving rather than a seat being cleared.
    if (w.value(4) == u"-1") {
        One_Watcher_Less();
        return;
    }
    const auto seat = Seat_Word(w, 4, false, "remove");
    if (!seat) return;
    Player(*seat).Clear_Seat(*seat, Show_Join);
}

void TTable_Game::Grb_leave(const QStringList& w) {
    const bool tournament = Table_Mode == u"Tournament";
    if (w.value(4) == u"visitor") {
        // Handled for tournaments here; elsewhere a visitor's line changes nothing and the count
        // falls with "remove -1".
        if (tournament && Watching > 0) {
            --Watching;
            Set_Watching_Label();
        }
        return;
    }
    const auto seat = Seat_Word(w, 5, false, "leave");
    if (!seat) return;
    if (!tournament) {
        if (*seat == My_Seat) return;  // the user's own leaving is the window's
        Player(*seat).Clear_Seat(*seat, Show_Join);
        return;
    }
    // Must run before My_Seat is reset below. When it is the user's own seat that leaves, the
    // argument is still false at this point; afterwards it would be true.
    Player(*seat).Clear_Seat(*seat, My_Seat == kNoSeat);
    if (*seat != My_Seat) return;
    // Out of the tournament: a watcher now, with none of a player's controls ("I'm back"
    // included, which the hidden actions otherwise keep).
    My_Seat = kNoSeat;
    Actions.Button7 = {};
    Actions.Button7_Tag = 0;
    Actions.Button10_Visible = false;
    Set_Actions_invisible();
    Hide_PrePlayButtons();
    Option_Boxes.Sit_Out_Visible = Option_Boxes.Auto_Ante_Visible = false;
    Option_Boxes.Wait_BB_Visible = Option_Boxes.Auto_Fold_Visible = false;
    Taken_Out = Option_Boxes.Auto_Fold = false;
    Effects.Prompt.Actions_Changed();
}

// ---------------------------------------------------------------- GBO and TRB lines

void TTable_Game::message_GBO(const QStringList& w) {
    const auto seat = Seat_Word(w, 4, true, "GBO deal");
    if (!seat) return;
    Player(*seat).Deal_Card(*seat, w.value(5));
}

void TTable_Game::Message_trb(const QStringList& w) {
    if (w.value(4) != u"round" || Effects.Client.Tables_Count() == 0) return;
    // The two blinds come in reverse order: word 7 is written before the slash and word 6 after
    // it. If either is missing, the label and its timer are switched off.
    QString a = w.value(7).section(u'=', 1).trimmed(), b = w.value(6).section(u'=', 1).trimmed();
    if (a.isEmpty() || b.isEmpty()) {
        Timer_LefTime_On = false;
        Label_round_Visible = false;
        Effects.View.Texts_Changed();
        return;
    }
    Blinds_Text = a + u'/' + b;
    Timer_LefTime_On = true;
    Label_round_Visible = true;
    // Blinds_Text above has kept the decimals; the label and the caption get the short form. With
    // 50.00 and 100.00 they show 50/100.
    if (a.contains(u'.') && b.contains(u'.')) {
        a = Cut_At_Dot(a);
        b = Cut_At_Dot(b);
    }
    Label_round_Text = QStringLiteral("Blinds (") + a + u'/' + b + u')';
    // The caption's stakes follow the blinds as they rise.
    const QString marker = QStringLiteral(" - Stakes: ");
    if (const qsizetype at = Caption.indexOf(marker); at >= 0) {
        const qsizetype from = at + marker.size();
        // The stakes end at the next space or at the end of the caption, so the user's name in
        // brackets survives: "Stakes: 25/50 (Name)" becomes "Stakes: 50/100 (Name)". A caption
        // without the marker is left unchanged.
        qsizetype end = Caption.indexOf(u' ', from);
        if (end < 0) end = Caption.size();
        Caption.replace(from, end - from, a + u'/' + b);
    }
    Effects.View.Texts_Changed();
}

bool Is_Stud_Game(const QString& gameName) {
    // The comparison is exact, including case and spaces.
    return gameName == u"7 Card Stud" || gameName == u"7 Card Stud Hi/Lo";
}
