// The tournament's lookups: its players, tables and grid rows by name.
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

// Player_List and player_index_ go together, because the index holds positions in the list.
// Table_List has no index, and the grid rows are not touched.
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

// Positions are appended in rising order, so two entries of one name at 2 and 5 give [2, 5] and
// Player_Of answers 2.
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

int TTournament_State::Tables_Row_Of(const QString& id) const {
    return tables_index_.value(id, -1);
}

// Without orBlank only a named row counts. With it the earlier row wins: blank 3 and named 5 give
// 3, blank 3 and named 1 give 1.
int TTournament_State::Finish_Row_Of(const QString& name, bool orBlank) const {
    const int named = finish_index_.value(name.trimmed(), -1);
    if (!orBlank) return named;
    // The index keeps the first row of each name, the blank one's too: no scan per player line.
    const int blank = finish_index_.value(QString(), -1);
    return blank >= 0 && (named < 0 || blank < named) ? blank : named;
}


void TTournament_State::Set_Tables_Players(int row, int delta) {
    if (row < 0 || row >= int(Tables_Rows.size())) return;
    TTables_Row& r = Tables_Rows[size_t(row)];
    // A count that cannot be read starts from 0, and the result stops at 0: "0" with a delta of -1
    // stays "0".
    const qint64 count = Tourn_Number(r.Players).value_or(0) + delta;
    r.Players = QString::number(std::max<qint64>(0, count));
    Notify_Change(TGrid::Tables, row);
}

void TTournament_State::Focus_Table(int row) {
    if (row >= 0 && row < int(Tables_Rows.size())) Focused_Id = Tables_Rows[size_t(row)].Id;
    Refresh_Players_Grid();
}

void TTournament_State::Refresh_Players_Grid() {
    if (Tables_Rows.empty()) return;
    // The focused table may be gone, so the first row takes over.
    if (Tables_Row_Of(Focused_Id) < 0) Focused_Id = Tables_Rows.front().Id;
    // An empty id would match the players whose Table_Id is empty.
    if (Focused_Id.isEmpty()) return;
    Players_Rows.clear();
    for (const TTourn_Player& p : Player_List)
        if (p.Table_Id == Focused_Id) Players_Rows.push_back({p.Name, Cents_Of(p.Chips)});
    Notify_Reset(TGrid::Players);
}
