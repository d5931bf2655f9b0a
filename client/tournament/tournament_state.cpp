// The tournament's state: the dispatcher's tables, the shared routines, and the information
// lines (rules, live figures, name, game, description).
#include "client/tournament/tournament_state.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

#include "client/services/display_text.h"
#include "client/services/lang_texts.h"
#include "common/fields.h"

namespace {

using S = TTournament_State;
using W = TTourn_Words;
using F = S::TFlow;

// Words are counted from 0: a test that reads word 4 needs a line of at least five words, which is
// what Min_Words states.
bool Is(const W& w, int i, const char* text) {
    return w.At(i) == QLatin1String(text);
}
bool Pair(const W& w, const char* a, const char* b) {
    return Is(w, 3, a) && Is(w, 4, b);
}

// Server numbers in cents, read leniently as the server's amounts are.
qint64 Cents_Of(const QString& text) {
    // The text is already in cents, so "1250" stays 1250 and nothing is scaled. Infinite,
    // not-a-number and huge values become 0. The bound keeps the rounded value well inside qint64,
    // where the conversion is defined.
    const long double v = Str_To_Float(text);
    if (!std::isfinite(double(v)) || std::fabs(double(v)) > 9.0e17) return 0;
    return qint64(std::llround(double(v)));
}

// The order must follow TLabel, since Label_Name uses the enum value as the index. The assertion
// below checks only the number of names, so two swapped entries would still build.
const char* const kLabelNames[] = {
    "lTournNameValue",         "Label_Game",        "Label_Buyin",
    "spSkinStdLabelDescription", "lCurrBlindValue", "lBreakValue",
    "lbPlayerRegisteredValue", "lbPlaying",         "lbPlayingValue",
    "lbTablesOpenedValue",     "lbCurrentTimeValue", "lbRegistrationStartValue",
    "lbTournStartValue",       "lbNextBlindValue",  "lbNextBreakValue",
    "lbPlayersRequiredValue",  "LbPotValue",        "LbPot1",
    "LbPot2",                  "LbPot3",            "Label_reg_left",
    "Label_tourn_Left",        "Label_Error_buy"};
static_assert(std::size(kLabelNames) == size_t(TLabel::Count));

}  // namespace

// Only for real labels: TLabel::Count itself would read past the end of the array.
const char* Label_Name(TLabel l) {
    return kLabelNames[size_t(l)];
}

