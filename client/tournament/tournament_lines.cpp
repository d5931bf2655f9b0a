// The tournament's lookups, its prizes, payouts, breaks and blinds, and the window's timers.
#include <QDateTime>
#include <algorithm>
#include <climits>
#include <cmath>

#include "client/tournament/tourn_line_helpers.h"
#include "client/tournament/tournament_state.h"
#include "common/fields.h"
#include "common/format_text.h"

using namespace tourn_detail;
using W = TTourn_Words;

void TTournament_State::Forget_Players_And_Tables() {
    Player_List.clear();
    player_index_.clear();
    Table_List.clear();
}

// ---- lookups ---------------------------------------------------------------------------------

int TTournament_State::Player_Of(const QString& name) const {
    const auto it = player_index_.constFind(name);
    return it == player_index_.constEnd() || it->isEmpty() ? -1 : it->first();
}

void TTournament_State::Reindex_Players() {
    player_index_.clear();
    for (int i = 0; i < int(Player_List.size()); ++i)
        player_index_[Player_List[size_t(i)].Name].append(i);
}

int TTournament_State::Table_Entry_Of(const QString& id) const {
    for (int i = 0; i < int(Table_List.size()); ++i)
        if (Table_List[size_t(i)].Id == id) return i;
    return -1;
}

int TTournament_State::Table_Entry_By_Display(const QString& name) const {
    for (int i = 0; i < int(Table_List.size()); ++i)
        if (Table_List[size_t(i)].Display_Name == name) return i;
    return -1;
}

int TTournament_State::Tables_Row_Of(const QString& name) const {
    return tables_index_.value(name.trimmed(), -1);
}

int TTournament_State::Finish_Row_Of(const QString& name, bool orBlank) const {
    const int named = finish_index_.value(name.trimmed(), -1);
    if (!orBlank) return named;
    const int end = named < 0 ? int(Finish_Rows.size()) : named;
    for (int r = 0; r < end; ++r)
        if (Finish_Rows[size_t(r)].Name.trimmed().isEmpty()) return r;
    return named;
}


void TTournament_State::Set_Tables_Players(int row, int delta) {
    if (row < 0 || row >= int(Tables_Rows.size())) return;
    TTables_Row& r = Tables_Rows[size_t(row)];
    const qint64 count = Tourn_Number(r.Players).value_or(0) + delta;
    r.Players = QString::number(std::max<qint64>(0, count));
    Notify_Change(TGrid::Tables, row);
}

void TTournament_State::Focus_Table(int row) {
    if (row >= 0 && row < int(Tables_Rows.size())) Focused_Name = Tables_Rows[size_t(row)].Name.trimmed();
    Refresh_Players_Grid();
}

void TTournament_State::Refresh_Players_Grid() {
    if (Tables_Rows.empty()) return;
    if (Tables_Row_Of(Focused_Name) < 0) Focused_Name = Tables_Rows.front().Name.trimmed();
    if (Focused_Name.isEmpty()) return;
    const int entry = Table_Entry_By_Display(Focused_Name);
    const QString id = entry >= 0 ? Table_List[size_t(entry)].Id : Focused_Name;
    Players_Rows.clear();
    for (const TTourn_Player& p : Player_List)
        if (p.Table_Id == id) Players_Rows.push_back({p.Name, Cents_Of(p.Chips)});
    Notify_Reset(TGrid::Players);
}

// ---- prizes, payouts, breaks and blinds ------------------------------------------------------

void TTournament_State::Info_Prize_Total(const W& w) {
    Prizes_Pending = int(Tourn_Number(w.At(6)).value_or(0));
    if (Prizes_Pending == 0) Register_Visible = true;
    if (!Label(TLabel::Label_reg_left).Text.trimmed().isEmpty()) Register_Visible = false;
    Is_Out = FinIfOut();
    Refresh_Join_Button(true);
    Texts_Dirty = true;
}

