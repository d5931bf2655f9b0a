/*
 * Keeps one non-owning lobby pointer for the dialogs, cleared when that lobby is destroyed.
 */
#include "client/dialogs/dialogs_lobby.h"

namespace {
TDialogs_Lobby* g_lobby = nullptr;
}

TDialogs_Lobby::~TDialogs_Lobby() {
    if (g_lobby == this) g_lobby = nullptr;
}

TDialogs_Lobby* Dialogs_Lobby() {
    return g_lobby;
}

void Set_Dialogs_Lobby(TDialogs_Lobby* lobby) {
    g_lobby = lobby;
}
