/*
 * Holds one unowned lobby pointer, which the registered link's own destructor clears.
 */
#include "client/services/lobby_link.h"

namespace {
TLobbyLink* g_link = nullptr;
}

TLobbyLink::~TLobbyLink() {
    if (g_link == this) g_link = nullptr;
}

TLobbyLink* Lobby_Link() {
    return g_link;
}

void Set_Lobby_Link(TLobbyLink* link) {
    g_link = link;
}
