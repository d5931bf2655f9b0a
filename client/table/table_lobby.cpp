/*
 * Keeps the one registered lobby pointer and clears it when that lobby dies.
 */
#include "client/table/table_lobby.h"

namespace {
TTable_Lobby* g_lobby = nullptr;
}

TTable_Lobby::~TTable_Lobby() {
    if (g_lobby == this) g_lobby = nullptr;
}

TTable_Lobby* Table_Lobby() {
    return g_lobby;
}

void Set_Table_Lobby(TTable_Lobby* lobby) {
    g_lobby = lobby;
}