// The sign is dropped, so a moment 60 seconds ago reads like one 60 seconds ahead, and callers
// must check the direction first. For example 93784 seconds give "(1 d 02 h 03 m 04 s)".
QString Countdown_Text(qint64 s) {
    if (s < 0) s = -s;
    return QStringLiteral("(%1 d %2 h %3 m %4 s)")
        .arg(s / 86400)
        .arg(s % 86400 / 3600, 2, 10, QLatin1Char('0'))
        .arg(s % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The caller has already taken the time zone bias off. Month names come in as a parameter because
// they depend on the language.
QString Time_Text(qint64 localSeconds, const QStringList& months) {
    // A zero time is "not scheduled", not the first day of 1970.
    if (localSeconds == 0) return {};
    return Date_Time_Text(localSeconds, months);
}

// The labels listed here start hidden: the countdown and playing labels are shown again by the
// stats line, once it carries a future time or a started tournament. The other labels keep the
// defaults of TShown.
std::array<TShown, size_t(TLabel::Count)> TTournament_State::Initial_Labels() {
    std::array<TShown, size_t(TLabel::Count)> l{};
    for (TLabel hidden : {TLabel::LbPot1, TLabel::LbPot2, TLabel::LbPot3, TLabel::Label_reg_left,
                          TLabel::Label_tourn_Left, TLabel::lbPlaying, TLabel::lbPlayingValue})
        l[size_t(hidden)].Visible = false;
    return l;
}

// ---- the dispatcher ------------------------------------------------------------------------

const std::vector<S::TTest>& TTournament_State::Tests() {
    // clang-format off
    static const std::vector<TTest> tests = {
        {"seating", [](const S&, const W& w) { return Is(w, 4, "seating"); }, &S::Seating, F::Runs_On, 5},
        {"reg_freq", [](const S&, const W& w) { return Is(w, 3, "reg_freq"); }, &S::Reg_Freq, F::Runs_On, 7},
        {"rejoin", [](const S&, const W& w) { return Is(w, 2, "tournament") && Is(w, 3, "rejoin"); }, &S::Rejoin, F::Runs_On, 5},
        {"seat timer", [](const S&, const W& w) { return Pair(w, "seat", "timer"); }, &S::Seat_Timer, F::Runs_On, 6},
        {"break start", [](const S&, const W& w) { return Pair(w, "break", "start"); }, &S::Break_Start, F::Runs_On, 6},
        {"break next", [](const S& s, const W& w) { return Pair(w, "break", "next") && !s.Has_Left; }, &S::Break_Next, F::Runs_On, 5},
        {"ok join", [](const S&, const W& w) { return Is(w, 3, "ok") && (Is(w, 4, "join") || Is(w, 4, "rejoin")); }, &S::Ok_Join, F::Ends, 6},
        {"ok leave", [](const S&, const W& w) { return Pair(w, "ok", "leave"); }, &S::Ok_Leave, F::Ends, 5},
        {"ok register", [](const S&, const W& w) { return Pair(w, "ok", "register"); }, &S::Ok_Register, F::Ends, 5},
        {"ok deregister", [](const S&, const W& w) { return Pair(w, "ok", "deregister"); }, &S::Ok_Deregister, F::Ends, 5},
        {"info you", [](const S&, const W& w) { return Pair(w, "info", "you"); }, &S::Info_You, F::Ends, 5},
        {"info tourn_desc", [](const S&, const W& w) { return Pair(w, "info", "tourn_desc"); }, &S::Info_Desc, F::Runs_On, 5},
        {"LOCKED_MSG", [](const S&, const W& w) { return Is(w, 2, "tournament") && Is(w, 3, "LOCKED_MSG"); }, &S::Locked_Msg, F::Runs_On, 6},
        {"info stats", [](const S&, const W& w) { return Pair(w, "info", "stats"); }, &S::GR_Tourn_Info_states, F::Ends, 5},
        {"info prize total", [](const S&, const W& w) { return Pair(w, "info", "prize") && Is(w, 5, "total"); }, &S::Info_Prize_Total, F::Ends, 7},
        {"info prize", [](const S&, const W& w) { return Pair(w, "info", "prize"); }, &S::GR_Tourn_info_Prizes, F::Ends, 9},
        {"info break", [](const S&, const W& w) { return Pair(w, "info", "break"); }, &S::GR_Tourn_info_break, F::Ends, 5},
        {"payout end", [](const S&, const W& w) { return (Is(w, 3, "payout") || Is(w, 3, "prizepayout")) && Is(w, 4, "end"); }, &S::Payout_End, F::Runs_On, 5},
        {"payout start", [](const S&, const W& w) { return Pair(w, "payout", "start"); }, &S::Payout_Start, F::Ends, 5},
        {"prizepayout start", [](const S&, const W& w) { return Pair(w, "prizepayout", "start"); }, &S::Prize_Payout_Start, F::Ends, 5},
        {"payout entry", [](const S&, const W& w) { return Pair(w, "payout", "entry"); }, &S::Gr_Tourn_Pay_out, F::Ends, 5},
        {"chips", [](const S&, const W& w) { return Is(w, 3, "chips"); }, &S::Chips, F::Skips_Rest, 6},
        {"prizepayout entry", [](const S&, const W& w) { return Pair(w, "prizepayout", "entry"); }, &S::Gr_Tourn_PrizePay_out, F::Ends, 5},
        {"house", [](const S&, const W& w) { return Is(w, 3, "house"); }, &S::House, F::Runs_On, 4},
        {"info pot", [](const S&, const W& w) { return Pair(w, "info", "pot"); }, &S::Info_Pot, F::Runs_On, 6},
        {"info rules", [](const S&, const W& w) { return Pair(w, "info", "rules"); }, &S::GR_Tourn_Info_Rules, F::Ends, 5},
        {"tourn expiry", [](const S&, const W& w) { return Pair(w, "tourn", "expiry") && Is(w, 5, "cur_round"); }, &S::GR_Tourn_Expiry_round, F::Ends, 6},
        {"info game", [](const S&, const W& w) { return Pair(w, "info", "game"); }, &S::Info_Game, F::Ends, 5},
        {"info table", [](const S&, const W& w) { return Pair(w, "info", "table"); }, &S::Info_Table, F::Ends, 9},
        {"info player", [](const S&, const W& w) { return Pair(w, "info", "player"); }, &S::Info_Player, F::Ends, 10},
        {"assign", [](const S&, const W& w) { return Is(w, 3, "assign"); }, &S::Assign, F::Ends, 8},
        {"register", [](const S&, const W& w) { return Is(w, 3, "register"); }, &S::Player_Register, F::Ends, 6},
        {"deregister", [](const S&, const W& w) { return Is(w, 3, "deregister"); }, &S::Player_Deregister, F::Ends, 5},
        {"table leave", [](const S&, const W& w) { return Pair(w, "table", "leave"); }, &S::Table_Leave, F::Ends, 7},
        {"player assign", [](const S&, const W& w) { return Pair(w, "player", "assign"); }, &S::Player_Assign, F::Ends, 10},
        {"tourn start", [](const S&, const W& w) { return Pair(w, "tourn", "start"); }, &S::Tourn_Start, F::Runs_On, 5},
        {"table close", [](const S&, const W& w) { return Pair(w, "table", "close"); }, &S::Table_Close, F::Runs_On, 6},
        {"tourn close", [](const S&, const W& w) { return Pair(w, "tourn", "close"); }, &S::Tourn_Close, F::Skips_Rest, 5},
        {"leave table", [](const S&, const W& w) { return Pair(w, "leave", "table"); }, &S::Leave_Table, F::Ends, 6},
        {"table open", [](const S&, const W& w) { return Pair(w, "table", "open"); }, &S::Table_Open, F::Ends, 7},
        {"prize cashed", [](const S&, const W& w) { return Pair(w, "prize", "cashed"); }, &S::Prize_Cashed, F::Ends, 7},
        {"prize award", [](const S&, const W& w) { return Pair(w, "prize", "award"); }, &S::Prize_Award, F::Ends, 6},
        {"position", [](const S&, const W& w) { return Is(w, 3, "position"); }, &S::Position, F::Skips_Rest, 6},
        {"no_player_pot", [](const S&, const W& w) { return Is(w, 3, "no_player_pot"); }, &S::No_Player_Pot, F::Runs_On, 7},
        {"winnings", [](const S&, const W& w) { return Is(w, 3, "winnings"); }, &S::Winnings, F::Runs_On, 7},
        {"tie", [](const S&, const W& w) { return Is(w, 3, "tie"); }, &S::Tie, F::Runs_On, 5},
        {"abort", [](const S&, const W& w) { return Is(w, 4, "abort"); }, &S::Abort, F::Runs_On, 5},
        {"cancel", [](const S&, const W& w) { return Is(w, 4, "cancel"); }, &S::Cancel, F::Runs_On, 5},
        {"reassign", [](const S&, const W& w) { return Is(w, 4, "reassign"); }, &S::Reassign, F::Runs_On, 10},
        {"info tourn_name", [](const S&, const W& w) { return Pair(w, "info", "tourn_name"); }, &S::Info_Tourn_Name, F::Runs_On, 5},
    };
    // clang-format on
    return tests;
}

// Error_Line searches this list by the exact five-character code, and no code appears twice, so
// the order has no meaning here, unlike in Tests.
const std::vector<S::TError>& TTournament_State::Errors() {
    static const std::vector<TError> errors = {
        {"E7046", &S::Err_E7046}, {"E7040", &S::Err_E7040},       {"E5212", &S::Err_E5212},
        {"E7008", &S::Err_Server_Text}, {"E7026", &S::Err_E7026}, {"E7027", &S::Err_E7027},
        {"E7022", &S::Err_Server_Text}, {"E5203", &S::Err_E5203}, {"E7042", &S::Err_E7042},
        {"E7000", &S::Err_E7000}, {"E7024", &S::Err_E7024},       {"E6010", &S::Err_E6010},
    };
    return errors;
}

// Walks Tests from the top and runs each handler whose test matches, until a row's flow stops the
// walk. The order of the rows therefore matters: "info prize total" also matches "info prize", and
// it has to come first because the first match ends the line.
void TTournament_State::Message_gr_Tournament(const QStringList& words) {
    const W w(words);
    Last_Handlers.clear();
    Last_Closing = false;
    Last_Dropped = false;
    // Cleared for every line, so that a wish to close left over from an earlier line is not
    // carried out by this one.
    Close_Pending = false;
    // Error lines never reach the tests. Several of those look at word 4 alone, which in an error
    // line is the code.
    if (Is(w, 3, "ERR")) {
        Error_Line(w);
        return;
    }
    for (const TTest& t : Tests()) {
        // The test sees the state as the earlier handlers of this same line left it, which matters
        // to a test such as "break next" that reads Has_Left.
        if (!t.Test(*this, w)) continue;
        // A short line ends here, before the handler could read words that are not there. Whatever
        // earlier rows did for the same line stays done.
        if (w.Count() < t.Min_Words) {
            Drop(w, QStringLiteral("too short for ") + QLatin1String(t.Name));
            return;
        }
        Last_Handlers << QLatin1String(t.Name);
        // Reset right before the call, so only this handler can ask for its Ends row to run on. A
        // request made by an earlier row does not carry over.
        run_on_once_ = false;
        (this->*t.Handler)(w);
        // Ends leaves without the closing steps, while Skips_Rest below passes over the remaining
        // tests but still reaches them.
        if (t.Flow == F::Ends && !run_on_once_) return;
        if (t.Flow == F::Skips_Rest) break;
    }
    Closing_Steps();
}

// Also reached when no test matched the line, so Last_Closing says that the walk got to its end
// and not that something was handled.
void TTournament_State::Closing_Steps() {
    Last_Closing = true;
    if (Close_Pending) fx_->Close_Window();
}

// Only records and logs the drop, so the caller has to return by itself. The line is cut to 200
// characters to keep a long one from filling the log.
void TTournament_State::Drop(const W& w, const QString& why) {
    Last_Dropped = true;
    fx_->Log(QStringLiteral("tournament ") + Tourn_Index + QStringLiteral(": line dropped (") +
             why + QStringLiteral("): ") + w.Line().left(200));
}

// In an error line word 4 is the code and word 5 is passed over, so the readable text starts at
// word 6.
QString TTournament_State::Server_Text(const W& w) const {
    return Displayable_Text(w.Join_From(6, QStringLiteral(" ")));
}

// ---- errors -----------------------------------------------------------------------------------

void TTournament_State::Error_Line(const W& w) {
    if (w.Count() < 5) {
        Drop(w, QStringLiteral("an error without its code"));
        return;
    }
    // Only the first five characters are compared, so a code with something attached, such as
    // "E7024:", still finds its reaction.
    const QString code = w.At(4).left(5);
    Last_Handlers << QStringLiteral("ERR ") + code;
    for (const TError& e : Errors()) {
        if (code != QLatin1String(e.Code)) continue;
        // A Sit&Go's E7024 goes to its table's error strip, as unknown codes do.
        if (code == u"E7024" && Tourn_Type.mid(1, 1) == u"S") break;
        (this->*e.Reaction)(w);
        return;
    }
    Error_Hand_Cursor = false;
    Buy_Error(Server_Text(w), false);
}

// Chooses where a refusal is shown: in the table's own panel for a "GS" tournament with a table of
// ours open, otherwise in this window's error strip. Only the second way sets Error_Panel_Visible,
// which Ok_Reply_Check takes as the answer to a click on OK.
void TTournament_State::Buy_Error(const QString& text, bool handCursor) {
    Error_Hand_Cursor = handCursor;
    // Marked here and not left to Set, which does nothing when the text is unchanged. A second
    // identical refusal must still bring back the strip that Ok_buttonClick has hidden.
    Texts_Dirty = true;
    const int table = Our_Table();
    // A Sit&Go's refusal goes to the table's panel, unless this window's panel sent the line.
    const bool fromWindow = Register_From_Window;
    // The mark is used up by the first refusal, whichever way that goes. A later one, perhaps
    // caused by the table, is then routed afresh.
    Register_From_Window = false;
    if (Tourn_Type == u"GS" && table >= 0 && !fromWindow) {
        fx_->Table_Buy_Error(table, text);
        return;
    }
    Set(TLabel::Label_Error_buy, text);
    Error_Panel_Visible = true;
}

// For refusals that are shown in a message box, leaving the error strip and its hand cursor as
// they are.
void TTournament_State::Err_Box_Key(const QString& key) {
    fx_->Box(QStringLiteral("Error"), fx_->Text(key));
}
void TTournament_State::Err_E7046(const W&) {
    Err_Box_Key(QStringLiteral("SInfoPrivateTournament"));
}
// For a type other than "GS" the open table is brought forward, while the text goes to this
// window's strip. With "GS" and a table of ours, Buy_Error alone decides where the text goes and
// no table is raised here.
void TTournament_State::Err_E7040(const W& w) {
    const int table = Our_Table();
    const bool own = !(Tourn_Type == u"GS" && table >= 0);
    if (own && table >= 0) fx_->Bring_Table(table);
    Buy_Error(Server_Text(w), false);
}
void TTournament_State::Err_E5212(const W&) {
    Buy_Error(fx_->Text(QStringLiteral("SYourAccountDoesNotHavePermission")), false);
}
void TTournament_State::Err_Server_Text(const W& w) {
    Buy_Error(Server_Text(w), false);
}
void TTournament_State::Err_E7026(const W&) {
    Err_Box_Key(QStringLiteral("SYouhaveAlreadyRegister"));
}
void TTournament_State::Err_E7027(const W&) {
    Err_Box_Key(QStringLiteral("SRegisteredManyTimes"));
}
void TTournament_State::Err_E5203(const W&) {
    Err_Box_Key(QStringLiteral("SYouHaveToLoginBeforeJoiningAnyTo"));
}
// The panel is taken away as well as the box shown. With Buy_Panel_Visible false, Ok_Reply_Check
// counts the click as answered and enables OK again when it next runs.
void TTournament_State::Err_E7042(const W&) {
    Err_Box_Key(QStringLiteral("SThisTournamentRequiresAPassToEnt"));
    Buy_Panel_Visible = false;
    Texts_Dirty = true;
}
void TTournament_State::Err_E7000(const W&) {
    fx_->Box(QStringLiteral("Information"), fx_->Text(QStringLiteral("SThisTournamentHasEnded")));
}
// Reached only when the second letter of the tournament type is not S, since Error_Line sends the
// others to Buy_Error.
void TTournament_State::Err_E7024(const W& w) {
    fx_->Box(QStringLiteral("Warning"), Server_Text(w));
}
// The hand cursor flag is true here because the strip acts as a link: Label_Error_buyClick opens
// the support page only while the strip is visible and this flag is set.
void TTournament_State::Err_E6010(const W&) {
    Buy_Error(fx_->Text(fx_->Free_Version() ? QStringLiteral("SInsufficientFundsInYourAccount")
                                            : QStringLiteral("SYouHaveInsufficientFundsPleaseGo")),
              true);
}

// ---- shared routines -------------------------------------------------------------------------

void TTournament_State::Set(TLabel l, const QString& raw) {
    // Every label's text passes here: server words in it are shown, never obeyed.
    const QString text = Displayable_Text(raw);
    TShown& s = Label(l);
    // Compared after the filtering, since the stored text is filtered too. A server line that
    // repeats a value then leaves Texts_Dirty alone.
    if (s.Text == text) return;
    s.Text = text;
    Texts_Dirty = true;
}

void TTournament_State::Show(TLabel l, bool visible) {
    TShown& s = Label(l);
    if (s.Visible == visible) return;
    s.Visible = visible;
    Texts_Dirty = true;
}

// The sign stands between the prefix and the digits: -1205 with the prefix "$" gives "$-12.05",
// and 5 gives "$0.05". Dividing the absolute value matters, because -1205 % 100 is -5 in C++ and
// would put a second minus among the decimals.
QString TTournament_State::Amount_Text(qint64 cents) const {
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const qint64 a = cents < 0 ? -cents : cents;
    return Currency_Prefix + sign + QString::number(a / 100) + u'.' +
           QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0')) + Currency_Suffix;
}

// Tells whether the player has a finishing place. Without a screen name the answer is no;
// otherwise the empty name could match a blank row of the grid.
bool TTournament_State::FinIfOut() const {
    const QString me = fx_->Screen_Name().trimmed();
    if (me.isEmpty()) return false;
    const auto it = finish_index_.constFind(me);
    if (it == finish_index_.constEnd()) return false;
    // The index gives only the first row of a name. Later rows can carry the same name, and one of
    // them may be the row with the position, so the search goes on to the end.
    for (int r = it.value(); r < int(Finish_Rows.size()); ++r)
        if (Finish_Rows[size_t(r)].Name.trimmed() == me && Finish_Rows[size_t(r)].Position)
            return true;
    return false;
}

// The cases run in order and a later one overrides the caption of an earlier one. A registered
// player still in gets Join, and one who is not registered gets Watch. A registered player who is
// out gets Watch only with outCase; without it the caption becomes Join and the visibility stays
// as it was. Before the start nothing changes.
void TTournament_State::Refresh_Join_Button(bool outCase) {
    const QString lang = fx_->Lang_Code();
    const auto caption = [&lang](bool join) -> std::optional<QString> {
        if (lang == u"lang_en") return join ? QStringLiteral("Join") : QStringLiteral("Watch");
        if (lang == u"lang_es") return join ? QStringLiteral("Unirse") : QStringLiteral("Ver");
        if (lang == u"lang_pt") return join ? QStringLiteral("Sentar") : QStringLiteral("Observar");
        // For any other language the button keeps the caption it has.
        return std::nullopt;
    };
    const auto apply = [&](bool showJoin, bool join) {
        Register_Visible = false;
        // This can only turn the button on. A false showJoin leaves it as it was, so hiding it is
        // up to the caller, as Form_Show does.
        if (showJoin) Join_Visible = true;
        if (const auto c = caption(join)) Join_Caption = *c;
        Texts_Dirty = true;
    };
    if (Started && Registered && !Is_Out) apply(true, true);
    if (Started) apply(false, true);
    if (Started && !Registered) apply(true, false);
    if (outCase && Started && Registered && Is_Out) apply(true, false);
}

// The four notices do nothing while no listener is set, so the state also works without a grid
// attached. Here they follow the change to the rows, so a listener that reads the rows back finds
// the new ones.
void TTournament_State::Notify_Reset(TGrid g) {
    if (listener_) listener_->Grid_Reset(g);
}
void TTournament_State::Notify_Insert(TGrid g, int row) {
    if (listener_) listener_->Row_Inserted(g, row);
}
void TTournament_State::Notify_Remove(TGrid g, int row) {
    if (listener_) listener_->Row_Removed(g, row);
}
void TTournament_State::Notify_Change(TGrid g, int row) {
    if (listener_) listener_->Row_Changed(g, row);
}

// The index has to go with the rows, or Tables_Row_Of would return positions that no longer exist.
void TTournament_State::Init_Grid_Tables_new() {
    Tables_Rows.clear();
    tables_index_.clear();
    Notify_Reset(TGrid::Tables);
}
void TTournament_State::Init_Grid_Players_new() {
    Players_Rows.clear();
    Notify_Reset(TGrid::Players);
}
// As with the tables, the name index is emptied together with its rows, because Finish_Row_Of and
// FinIfOut take their positions from it.
void TTournament_State::Init_Grid_Total_New() {
    Finish_Rows.clear();
    finish_index_.clear();
    Notify_Reset(TGrid::Finish);
}

// Join_Visible is cleared before Refresh_Join_Button, which never hides the button itself. The
// countdown labels stay hidden until an information line brings a time still ahead. Passing true
// lets a registered player who is out see Watch.
void TTournament_State::Form_Show() {
    Rejoin_Watch = true;
    Buy_Panel_Visible = false;
    Join_Visible = false;
    Show(TLabel::Label_tourn_Left, false);
    Show(TLabel::Label_reg_left, false);
    if (Tourn_Type == u"GM") Is_Out = FinIfOut();
    Refresh_Join_Button(true);
    Texts_Dirty = true;
}

// Table_Index can outlast the table it names, so ownership is asked again on each call. The result
// is -1 when there is no such table, and a negative index is never passed on.
int TTournament_State::Our_Table() const {
    return Table_Index >= 0 && fx_->Table_Is_Ours(Table_Index) ? Table_Index : -1;
}

// More registrations than places would give a negative number, so 10 places with 11 players shows
// 0 and not -1.
QString TTournament_State::Waiting_Text(int missing) const {
    return fx_->Text(QStringLiteral("STourWatingFor")) + u' ' +
           QString::number(std::max(0, missing));
}

// Sets the prefix and suffix that Amount_Text puts around a number: 1205 becomes "12.05 Points"
// for BON and "$12.05" for USD. Another code with a known sign has it after the digits.
void TTournament_State::Apply_Currency(const QString& code) {
    Currency = code;
    if (code == u"BON") {
        Currency_Prefix.clear();
        Currency_Suffix = QStringLiteral(" Points");
        return;
    }
    // The dollar prefix is the fallback too: a code for which Money_Sign has no answer keeps it.
    Currency_Prefix = QStringLiteral("$");
    Currency_Suffix.clear();
    if (code == u"USD") return;
    if (const auto sign = fx_->Money_Sign(code)) {
        Currency_Prefix.clear();
        Currency_Suffix = *sign;
    }
}

// More than a caption: with tag 1 Register_ButtonClick takes its leaving and unregistering branch,
// with 0 it starts a registration.
void TTournament_State::Set_Register_Caption(bool unregister) {
    Register_Tag = unregister ? 1 : 0;
    Texts_Dirty = true;
}

// ---- information lines ---------------------------------------------------------------------

void TTournament_State::Seating(const W&) {
    Register_Visible = false;
    Texts_Dirty = true;
}

void TTournament_State::Rejoin(const W& w) {
    // Asked once until the tournament's information comes back, however often a server
    // repeats the rejoin line.
    if (Info_Asked == w.At(4)) return;
    // Noted before the request is sent. If the answer were handled during Send it would clear
    // Info_Asked, and setting the id afterwards would then hold back the next request for the same
    // tournament.
    Info_Asked = w.At(4);
    fx_->Send(QStringLiteral("TOURNINFO ") + w.At(4));
}

void TTournament_State::Info_Desc(const W& w) {
    const QStringList pieces = w.Join_From(5, QStringLiteral(" ")).split(QStringLiteral("<br/>"));
    // Each piece filtered before the pieces are joined: every line end is then the program's.
    QString text;
    for (const QString& p : pieces) {
        const QString piece = Displayable_Text(p).trimmed();
        // Empty pieces are skipped, so "A<br/><br/>B" becomes two lines with no blank one between
        // them.
        if (!piece.isEmpty()) text += piece + u'\r';
    }
    // Written to the label directly: Set would run the filter again over the joined text, this
    // time including the line ends added here.
    TShown& s = Label(TLabel::spSkinStdLabelDescription);
    if (s.Text == text) return;
    s.Text = text;
    Texts_Dirty = true;
}

void TTournament_State::Info_Game(const W& w) {
    QString text;
    for (int i = 5; i < w.Count(); ++i) {
        QString word = w.At(i);
        word.remove(QStringLiteral("Tournament"));
        word.replace(u'_', u' ');
        text += u' ' + word;
    }
    Set(TLabel::Label_Game, text);
    // Read back from the label, so the buy-in panel shows the filtered text and not the server's
    // raw words.
    Game_Name = Label(TLabel::Label_Game).Text;
}

void TTournament_State::Info_Tourn_Name(const W& w) {
    const QString line = w.Line();
    const qsizetype at = line.indexOf(QStringLiteral("tourn_name"));
    // 10 is the length of "tourn_name". At most 50 characters after it are taken, and the space
    // that follows the key counts as one of them because trimming comes last.
    Set(TLabel::lTournNameValue, line.mid(at + 10, 50).trimmed());
}

void TTournament_State::GR_Tourn_Info_states(const W& w) {
    // Cleared before the id is compared, so even a line about another tournament allows the next
    // rejoin line to ask again.
    Info_Asked.clear();
    // The id is taken by its position, word 18, not by its key. A shorter line, or one with an
    // empty id there, is accepted as being about this tournament.
    if (w.Count() >= 19) {
        const QString id = w.Value(18);
        if (!id.isEmpty() && id != Tourn_Id) {
            Last_Handlers << QStringLiteral("(another tournament)");
            return;
        }
    }
    // The line is read whole: every key on its own, a bad value drops that key only.
    QHash<QString, QString> keys;
    // When a key is repeated its first value counts.
    for (int i = 5; i < w.Count(); ++i)
        if (!keys.contains(w.Key(i))) keys.insert(w.Key(i), w.Value(i));
    // Empty both for a missing key and for an unreadable value, and only the latter is logged. In
    // either case the callers keep what they had.
    const auto number = [&](const char* key) -> std::optional<qint64> {
        const auto it = keys.constFind(QLatin1String(key));
        if (it == keys.constEnd()) return std::nullopt;
        const auto v = Tourn_Number(it.value());
        if (!v) fx_->Log(QStringLiteral("tournament ") + Tourn_Index + QStringLiteral(": ") +
                         QLatin1String(key) + QStringLiteral(" is not a number: ") + it.value());
        return v;
    };
    const qint64 bias = fx_->TimeZone_Bias();
    // Has to come before the calls of time below, which compare with Server_Now. The bias is taken
    // off both sides: with a bias of 3600, cur_time 1000000 and start 1000060 become 996400 and
    // 996460, still 60 seconds apart.
    if (const auto v = number("cur_time")) {
        Server_Now = *v - bias;
        Count_Down_On = true;
        fx_->Count_Down_Running(true);
    }
    if (const auto v = number("players_registered")) {
        Players_Registered = int(*v);
        Set(TLabel::lbPlayerRegisteredValue, QString::number(Players_Registered));
    }
    // Only stored: the label gets it further down, once the tournament is known to have started.
    if (const auto v = number("players_playing")) Players_Playing = int(*v);
    if (keys.contains(QStringLiteral("tables_created")))
        Set(TLabel::lbTablesOpenedValue, keys.value(QStringLiteral("tables_created")));
    const auto time = [&](const char* key, qint64& field, TLabel value, TLabel left) {
        const auto v = number(key);
        if (!v) return;
        // A zero time is not scheduled: the label keeps what it shows (the "GM" waiting text).
        field = *v == 0 ? 0 : *v - bias;
        if (field == 0) return;
        Set(value, Time_Text(field, Month_Names(fx_->Text(QStringLiteral("sMonthNames")))));
        // A countdown is shown only for a time still ahead, and only when the server's clock is
        // known. For a past time the countdown label keeps its text and visibility.
        if (Server_Now && field > *Server_Now) {
            Set(left, Countdown_Text(field - *Server_Now));
            Show(left, true);
        }
    };
    time("reg_open", Reg_Open_Time, TLabel::lbRegistrationStartValue, TLabel::Label_reg_left);
    time("start", Start_Time, TLabel::lbTournStartValue, TLabel::Label_tourn_Left);
    if (keys.contains(QStringLiteral("started"))) {
        // Anything but exactly "0" means started, an empty value included. Without the key,
        // Started stays as it was.
        if (keys.value(QStringLiteral("started")) != u"0") {
            Started = true;
            // Worked out before the refresh, which reads Is_Out to choose between Join and Watch.
            Is_Out = FinIfOut();
            Refresh_Join_Button(false);
            Set(TLabel::lbPlayingValue, QString::number(Players_Playing));
            Show(TLabel::lbPlayingValue, true);
            Show(TLabel::lbPlaying, true);
        } else {
            Started = false;
        }
    }
    // Info rules may have come first, with the count it had then.
    if (Start_Time == 0) GM_Start_Text();
}

// This type shows the number of missing players in place of a start time: with 10 places and 7
// registered the text ends in "3 Players". It depends on Started, Max_Players and
// Players_Registered, so it must run after they are updated.
void TTournament_State::GM_Start_Text() {
    if (Tourn_Type != u"GM") return;
    Set(TLabel::lbTournStartValue,
        Started ? fx_->Text(QStringLiteral("STourStarted"))
                : Waiting_Text(Max_Players - Players_Registered) + QStringLiteral(" Players"));
}

void TTournament_State::GR_Tourn_Info_Rules(const W& w) {
    Info_Asked.clear();
    QHash<QString, QString> keys;
    for (int i = 5; i < w.Count(); ++i)
        if (!keys.contains(w.Key(i))) keys.insert(w.Key(i), w.Value(i));
    const auto has = [&](const char* key) { return keys.contains(QLatin1String(key)); };
    const auto value = [&](const char* key) { return keys.value(QLatin1String(key)); };
    const auto number = [&](const char* key) -> std::optional<qint64> {
        if (!has(key)) return std::nullopt;
        const auto v = Tourn_Number(value(key));
        if (!v) fx_->Log(QStringLiteral("tournament ") + Tourn_Index + QStringLiteral(": ") +
                         QLatin1String(key) + QStringLiteral(" is not a number: ") + value(key));
        return v;
    };
    // The type and the currency first, so every amount of the line is shown in its currency.
    if (has("type")) Tourn_Type = value("type");
    if (has("currency")) Apply_Currency(value("currency"));
    // Unlike the values read through number, an amount that cannot be read becomes 0 here and does
    // not keep the old one. Only a missing key leaves it unchanged.
    if (has("buyin")) Tourn_Buyin = Cents_Of(value("buyin"));
    if (has("fee")) Tourn_Fee = Cents_Of(value("fee"));
    // Done even when the line has no buy-in, because the currency may just have changed and the
    // label has to follow it.
    Set(TLabel::Label_Buyin, Amount_Text(Tourn_Buyin));
    if (const auto v = number("max_players")) Max_Players = int(*v);
    // This type shows its maximum as the required number, the same figure GM_Start_Text counts
    // down from. If the line carries no max_players, the earlier value is shown.
    if (Tourn_Type == u"GM")
        Set(TLabel::lbPlayersRequiredValue, QString::number(Max_Players));
    else if (has("min_players"))
        Set(TLabel::lbPlayersRequiredValue, value("min_players"));
    if (has("tables_created")) Set(TLabel::lbTablesOpenedValue, value("tables_created"));
    if (const auto v = number("reg_open"); v && *v != 0) {
        const qint64 local = *v - fx_->TimeZone_Bias();
        Set(TLabel::lbRegistrationStartValue, Time_Text(local, Month_Names(fx_->Text(QStringLiteral("sMonthNames")))));
        // Server_Now comes from a stats line. Until one has arrived, the registration time is
        // shown without a countdown.
        if (Server_Now && local > *Server_Now) {
            const qint64 s = local - *Server_Now;
            // This countdown has no seconds, unlike that of Countdown_Text: 93784 seconds give "(1
            // days 02h 03m)".
            Set(TLabel::Label_reg_left, QStringLiteral("(%1 days %2h %3m)")
                                            .arg(s / 86400)
                                            .arg(s % 86400 / 3600, 2, 10, QLatin1Char('0'))
                                            .arg(s % 3600 / 60, 2, 10, QLatin1Char('0')));
            Show(TLabel::Label_reg_left, true);
        }
    }
    // Added up after both keys are read, so a line that carries only one of them is combined with
    // the stored value of the other. The ticket choice and the panel's total work from this sum.
    Tourn_Total = Tourn_Fee + Tourn_Buyin;
    // For any type but "GS", the arrival of the rules is what brings up the window.
    if (Tourn_Type != u"GS") fx_->Show_Window();
    GM_Start_Text();
    // Read without checking for the key, so a line without config_stakes empties the stakes, while
    // most other fields keep their old value.
    Tourn_Stakes = value("config_stakes");
    Tourn_Stakes.replace(u'_', u' ');
}
