// The tournament's tables and players, the player's seat and the moves between tables.
#include <QDateTime>
#include <algorithm>

#include "client/tournament/tourn_line_helpers.h"
#include "client/tournament/tournament_state.h"
#include "common/format_text.h"

using namespace tourn_detail;
using W = TTourn_Words;

// ---- seating, tables and players --------------------------------------------------------------

namespace {

// A table is shown under the server's name for it; its id when the line gives none.
QString Shown_Name(const QString& server, const QString& id) {
    // With id 17, a server name of "0" or blanks shows "17"; another name is shown unchanged.
    return server.trimmed().isEmpty() || server == u"0" ? id : server;
}

// Rebuilds the whole index, because removing a row moves each later row up by one. With rows A, B,
// C and B removed, C goes from 2 to 1.
void Reindex_Tables(const std::vector<TTables_Row>& rows, QHash<QString, int>& index) {
    index.clear();
    for (int r = 0; r < int(rows.size()); ++r) index.insert(rows[size_t(r)].Id, r);
}

}  // namespace

// Records the table for each tournament type, then splits: outside GS it fills the tables grid,
// while for GS it opens and joins the table's window, or leaves the tournament when no table is
// available.
void TTournament_State::Info_Table(const W& w) {
    const QString id = w.Value(6), players = w.Value(7), server = w.Value(8);
    // A table told again, or opened before, is the same table: counted once, and it keeps
    // the name it was first shown under.
    int e = Table_Entry_Of(id);
    if (e >= 0) {
        // A "0" does not replace a server name already known, since that name is what finds the
        // table's window later.
        if (Table_List[size_t(e)].Server_Name.isEmpty() || server != u"0")
            Table_List[size_t(e)].Server_Name = server;
    } else {
        ++Tables_Opened;
        Table_List.push_back({id, Shown_Name(server, id), server});
        e = int(Table_List.size()) - 1;
    }
    if (Tourn_Type != u"GS") {
        if (!Started) {
            // Before the start a table told early is a table with seats to choose, so the seat
            // timer runs towards the start time.
            Seat_Deadline = Start_Time;
            Seat_Timer_On = true;
        }
        // Taken from the entry and not from this line, so a row keeps its first name even when the
        // server name has changed.
        const QString shown = Table_List[size_t(e)].Display_Name;
        if (const int row = Tables_Row_Of(id); row >= 0) {
            Tables_Rows[size_t(row)] = {id, shown, players};
            Notify_Change(TGrid::Tables, row);
        } else {
            Tables_Rows.push_back({id, shown, players});
            const int last = int(Tables_Rows.size()) - 1;
            // The new row is the last one and moves no other, so a single insert keeps the index
            // right without a rebuild.
            tables_index_.insert(id, last);
            Notify_Insert(TGrid::Tables, last);
        }
        return;
    }
    if (server != u"0") {
        // The table this line names, whatever the list held before.
        Table_Name = server;
        // The window is already open, as when the line is told twice; a second one would join the
        // same table again.
        if (fx_->Table_Slot_Of(Table_Name) >= 0) return;
        TTourn_Table_Setup setup;
        setup.Table_Name = Table_Name;
        setup.Tourn_Assigned = true;
        setup.State_Initial = true;
        setup.Shown_Once = false;
        setup.Room_Known = false;
        const int slot = fx_->Open_Table(setup);
        // No window could be opened, so no JOIN is sent: the command needs a slot number to name.
        if (slot < 0) return;
        Table_Index = slot;
        fx_->Send(QStringLiteral("JOIN ") + QString::number(slot) + QStringLiteral(" poker ") +
                  Table_Name);
        fx_->Send(QStringLiteral("ECHO 1395"));
        // Leave_Table sends its JOIN again just while this is set, so it marks a table the player
        // should get back to.
        Rejoin_Watch = true;
        run_on_once_ = true;
        return;
    }
    // A GS tournament with server name "0" has no table to offer: the player is taken out of it
    // and back to the lobby with an error.
    fx_->Send(QStringLiteral("TOURN ") + Tourn_Index + QStringLiteral(" leave"));
    fx_->Show_Lobby();
    fx_->Box(QStringLiteral("Error"), fx_->Text(QStringLiteral("SThatTableIsNotCurrentlyAvailable")));
    fx_->Close_Loading();
}

