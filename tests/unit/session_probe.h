#pragma once
// Session states that a test sets where no line of its own has brought them about.
#include "client/session/lobby_session.h"

struct TSession_Probe {
    static void Set_Connection_Lost(TLobby_Session& s, bool lost) { s.Connection_Lost = lost; }
    static void Set_List_Never_Connected(TLobby_Session& s, bool never) {
        s.List_Never_Connected = never;
    }
    static void Set_Game_Address_Known(TLobby_Session& s, bool known) {
        s.Game_Address_Known = known;
    }
};
