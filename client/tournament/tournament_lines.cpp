// The tournament's other lines: tables, players and seating; registration; prizes, payouts,
// breaks and blinds; results; and the window's timers.
#include <QDateTime>
#include <algorithm>
#include <climits>
#include <cmath>

#include "client/tournament/tournament_state.h"
#include "common/fields.h"
#include "common/format_text.h"

namespace {

using W = TTourn_Words;

qint64 Cents_Of(const QString& text) {
    const long double v = Str_To_Float(text);
    if (!std::isfinite(double(v)) || std::fabs(double(v)) > 9.0e17) return 0;
    return qint64(std::llround(double(v)));
}

std::optional<int> Position_Of(const QString& text) {
    const auto v = Tourn_Number(text);
    if (!v || *v < INT_MIN || *v > INT_MAX) return std::nullopt;
    return int(*v);
}

QString Two_Decimals(long double v) {
    return QString::number(double(v), 'f', 2);
}

}  // namespace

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

namespace {

template <typename Row>
void Reindex(const std::vector<Row>& rows, QHash<QString, int>& index) {
    index.clear();
    for (int r = int(rows.size()) - 1; r >= 0; --r) index.insert(rows[size_t(r)].Name.trimmed(), r);
}

}  // namespace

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

// ---- seating, tables and players --------------------------------------------------------------

void TTournament_State::Info_Table(const W& w) {
    ++Tables_Opened;
    const QString name = w.At(5), id = w.Value(6), players = w.Value(7), server = w.Value(8);
    if (const int e = Table_Entry_Of(id); e >= 0)
        Table_List[size_t(e)] = {id, name, server};
    else
        Table_List.push_back({id, name, server});
    if (Tourn_Type != u"GS") {
        if (!Started) {
            Seat_Deadline = Start_Time;
            Seat_Timer_On = true;
        }
        int row = Tables_Row_Of(name);
        int blank = -1;
        if (tables_index_.contains(QString())) blank = tables_index_.value(QString());
        if (blank >= 0 && (row < 0 || blank < row)) row = blank;
        if (row < 0) {
            Tables_Rows.push_back({name, players});
            row = int(Tables_Rows.size()) - 1;
            if (!tables_index_.contains(name.trimmed())) tables_index_.insert(name.trimmed(), row);
            Notify_Insert(TGrid::Tables, row);
        } else {
            Tables_Rows[size_t(row)] = {name, players};
            Reindex(Tables_Rows, tables_index_);
            Notify_Change(TGrid::Tables, row);
        }
        return;
    }
    if (server != u"0") {
        Table_Name = Table_List.front().Server_Name;
        if (fx_->Table_Slot_Of(Table_Name) >= 0) return;
        TTourn_Table_Setup setup;
        setup.Table_Name = Table_Name;
        setup.Tourn_Assigned = true;
        setup.State_Initial = true;
        setup.Shown_Once = false;
        setup.Room_Known = false;
        const int slot = fx_->Open_Table(setup);
        if (slot < 0) return;
        Table_Index = slot;
        fx_->Send(QStringLiteral("JOIN ") + QString::number(slot) + QStringLiteral(" poker ") +
                  Table_Name);
        fx_->Send(QStringLiteral("ECHO 1395"));
        Rejoin_Watch = true;
        run_on_once_ = true;
        return;
    }
    fx_->Send(QStringLiteral("TOURN ") + Tourn_Index + QStringLiteral(" leave"));
    fx_->Show_Lobby();
    fx_->Box(QStringLiteral("Error"), fx_->Text(QStringLiteral("SThatTableIsNotCurrentlyAvailable")));
    fx_->Close_Loading();
}