void TTournament_State::Info_Player(const W& w) {
    // The fields are table, seat, chips, name and position, in that order. Player_Register fills
    // the same order by hand, so a change to the type must reach both.
    TTourn_Player p{w.Value(5), w.Value(6), w.Value(7), w.Value(8), w.Value(9)};
    int found = -1;
    // A name can have several entries, so the index gives a list of positions. An entry is
    // replaced when table and seat match too; otherwise a new one is added.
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
        // Stored after the push, so size minus one is the position of the new entry: the fifth
        // player gets 4.
        player_index_[p.Name].append(int(Player_List.size()) - 1);
    }
    // The players grid shows the focused table's players; only this player's row changes.
    if (!Tables_Rows.empty()) {
        // A focused table without a row, as after it closed, hands the focus to the first table;
        // the outer test makes sure there is one.
        if (Tables_Row_Of(Focused_Id) < 0) Focused_Id = Tables_Rows.front().Id;
        if (Focused_Id == p.Table_Id) {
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
    // Passing true also accepts a blank row, which then takes this player's name below instead of
    // a new row being added.
    int row = Finish_Row_Of(p.Name, true);
    const bool added = row < 0;
    if (added) {
        Finish_Rows.push_back({p.Name, std::nullopt});
        row = int(Finish_Rows.size()) - 1;
        // The first row with a name stays the one the index finds; inserting again would turn
        // lookups to the later row.
        if (!finish_index_.contains(p.Name.trimmed())) finish_index_.insert(p.Name.trimmed(), row);
    }
    TFinish_Row& r = Finish_Rows[size_t(row)];
    // True when a blank row was taken over. The index does not know the new name yet, so it is
    // rebuilt.
    if (r.Name != p.Name) {
        r.Name = p.Name;
        Reindex(Finish_Rows, finish_index_);
    }
    if (p.Position != u"0") {
        r.Position = Position_Of(p.Position);
        const int table = Our_Table();
        // Seat 12 lies outside the seats 0 to 9 that Assign accepts, and Leave_Table sets it on a
        // table the player is moved from. A line without a seat word reads as 12, so it does not
        // finish the player.
        if (p.Name == fx_->Screen_Name() && table >= 0 && fx_->Table_My_Seat(table) != 12 &&
            w.Lookup(QStringLiteral("seat")).value_or(QStringLiteral("12")) != u"12")
            Finished = true;
    } else {
        // A "0" takes back a place shown before, so the row is blank again for a player still in
        // the tournament.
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
    // Text that is not a number, or a count of zero or less, leaves the starting chips as they
    // were.
    if (const auto c = Tourn_Number(chips); c && *c > 0) Start_Chips = *c;
    // Table, seat and position are "?" until known; Player_Assign fills in table and seat later on
    // this same entry.
    Player_List.push_back({QStringLiteral("?"), QStringLiteral("?"), chips, name,
                           QStringLiteral("?")});
    player_index_[name].append(int(Player_List.size()) - 1);
    ++Players_Playing;
    // Every entrant has a finishing row, at a Sit&Go too.
    Finish_Rows.push_back({name, std::nullopt});
    const int row = int(Finish_Rows.size()) - 1;
    if (!finish_index_.contains(name.trimmed())) finish_index_.insert(name.trimmed(), row);
    Notify_Insert(TGrid::Finish, row);
    if (Tourn_Type == u"GS") return;
    ++Players_Registered;
    Set(TLabel::lbPlayerRegisteredValue, QString::number(Players_Registered));
    // With 10 places and 7 registered the label waits for 3 more. Once the difference is 0 the
    // label is left alone.
    if (Tourn_Type == u"GM" && Max_Players - Players_Registered > 0)
        Set(TLabel::lbTournStartValue, Waiting_Text(Max_Players - Players_Registered) + u' ' +
                                           fx_->Text(QStringLiteral("tour_grid_players_players")));
}

void TTournament_State::Player_Deregister(const W& w) {
    const QString name = w.At(4);
    --Players_Playing;
    if (const int i = Player_Of(name); i >= 0) {
        Player_List.erase(Player_List.begin() + i);
        // Removing an entry moves all later ones down by one, so the positions held for other
        // names must be worked out again.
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
        // Rebuilt before the grid is told, so a lookup made during the notice already finds the
        // right rows.
        Reindex(Finish_Rows, finish_index_);
        Notify_Remove(TGrid::Finish, row);
    }
    if (Finish_Rows.empty()) Init_Grid_Total_New();
}

void TTournament_State::Chips(const W& w) {
    const int i = Player_Of(w.At(4));
    if (i < 0) return;
    TTourn_Player& p = Player_List[size_t(i)];
    // The entry takes the new count even while the window is hidden; just the work on the grid is
    // skipped then.
    p.Chips = w.At(5);
    if (!fx_->Window_Visible()) return;
    // Only the player's own row of the players grid changes.
    if (p.Table_Id != Focused_Id) return;
    for (int r = 0; r < int(Players_Rows.size()); ++r)
        if (Players_Rows[size_t(r)].Name == p.Name) {
            Players_Rows[size_t(r)].Chips = Cents_Of(p.Chips);
            Notify_Change(TGrid::Players, r);
            return;
        }
}

// Reads plain words where Info_Table reads key=value pairs, but both meet in the same table entry,
// so the lines may come in either order.
void TTournament_State::Table_Open(const W& w) {
    const QString id = w.At(5), server = w.At(6);
    int e = Table_Entry_Of(id);
    if (e >= 0) {
        // Told already by its info table line: the same table, counted once.
        Table_List[size_t(e)].Server_Name = server;
    } else {
        ++Tables_Opened;
        Table_List.push_back({id, Shown_Name(server, id), server});
        e = int(Table_List.size()) - 1;
    }
    if (Tourn_Type == u"GS") {
        Join_Visible = true;
        Texts_Dirty = true;
        return;
    }
    Set(TLabel::lbTablesOpenedValue, QString::number(Tables_Opened));
    if (Tables_Row_Of(id) < 0) {
        // A new table starts with "0" and not a blank, because Player_Assign raises the count just
        // where the text is not blank.
        Tables_Rows.push_back({id, Table_List[size_t(e)].Display_Name, QStringLiteral("0")});
        const int row = int(Tables_Rows.size()) - 1;
        tables_index_.insert(id, row);
        Notify_Insert(TGrid::Tables, row);
    }
    // The newest table takes the focus, and this has to be set before the players grid is
    // refreshed for it.
    Focused_Id = id;
    Refresh_Players_Grid();
}

void TTournament_State::Table_Close(const W& w) {
    --Tables_Opened;
    const QString id = w.At(5);
    if (const int e = Table_Entry_Of(id); e >= 0) {
        // Remembered before the entry is erased: both the seat clearing below and Tourn_Close find
        // the window by this name.
        Last_Table_Name = Table_List[size_t(e)].Server_Name;
        Table_List.erase(Table_List.begin() + e);
    }
    if (Tourn_Type != u"GS") {
        Set(TLabel::lbTablesOpenedValue, QString::number(Tables_Opened));
        if (const int row = Tables_Row_Of(id); row >= 0) {
            Tables_Rows.erase(Tables_Rows.begin() + row);
            // The rows after the closed table have moved up, and Table_Leave and Player_Assign
            // look up their counts through this index.
            Reindex_Tables(Tables_Rows, tables_index_);
            Notify_Remove(TGrid::Tables, row);
        }
        if (Tables_Rows.empty()) Init_Grid_Tables_new();
        // The focused table is gone: the players grid follows the next one.
        if (id == Focused_Id) Refresh_Players_Grid();
    }
    if (const int slot = fx_->Table_Slot_Of(Last_Table_Name); slot >= 0 && !Last_Table_Name.isEmpty())
        fx_->Clear_Table_Seats(slot);
}

void TTournament_State::Table_Leave(const W& w) {
    const QString name = w.At(6);
    if (const int i = Player_Of(name); i >= 0) {
        TTourn_Player& p = Player_List[size_t(i)];
        // Back to the "?" of a player without a seat, so a later Player_Assign to the same table
        // and seat is not taken for a repeat.
        p.Table_Id = p.Seat = QStringLiteral("?");
    }
    for (int r = 0; r < int(Players_Rows.size()); ++r)
        if (Players_Rows[size_t(r)].Name.trimmed() == name) {
            Players_Rows.erase(Players_Rows.begin() + r);
            Notify_Remove(TGrid::Players, r);
            // Stops at the first match: the erase has moved the later rows, and a player leaves
            // one row at a time.
            break;
        }
    if (Players_Rows.empty()) Init_Grid_Players_new();
    Set_Tables_Players(Tables_Row_Of(w.At(5)), -1);
}

void TTournament_State::Player_Assign(const W& w) {
    const QString name = w.At(5), table = w.At(7), seat = w.At(9);
    if (const int i = Player_Of(name); i >= 0) {
        TTourn_Player& p = Player_List[size_t(i)];
        // A repeated line for the same table and seat ends here, so the player is not counted
        // twice at that table.
        if (p.Table_Id == table && p.Seat == seat) return;
        p.Table_Id = table;
        p.Seat = seat;
    }
    if (const int row = Tables_Row_Of(table);
        row >= 0 && !Tables_Rows[size_t(row)].Players.trimmed().isEmpty())
        Set_Tables_Players(row, +1);
    Refresh_Players_Grid();
}

// Seats the player: an open window is set up again and told to leave so that it can rejoin, while
// without one a new window is opened and joined. Lines with an unknown table or a bad seat are
// dropped before anything changes.
void TTournament_State::Assign(const W& w) {
    if (Table_Entry_Of(w.At(5)) < 0) {
        Drop(w, QStringLiteral("a table this tournament does not know"));
        return;
    }
    bool seatOk = false;
    const int seat = w.At(7).toInt(&seatOk);
    // Seats run from 0 to 9, so the 12 used elsewhere for no seat is refused, as is a word that is
    // not a number.
    if (!seatOk || seat < 0 || seat > 9) {
        Drop(w, QStringLiteral("not a seat"));
        return;
    }
    // Done after both checks, so a dropped line leaves the current table name as it was.
    for (const TTourn_Table& t : Table_List)
        if (t.Id == w.At(5)) Table_Name = t.Server_Name;
    TTourn_Table_Setup seated;
    seated.My_Seat = seat;
    seated.Seat_Choice = false;
    seated.State_Cards_On = true;
    seated.State_Initial = true;
    seated.Tourn_Registered = true;
    const int existing = fx_->Table_Slot_Of(Table_Name);
    if (Tourn_Type == u"GS" || existing >= 0) {
        if (existing < 0) {
            // The Sit&Go's table window is gone: there is nothing to seat the player in.
            Drop(w, QStringLiteral("no window for table ") + Table_Name);
            return;
        }
        Table_Index = existing;
        seated.Hide_Join_Buttons = true;
        seated.Tourn_Assigned = true;
        seated.AutoFold_Visible = true;
        if (Tourn_Type != u"GS") seated.Shown_Once = false;
        fx_->Setup_Table(existing, seated);
        // Set before the leave goes out, so it already stands when the server's answer to that
        // command arrives.
        fx_->Set_Rejoin_On_Leave();
        fx_->Send(QStringLiteral("CLIENT ") + QString::number(existing) + QStringLiteral(" leave"));
        return;
    }
    // The limit is tested for a new window alone; a player moved within an open one has returned
    // above.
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

// Handles two kinds of leave: after a move the old window is closed, otherwise a watched table is
// joined again in the same slot.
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
            // The seat and name are taken off before the window closes, so it no longer counts as
            // the player's place at that table.
            gone.My_Seat = 12;
            gone.Table_Name = QString();
            gone.Bind = false;
            fx_->Setup_Table(table, gone);
            fx_->Close_Table(table);
        }
        // The mark serves one leave; kept any longer, the next ordinary leave would close the
        // table instead of rejoining it.
        Moved = false;
        return;
    }
    // Without the watch the leave was final, and without a slot there is no number to put in the
    // JOIN.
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

// Tells both tables of a move: word 7 is the one left and word 9 the one entered. An id that is
// not in the list gives an empty name, and that table gets no message.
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
        // Leave_Table reads this at the next leave and closes the old window instead of joining it
        // again.
        Moved = true;
        fx_->Box(QStringLiteral("Warning"), fx_->Text(QStringLiteral("SYouHaveBeenMovedToAnotherTab")));
    }
}
