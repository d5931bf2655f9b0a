#pragma once
// The open table and tournament windows, the window messages they exchange with the lobby,
// and the state a join hands on to the window it opens.
#include <QString>

// Posted to the lobby by table, tournament and login windows.
constexpr int WM_SHOW_LOBBY = 0x063C;         // WParam 0: restore unless a table shows; 1: focus
constexpr int WM_HIDE_LOBBY = 0x063D;         // minimise the lobby
constexpr int WM_CLOSE_TOURN_LOBBY = 0x063F;  // WParam: the tournament slot being closed
// Handled by table windows.
constexpr int WM_ENABLE = 0x000A;         // swallowed
constexpr int WM_ENABLE_WINDOW = 0x0500;  // enables the window

// The server name of the table being opened; the new window's history is linked under it.
extern QString Joining_TableName;
// The stakes text of the ring row being joined; the table's seat and buy-in commands read it.
extern QString Selected_Stakes;
// Set by a tournament that moved the player; a leave answer then joins the table again.
extern bool Rejoin_On_Leave;
// The player's rank name as last received.
extern QString Rank_Name;