void TTournament_State::Info_Player(const W& w) {
    TTourn_Player p{w.Value(5), w.Value(6), w.Value(7), w.Value(8), w.Value(9)};
    int found = -1;
    if (const auto it = player_index_.constFind(p.Name); it != player_index_.constEnd())
        for (int i : *it) {
            const TTourn_Player& e = Player_List[size_t(i)];
            if (e.Table_Id == p.Table_Id && e.Seat == p.Seat) {
                found = i;
                break;
            }
        }
    if (found >= 0) {
        Player_List[size_t(found)] = p;
    } else {
        Player_List.push_back(p);
        player_index_[p.Name].append(int(Player_List.size()) - 1);
    }
    // The players grid shows the focused table's players; only this player's row changes.
    if (!Tables_Rows.empty()) {
        if (Focused_Name.isEmpty()) Focused_Name = Tables_Rows.front().Name.trimmed();
        const int entry = Table_Entry_By_Display(Focused_Name);
        if (entry >= 0 && Table_List[size_t(entry)].Id == p.Table_Id) {
            int r = 0;
            while (r < int(Players_Rows.size()) && Players_Rows[size_t(r)].Name != p.Name) ++r;
            if (r == int(Players_Rows.size())) {
                Players_Rows.push_back({p.Name, Cents_Of(p.Chips)});
                Notify_Insert(TGrid::Players, r);
            } else {
                Players_Rows[size_t(r)].Chips = Cents_Of(p.Chips);
                Notify_Change(TGrid::Players, r);
            }
        }
    }
    int row = Finish_Row_Of(p.Name, true);
    const bool added = row < 0;
    if (added) {
        Finish_Rows.push_back({p.Name, std::nullopt});
        row = int(Finish_Rows.size()) - 1;
        if (!finish_index_.contains(p.Name.trimmed())) finish_index_.insert(p.Name.trimmed(), row);
    }
    TFinish_Row& r = Finish_Rows[size_t(row)];
    if (r.Name != p.Name) {
        r.Name = p.Name;
        Reindex(Finish_Rows, finish_index_);
    }
    if (p.Position != u"0") {
        r.Position = Position_Of(p.Position);
        const int table = Our_Table();
        if (table >= 0 && fx_->Table_My_Seat(table) != 12 &&
            w.Lookup(QStringLiteral("seat")).value_or(QStringLiteral("12")) != u"12")
            Finished = true;
    } else {
        r.Position.reset();
    }
    // A new row is told once, complete.
    if (added)
        Notify_Insert(TGrid::Finish, row);
    else
        Notify_Change(TGrid::Finish, row);
}

void TTournament_State::Player_Register(const W& w) {
    const QString chips = w.Value(4), name = w.Value(5);
    Player_List.push_back({QStringLiteral("?"), QStringLiteral("?"), chips, name,
                           QStringLiteral("?")});
    player_index_[name].append(int(Player_List.size()) - 1);
    ++Players_Playing;
    if (Tourn_Type == u"GS") return;
    ++Players_Registered;
    Set(TLabel::lbPlayerRegisteredValue, QString::number(Players_Registered));
    if (Tourn_Type == u"GM" && Max_Players - Players_Registered > 0)
        Set(TLabel::lbTournStartValue, Waiting_Text(Max_Players - Players_Registered) + u' ' +
                                           fx_->Text(QStringLiteral("tour_grid_players_players")));
    Finish_Rows.push_back({name, std::nullopt});
    const int row = int(Finish_Rows.size()) - 1;
    if (!finish_index_.contains(name.trimmed())) finish_index_.insert(name.trimmed(), row);
    Notify_Insert(TGrid::Finish, row);
}

void TTournament_State::Player_Deregister(const W& w) {
    const QString name = w.At(4);
    --Players_Playing;
    if (const int i = Player_Of(name); i >= 0) {
        Player_List.erase(Player_List.begin() + i);
        Reindex_Players();
    }
    if (Tourn_Type == u"GS") return;
    --Players_Registered;
    Set(TLabel::lbPlayerRegisteredValue, QString::number(Players_Registered));
    if (Tourn_Type == u"GM" && Max_Players - Players_Registered > 0)
        Set(TLabel::lbTournStartValue, Waiting_Text(Max_Players - Players_Registered) + u' ' +
                                           fx_->Text(QStringLiteral("tour_grid_players_players")));
    if (const int row = Finish_Row_Of(name, false); row >= 0) {
        Finish_Rows.erase(Finish_Rows.begin() + row);
        Reindex(Finish_Rows, finish_index_);
        Notify_Remove(TGrid::Finish, row);
    }
    if (Finish_Rows.empty()) Init_Grid_Total_New();
}

void TTournament_State::Chips(const W& w) {
    const int i = Player_Of(w.At(4));
    if (i < 0) return;
    TTourn_Player& p = Player_List[size_t(i)];
    p.Chips = w.At(5);
    if (!fx_->Window_Visible()) return;
    // Only the player's own row of the players grid changes.
    const int entry = Table_Entry_By_Display(Focused_Name);
    const QString id = entry >= 0 ? Table_List[size_t(entry)].Id : Focused_Name;
    if (p.Table_Id != id) return;
    for (int r = 0; r < int(Players_Rows.size()); ++r)
        if (Players_Rows[size_t(r)].Name == p.Name) {
            Players_Rows[size_t(r)].Chips = Cents_Of(p.Chips);
            Notify_Change(TGrid::Players, r);
            return;
        }
}