void TTournament_State::GR_Tourn_info_Prizes(const W& w) {
    --Prizes_Pending;
    Prize_List.push_back(
        {w.At(5), w.Value(6), Cents_Of(w.Value(7)), w.Value(8), w.Join_From(9, QStringLiteral(" "))});
    if (Prizes_Pending == 0) {
        Register_Visible = true;
        if (!Label(TLabel::Label_reg_left).Text.trimmed().isEmpty()) Register_Visible = false;
        Is_Out = FinIfOut();
        Refresh_Join_Button(true);
        Texts_Dirty = true;
    }
}

void TTournament_State::Payout_Start(const W&) {
    Payout_List.clear();
}
void TTournament_State::Prize_Payout_Start(const W&) {
    Prize_Payout_List.clear();
}

void TTournament_State::Gr_Tourn_Pay_out(const W& w) {
    const QString start = w.Lookup(QStringLiteral("start")).value_or(QString());
    const QString end = w.Lookup(QStringLiteral("end")).value_or(QString());
    Payout_List.push_back({start == end ? start : start + QStringLiteral(" to ") + end,
                           w.Lookup(QStringLiteral("cut")).value_or(QString())});
}

void TTournament_State::Gr_Tourn_PrizePay_out(const W& w) {
    const auto start = Tourn_Number(w.Lookup(QStringLiteral("start")).value_or(QString()));
    const auto end = Tourn_Number(w.Lookup(QStringLiteral("end")).value_or(QString()));
    if (!start || !end) {
        Drop(w, QStringLiteral("places are not numbers"));
        return;
    }
    const QString line = w.Line();
    const qsizetype at = line.indexOf(QStringLiteral("name="));
    const QString name = at < 0 ? QString() : line.mid(at + 5, 50);
    // At most as many places as a large tournament pays.
    for (qint64 p = *start; p <= *end && Prize_Payout_List.size() < 10000; ++p)
        Prize_Payout_List.push_back({int(p), name});
}

void TTournament_State::Payout_End(const W&) {
    static constexpr TLabel pots[] = {TLabel::LbPot1, TLabel::LbPot2, TLabel::LbPot3};
    for (size_t i = 0; i < 3 && i < Payout_List.size(); ++i) {
        const TTourn_Payout& p = Payout_List[i];
        QString value = Label(TLabel::LbPotValue).Text;
        if (Prize_Pool > 0) {
            const auto share = Tourn_Number(p.Share);
            value = share ? Currency_Prefix + Two_Decimals((long double)(*share) * Prize_Pool / 1000000.0L) +
                                Currency_Suffix
                          : p.Share;
        }
        Set(pots[i], QString::number(i + 1) + QStringLiteral(" : ") + value);
        Show(pots[i], true);
    }
    More_Prizes_Visible = true;
    Texts_Dirty = true;
}

void TTournament_State::Info_Pot(const W& w) {
    Prize_Pool = Cents_Of(w.Value(5));
    Set(TLabel::LbPotValue, Amount_Text(Prize_Pool));
    // Prize lines shown before the pool was known show their amounts now.
    if (More_Prizes_Visible) Payout_End(w);
}

void TTournament_State::House(const W&) {}

void TTournament_State::GR_Tourn_info_break(const W& w) {
    for (int i = 5; i < w.Count(); ++i) {
        const QString key = w.Key(i);
        const auto v = Tourn_Number(w.Value(i));
        if (!v) continue;
        if (key == u"left") {
            Next_Break_Secs = 0;
            On_Break = true;
            Break_End = Server_Now.value_or(0) + *v;
        } else if (key == u"next") {
            Next_Break_Secs = int(*v);
            On_Break = false;
        } else if (key == u"interval") {
            Break_Interval = int(*v);
            if (Next_Break_Secs == 0) Next_Break_Secs = Break_Interval;
            Break_After_Secs = Next_Break_Secs + Break_Interval;
        }
    }
}

void TTournament_State::GR_Tourn_Expiry_round(const W& w) {
    for (int i = 5; i < w.Count(); ++i) {
        const QString key = w.Key(i), value = w.Value(i);
        if (key == u"matched" && value == u"-1") return;
        if (key == u"time") {
            if (value == u"-1") return;
            if (const auto v = Tourn_Number(value)) Next_Blind_Secs = int(*v);
        }
    }
}

