/*
 * Holds a non-owning pointer to the current lobby, cleared when that same lobby is destroyed.
 */
#include "client/tournament/tourn_lobby.h"

namespace {
TTourn_Lobby* g_lobby = nullptr;
}

TTourn_Lobby::~TTourn_Lobby() {
    if (g_lobby == this) g_lobby = nullptr;
}

void TTourn_Lobby::Show_Share(QWidget*, const TTourn_Share&) {}

TTourn_Lobby* Tourn_Lobby() {
    return g_lobby;
}

void Set_Tourn_Lobby(TTourn_Lobby* lobby) {
    g_lobby = lobby;
}