void TTournament_State::Table_Open(const W& w) {
    ++Tables_Opened;
    const QString display = QString::number(Tables_Opened);
    Table_List.push_back({w.At(5), display, w.At(6)});
    if (Tourn_Type == u"GS") {
        Join_Visible = true;
        Texts_Dirty = true;
        return;
    }
    Set(TLabel::lbTablesOpenedValue, QString::number(Tables_Opened));
    Tables_Rows.push_back({display, QStringLiteral("0")});
    const int row = int(Tables_Rows.size()) - 1;
    if (!tables_index_.contains(display)) tables_index_.insert(display, row);
    Notify_Insert(TGrid::Tables, row);
    Focused_Name = display;
    Refresh_Players_Grid();
}

void TTournament_State::Table_Close(const W& w) {
    --Tables_Opened;
    QString display;
    if (const int e = Table_Entry_Of(w.At(5)); e >= 0) {
        display = Table_List[size_t(e)].Display_Name;
        Last_Table_Name = Table_List[size_t(e)].Server_Name;
        Table_List.erase(Table_List.begin() + e);
    }
    if (Tourn_Type != u"GS") {
        Set(TLabel::lbTablesOpenedValue, QString::number(Tables_Opened));
        if (const int row = Tables_Row_Of(display); row >= 0 && !display.isEmpty()) {
            Tables_Rows.erase(Tables_Rows.begin() + row);
            Reindex(Tables_Rows, tables_index_);
            Notify_Remove(TGrid::Tables, row);
        }
        if (Tables_Rows.empty()) Init_Grid_Tables_new();
    }
    if (const int slot = fx_->Table_Slot_Of(Last_Table_Name); slot >= 0 && !Last_Table_Name.isEmpty())
        fx_->Clear_Table_Seats(slot);
}

void TTournament_State::Table_Leave(const W& w) {
    const QString name = w.At(6);
    if (const int i = Player_Of(name); i >= 0) {
        TTourn_Player& p = Player_List[size_t(i)];
        p.Table_Id = p.Seat = QStringLiteral("?");
    }
    for (int r = 0; r < int(Players_Rows.size()); ++r)
        if (Players_Rows[size_t(r)].Name.trimmed() == name) {
            Players_Rows.erase(Players_Rows.begin() + r);
            Notify_Remove(TGrid::Players, r);
            break;
        }
    if (Players_Rows.empty()) Init_Grid_Players_new();
    if (const int e = Table_Entry_Of(w.At(5)); e >= 0)
        Set_Tables_Players(Tables_Row_Of(Table_List[size_t(e)].Display_Name), -1);
}

void TTournament_State::Player_Assign(const W& w) {
    const QString name = w.At(5), table = w.At(7), seat = w.At(9);
    if (const int i = Player_Of(name); i >= 0) {
        TTourn_Player& p = Player_List[size_t(i)];
        if (p.Table_Id == table && p.Seat == seat) return;
        p.Table_Id = table;
        p.Seat = seat;
    }
    if (const int e = Table_Entry_Of(table); e >= 0) {
        const int row = Tables_Row_Of(Table_List[size_t(e)].Display_Name);
        if (row >= 0 && !Tables_Rows[size_t(row)].Players.trimmed().isEmpty())
            Set_Tables_Players(row, +1);
    }
    Refresh_Players_Grid();
}

