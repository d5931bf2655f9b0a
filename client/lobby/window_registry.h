#pragma once
// The open table and tournament windows, the window messages they exchange with the lobby,
// and the state a join hands on to the window it opens.
#include <QString>

#include "client/services/lobby_messages.h"

// The server name of the table being opened; the new window's history is linked under it.
extern QString Joining_TableName;
// The stakes text of the ring row being joined; the table's seat and buy-in commands read it.
extern QString Selected_Stakes;
// Set by a tournament that moved the player; a leave answer then joins the table again.
extern bool Rejoin_On_Leave;
// The player's rank name as last received.
extern QString Rank_Name;