void TTournament_State::Seat_Timer(const W& w) {
    Seat_Timer_On = true;
    Seat_Deadline = Server_Now.value_or(0) + Tourn_Number(w.At(5)).value_or(0);
}

void TTournament_State::Break_Start(const W& w) {
    On_Break = true;
    Break_End = Server_Now.value_or(0) + Tourn_Number(w.At(5)).value_or(0);
}

void TTournament_State::Break_Next(const W&) {
    On_Break = false;
    for (int slot : fx_->Our_Tables()) fx_->Hide_Tournament_Panel(slot);
}

// ---- timers ---------------------------------------------------------------------------------

void TTournament_State::Count_Down_Tick(const QString& timeOfDay) {
    if (!Server_Now) return;
    Server_Now = *Server_Now + 1;
    const qint64 now = *Server_Now;
    const auto countdown = [&](qint64 at, TLabel l) {
        if (at != 0 && at > now) {
            Set(l, Countdown_Text(at - now));
            Show(l, true);
        } else {
            Show(l, false);
        }
    };
    countdown(Start_Time, TLabel::Label_tourn_Left);
    countdown(Reg_Open_Time, TLabel::Label_reg_left);
    const auto ms = [](qint64 s) { return QVariantList{s % 3600 / 60, s % 60}; };
    if (On_Break && !Has_Left) {
        const qint64 s = std::abs(Break_End - now);
        QVariantList args = ms(s);
        for (int slot : fx_->Our_Tables())
            fx_->Table_Bar(slot, QStringLiteral("W"),
                           Format_Text(fx_->Text(QStringLiteral("STheTournamentIsOnBreakTheGameWil")),
                                       args),
                           true, int(s));
    }
    if (Seat_Timer_On) {
        const qint64 s = std::abs(Seat_Deadline - now);
        for (int slot : fx_->Our_Tables()) {
            if (now >= Seat_Deadline)
                fx_->Hide_Table_Bar(slot);
            else
                fx_->Table_Bar(slot, QStringLiteral("I"),
                               Format_Text(fx_->Text(QStringLiteral("STheTournamentWillStartInMS")),
                                           ms(s)),
                               true, int(s));
        }
    }
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (!Has_Left && Started) {
        if (Next_Break_Secs > 0) {
            --Next_Break_Secs;
            Set(TLabel::lBreakValue, QStringLiteral("(%1 m %2 s)")
                                         .arg(two(Next_Break_Secs % 3600 / 60), two(Next_Break_Secs % 60)));
        }
        if (On_Break ? Break_After_Secs > 0 : Break_After_Secs > 0 && Next_Break_Secs > 0) {
            --Break_After_Secs;
            const qint64 b = Break_After_Secs;
            Set(TLabel::lbNextBreakValue, QStringLiteral("(%1 h %2 m %3 s)")
                                              .arg(two(b % 86400 / 3600), two(b % 3600 / 60), two(b % 60)));
        }
        if (Next_Blind_Secs > 0) {
            --Next_Blind_Secs;
            Set(TLabel::lbNextBlindValue, QStringLiteral("(%1 m %2 s)")
                                              .arg(two(Next_Blind_Secs % 3600 / 60), two(Next_Blind_Secs % 60)));
        }
    }
    Set(TLabel::lbCurrentTimeValue, timeOfDay);
}

void TTournament_State::Timer_tourn_messagesTimer() {
    const QList<int> tables = fx_->Our_Tables();
    for (int slot : tables) fx_->Set_Result_Shown(slot, false);
    for (int slot : tables) {
        if (Has_Left)
            fx_->Table_Bar(slot, QStringLiteral("S"), Close_Message, false, 10);
        else
            fx_->Hide_Table_Bar(slot);
    }
    if (Has_Left) {
        Close_Ticks = 0;
        fx_->Close_Timer_Running(true);
    }
}

void TTournament_State::TimerCloseTournamentTimer() {
    ++Close_Ticks;
    if (Close_Ticks >= 2)
        for (int slot : fx_->Our_Tables()) {
            fx_->Set_Table_Closing(slot);
            fx_->Close_Table(slot);
        }
    if (Close_Ticks > 3) {
        fx_->Close_Timer_Running(false);
        fx_->Close_Window();
    }
}