void TTournament_State::Assign(const W& w) {
    for (const TTourn_Table& t : Table_List)
        if (t.Id == w.At(5)) Table_Name = t.Server_Name;
    bool seatOk = false;
    const int seat = w.At(7).toInt(&seatOk);
    if (!seatOk || seat < 0 || seat > 9) {
        Drop(w, QStringLiteral("not a seat"));
        return;
    }
    TTourn_Table_Setup seated;
    seated.My_Seat = seat;
    seated.Seat_Choice = false;
    seated.State_Cards_On = true;
    seated.State_Initial = true;
    seated.Tourn_Registered = true;
    const int existing = fx_->Table_Slot_Of(Table_Name);
    if (Tourn_Type == u"GS" || existing >= 0) {
        if (existing < 0) {
            fx_->Box(QStringLiteral("Error"),
                     Format_Text(fx_->Text(QStringLiteral("SUnableToFindTable")), {Table_Name}));
            return;
        }
        Table_Index = existing;
        seated.Hide_Join_Buttons = true;
        seated.Tourn_Assigned = true;
        seated.AutoFold_Visible = true;
        if (Tourn_Type != u"GS") seated.Shown_Once = false;
        fx_->Setup_Table(existing, seated);
        fx_->Set_Rejoin_On_Leave();
        fx_->Send(QStringLiteral("CLIENT ") + QString::number(existing) + QStringLiteral(" leave"));
        return;
    }
    if (fx_->Tables_Count() >= fx_->Max_Tables()) {
        fx_->Box(QStringLiteral("Warning"),
                 Format_Text(fx_->Text(QStringLiteral("SMessageYouHaveAlready3Table")),
                             {fx_->Tables_Count()}),
                 fx_->Designation() + QStringLiteral(" - Warning"));
        return;
    }
    seated.Shown_Once = false;
    seated.Table_Name = Table_Name;
    seated.Tourn_Assigned = false;
    seated.Room_Known = false;
    const int slot = fx_->Open_Table(seated);
    if (slot < 0) return;
    Table_Index = slot;
    fx_->Send(QStringLiteral("JOIN ") + QString::number(slot) + QStringLiteral(" poker ") +
              Table_Name);
    fx_->Send(QStringLiteral("ECHO 1540 AutoJoin"));
    Rejoin_Watch = true;
}

void TTournament_State::Leave_Table(const W& w) {
    for (const TTourn_Table& t : Table_List) {
        if (t.Id != w.At(5)) continue;
        Table_Name = t.Server_Name;
        if (const int slot = fx_->Table_Slot_Of(Table_Name); slot >= 0)
            Table_Index = slot;
        else
            Rejoin_Watch = false;
    }
    const int table = Our_Table();
    if (Moved) {
        if (table >= 0) {
            TTourn_Table_Setup gone;
            gone.My_Seat = 12;
            gone.Table_Name = QString();
            gone.Bind = false;
            fx_->Setup_Table(table, gone);
            fx_->Close_Table(table);
        }
        Moved = false;
        return;
    }
    if (!Rejoin_Watch || Table_Index < 0) return;
    fx_->Send(QStringLiteral("JOIN ") + QString::number(Table_Index) + QStringLiteral(" poker ") +
              Table_Name);
    fx_->Send(QStringLiteral("ECHO 1942"));
    Rejoin_Watch = true;
    if (table >= 0) {
        TTourn_Table_Setup watch;
        watch.State_Cards_On = true;
        watch.State_Initial = true;
        watch.AutoFold_Visible = false;
        watch.Bind = false;
        fx_->Setup_Table(table, watch);
    }
}

void TTournament_State::Reassign(const W& w) {
    const QString name = w.At(5);
    QString oldName, newName;
    if (const int e = Table_Entry_Of(w.At(7)); e >= 0) oldName = Table_List[size_t(e)].Server_Name;
    if (const int e = Table_Entry_Of(w.At(9)); e >= 0) newName = Table_List[size_t(e)].Server_Name;
    if (const int slot = fx_->Table_Slot_Of(oldName); slot >= 0 && !oldName.isEmpty())
        fx_->Table_Dealer_Chat(slot, {}, name + u' ' +
                                             fx_->Text(QStringLiteral("STourHasBeenMovedToTable")) +
                                             u' ' + newName);
    if (const int slot = fx_->Table_Slot_Of(newName); slot >= 0 && !newName.isEmpty())
        fx_->Table_Dealer_Chat(slot, {}, name + u' ' +
                                             fx_->Text(QStringLiteral("STourHasBeenMovedToThisTable")));
    if (name == fx_->Screen_Name()) {
        Moved = true;
        fx_->Box(QStringLiteral("Warning"), fx_->Text(QStringLiteral("SYouHaveBeenMovedToAnotherTab")));
    }
}

// ---- registration ------------------------------------------------------------------------------

