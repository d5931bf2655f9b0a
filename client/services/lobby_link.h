#pragma once
// What other windows need of the lobby: its game connection, its language texts, the player's
// identity and options, and the client context they are read from. The lobby implements it; a
// test can stand in for it.
#include <QString>

#include "client/services/client_context.h"

class TLobbyLink {
public:
    virtual ~TLobbyLink();
    // A line on the game connection (blank texts send nothing, control characters become
    // blanks).
    virtual void Sending_socket(const QString& line) = 0;
    virtual QString GetLangText(const QString& key) = 0;
    // The player's user name, "GUEST" while not logged in.
    virtual QString Link_UserName() const = 0;
    // The game connection is lost and not yet back.
    virtual bool Link_Connection_Lost() const = 0;
    virtual const TGameOptions& Link_Options() const = 0;
    // The settings, identity and options the start made and handed to the lobby.
    virtual TClient_Context& Context() const = 0;
};

// The lobby that serves the other windows; nullptr before it exists and after it is gone.
TLobbyLink* Lobby_Link();
void Set_Lobby_Link(TLobbyLink* link);