void TTournament_State::Reg_Freq(const W& w) {
    const QString p = w.At(6);
    const QString period = p == u"D"   ? fx_->Text(QStringLiteral("STimePeriodDs"))
                           : p == u"W" ? fx_->Text(QStringLiteral("STimePeriodWs"))
                           : p == u"M" ? fx_->Text(QStringLiteral("STimePeriodMs"))
                                       : QString();
    Reg_Freq_Text = fx_->Text(QStringLiteral("MsgTimesPlayer1")) + u' ' + w.At(4) + u' ' +
                    fx_->Text(QStringLiteral("MsgTimesPlayer2")) + u' ' + w.At(5) + u' ' +
                    fx_->Text(QStringLiteral("MsgTimesPlayer3")) + u' ' + period +
                    QStringLiteral(". \n");
}

void TTournament_State::Ok_Join(const W& w) {
    Tourn_Id = w.At(5);
    Has_Left = Finished = On_Break = false;
    Caption = fx_->Text(QStringLiteral("StournamentName")) + QStringLiteral(" # ") + Tourn_Id;
    Init_Grid_Total_New();
    Init_Grid_Tables_new();
    Init_Grid_Players_new();
    Share_Url = Share_Url_Tw = Share_Url_Gp = Share_Base + Tourn_Id;
    fx_->Add_MyTournament(Tourn_Id);
    Texts_Dirty = true;
}

void TTournament_State::Ok_Leave(const W&) {
    Player_List.clear();
    player_index_.clear();
    Table_List.clear();
    Init_Grid_Total_New();
    Init_Grid_Tables_new();
    Init_Grid_Players_new();
    Has_Left = true;
    fx_->Close_Window();
}

void TTournament_State::Ok_Register(const W&) {
    Registered = true;
    fx_->Box(QStringLiteral("Information"),
             Reg_Freq_Text + fx_->Text(QStringLiteral("SThankYouForRegisteringToThisTour")));
    Reg_Freq_Text.clear();
    fx_->Add_MyTournament(Tourn_Id);
    if (Tourn_Type != u"GS") {
        Buy_Panel_Visible = false;
        Set_Register_Caption(true);
        return;
    }
    if (const int table = Our_Table(); table >= 0) {
        fx_->Hide_Table_Buy(table);
        TTourn_Table_Setup reg;
        reg.Tourn_Registered = true;
        reg.Bind = false;
        fx_->Setup_Table(table, reg);
    }
}

void TTournament_State::Ok_Deregister(const W&) {
    Registered = false;
    Set_Register_Caption(false);
    fx_->Remove_MyTournament(Tourn_Id);
}

void TTournament_State::Info_You(const W& w) {
    for (int i = 5; i < w.Count(); ++i) {
        if (w.Key(i) != u"registered") continue;
        Registered = w.Value(i) != u"0";
        if (Tourn_Type != u"GS") Set_Register_Caption(Registered);
    }
}

void TTournament_State::Locked_Msg(const W& w) {
    QStringList blocking, enabling;
    for (int list = 0; list < 2; ++list) {
        for (const QString& item : w.Value(4 + list).split(u',')) {
            if (item.trimmed().isEmpty()) continue;
            const QStringList parts = item.split(u':');
            QString name = parts.value(1);
            name.replace(u'_', u' ');
            if (!name.isEmpty() && name[0] >= u'a' && name[0] <= u'z') name[0] = name[0].toUpper();
            if (name.trimmed().isEmpty()) continue;
            const bool exclusionary = parts.mid(2).join(u':') == u"exclusionary";
            ((exclusionary == (list == 0)) ? blocking : enabling).append(name);
        }
    }
    Exclus_Text = blocking.join(QStringLiteral(" , "));
    Inclus_Text = enabling.join(QStringLiteral(" , "));
    Requirements_Shown = true;
    Membership_Hint = Exclus_Text.contains(QStringLiteral("membership"));
    Texts_Dirty = true;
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

// ---- results --------------------------------------------------------------------------------

void TTournament_State::No_Player_Pot(const W& w) {
    No_Player_Pot_List << Format_Text(fx_->Text(QStringLiteral("sNoPlayerPotMsg")),
                                      {Currency_Prefix + w.At(4) + Currency_Suffix, w.At(5),
                                       Currency_Prefix + w.At(6) + Currency_Suffix});
}

void TTournament_State::Prize_Cashed(const W& w) {
    Result_Name = w.At(5);
    Cashed_Pending = true;
    Cashed_Amount = Two_Decimals(Str_To_Float(w.At(6)) / 100);
    Cashed_Items.clear();
    for (int i = 7; i < w.Count(); ++i) Cashed_Items += u' ' + w.At(i);
}

void TTournament_State::Prize_Award(const W& w) {
    Result_Name = w.At(5);
    Award_Pending = true;
    Award_Text = w.Join_From(6, QStringLiteral(" "));
}

void TTournament_State::Tie(const W& w) {
    Tie_Count = int(Tourn_Number(w.At(4)).value_or(0));
}

void TTournament_State::Winnings(const W& w) {
    Is_Out = true;
    const QList<int> tables = fx_->Our_Tables();
    if (!tables.isEmpty()) {
        Result_Name = w.At(4);
        const int i = Player_Of(Result_Name);
        Result_Position = i >= 0 ? Player_List[size_t(i)].Position : QString();
        QString place;
        if (Tie_Count < 1) {
            place = u' ' + fx_->Text(QStringLiteral("STourHasFinished")) + u' ';
            Own_Result_Text = u' ' + fx_->Text(QStringLiteral("STourYouHaveFinished")) + u' ';
        } else {
            --Tie_Count;
            place = u' ' + fx_->Text(QStringLiteral("STourIsTiedAtPosition")) + u' ';
            Own_Result_Text = u' ' + fx_->Text(QStringLiteral("STourYouAreTiedAtPosition")) + u' ';
        }
        const QString won = w.At(6);
        if (won != u"0") {
            Prize_Text = Amount_Text(Cents_Of(won));
            if (Award_Pending)
                Prize_Text = Format_Text(fx_->Text(QStringLiteral("STourAwardSAndS")),
                                         {Prize_Text, Award_Text});
            if (Cashed_Pending) {
                const long double total =
                    (Str_To_Float(Cashed_Amount) * 100 + Str_To_Float(won)) / 100;
                Prize_Text = Format_Text(fx_->Text(QStringLiteral("STourHasBeenExchangeForTotal")),
                                         {Prize_Text, Cashed_Items, Currency_Prefix, Cashed_Amount,
                                          Currency_Suffix, Currency_Prefix, Two_Decimals(total),
                                          Currency_Suffix});
            }
        } else {
            if (Award_Pending) Prize_Text = Award_Text;
            if (Cashed_Pending)
                Prize_Text = QStringLiteral(". ") + Cashed_Items + u' ' +
                             fx_->Text(QStringLiteral("STourHasBeenExchangeFor")) + u' ' +
                             Currency_Prefix + Cashed_Amount + Currency_Suffix;
        }
        const bool me = Result_Name == fx_->Screen_Name();
        for (int slot : tables) {
            fx_->Hide_PrePlay(slot);
            if (me) {
                fx_->Messages_Timer_Start();
                if (won != u"0" || Award_Pending || Cashed_Pending)
                    fx_->Table_Bar(slot, QStringLiteral("S"),
                                   Format_Text(fx_->Text(QStringLiteral("STourCongratulationYouWon")),
                                               {Result_Name, Own_Result_Text, Result_Position,
                                                Prize_Text}),
                                   false, 10);
                else
                    fx_->Table_Bar(
                        slot, QStringLiteral("E"),
                        Format_Text(fx_->Text(QStringLiteral("STourSorryYouLostAllYourChips")),
                                    {Result_Name, Result_Position}),
                        false, 10);
                fx_->Set_Result_Shown(slot, true);
            }
            if (!fx_->Dealer_Text_Hidden())
                fx_->Table_Dealer_Chat(
                    slot, Result_Name,
                    won != u"0" || Award_Pending
                        ? place + Result_Position + fx_->Text(QStringLiteral("STourWinning")) + u' ' +
                              Prize_Text
                        : place + Result_Position);
        }
    }
    Award_Pending = Cashed_Pending = false;
}

void TTournament_State::Position(const W& w) {
    --Players_Playing;
    Result_Name = w.At(4);
    const QString position = w.At(5);
    if (const int i = Player_Of(Result_Name); i >= 0) Player_List[size_t(i)].Position = position;
    if (Tourn_Type == u"GS") return;
    if (Result_Name == fx_->Screen_Name() && position != u"0") Finished = true;
    Set(TLabel::lbPlayingValue, QString::number(Players_Playing));
    const int row = Finish_Row_Of(Result_Name, true);
    if (row < 0) return;
    TFinish_Row& r = Finish_Rows[size_t(row)];
    r.Position = Position_Of(position);
    Notify_Change(TGrid::Finish, row);
}

void TTournament_State::Tourn_Start(const W&) {
    Show(TLabel::lbPlaying, true);
    Show(TLabel::lbPlayingValue, true);
    Started = true;
    Is_Out = FinIfOut();
    Refresh_Join_Button(false);
    Seat_Timer_On = false;
    if (const int table = Our_Table(); table >= 0) {
        TTourn_Table_Setup s;
        s.Seat_Choice = false;
        s.Bind = false;
        fx_->Setup_Table(table, s);
        fx_->Hide_Tournament_Panel(table);
    }
    if (Tourn_Type == u"GM") Set(TLabel::lbTournStartValue, fx_->Text(QStringLiteral("STourStarted")));
}

void TTournament_State::Abort(const W&) {
    if (Registered) fx_->Remove_MyTournament(Tourn_Id);
    fx_->Box(QStringLiteral("Information"),
             Format_Text(fx_->Text(QStringLiteral("SSorryTheTournamentHasBeenAborted")),
                         {Tourn_Id, fx_->Designation()}));
    for (TLabel l : {TLabel::Label_reg_left, TLabel::Label_tourn_Left}) {
        Set(l, fx_->Text(QStringLiteral("tour_tourn_aborted")));
        Show(l, true);
    }
    Register_Visible = false;
    Registered = false;
    Count_Down_On = false;
    fx_->Count_Down_Running(false);
    Init_Grid_Total_New();
}

void TTournament_State::Cancel(const W&) {
    QString refund;
    if (Registered) {
        refund = fx_->Text(QStringLiteral("STheBuyInAndFeesForThisTournament"));
        fx_->Remove_MyTournament(Tourn_Id);
    }
    fx_->Box(QStringLiteral("Information"),
             Format_Text(fx_->Text(QStringLiteral("SSorryThereWereNotEnoughPlayersRe")),
                         {Tourn_Id, refund}));
    Close_Pending = true;
    for (TLabel l : {TLabel::Label_reg_left, TLabel::Label_tourn_Left}) {
        Set(l, fx_->Text(QStringLiteral("tour_tourn_cancelled")));
        Show(l, true);
    }
    Register_Visible = false;
    Registered = false;
    // The window closes at the end of the line: it has left the tournament.
    Has_Left = true;
    Count_Down_On = false;
    fx_->Count_Down_Running(false);
    Init_Grid_Total_New();
}

void TTournament_State::Tourn_Close(const W&) {
    if (Registered) {
        fx_->Remove_MyTournament(Tourn_Id);
    } else {
        Close_Ticks = 0;
        fx_->Close_Timer_Running(true);
    }
    Tables_Opened = 0;
    Table_Name.clear();
    Init_Grid_Tables_new();
    Init_Grid_Players_new();
    Player_List.clear();
    player_index_.clear();
    Table_List.clear();
    On_Break = Seat_Timer_On = Registered = false;
    Has_Left = true;
    Close_Message = Format_Text(fx_->Text(QStringLiteral("SFirstTourWon")),
                                {Result_Name, Result_Name, Prize_Text});
    if (const int slot = fx_->Table_Slot_Of(Last_Table_Name); slot >= 0 && !Last_Table_Name.isEmpty()) {
        fx_->Front_Tournament_Panel(slot);
        TTourn_Table_Setup s;
        s.Round_Text = QString();
        s.Bind = false;
        fx_->Setup_Table(slot, s);
    }
    if (Tourn_Type != u"GS") {
        for (TLabel l : {TLabel::Label_reg_left, TLabel::Label_tourn_Left}) {
            Set(l, fx_->Text(QStringLiteral("tour_tourn_closed")));
            Show(l, true);
        }
        Register_Visible = false;
        Texts_Dirty = true;
        for (int slot : fx_->Our_Tables()) {
            if (fx_->Result_Shown(slot)) return;
            fx_->Table_Bar(slot, QStringLiteral("I"), Close_Message, false, 10);
        }
        Count_Down_On = false;
        fx_->Count_Down_Running(false);
        return;
    }
    if (const int table = Our_Table(); table >= 0 && !fx_->Tournament_Panel_Visible(table))
        fx_->Table_Bar(table, QStringLiteral("S"), Close_Message, false, 10);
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
