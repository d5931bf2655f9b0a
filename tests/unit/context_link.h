#pragma once
// A lobby link that only holds a client context: for windows and services tested without a
// lobby, which read their settings through the link.
#include "client/services/lobby_link.h"

struct TContext_Link : TLobbyLink {
    TContext_Link() { Set_Lobby_Link(this); }
    ~TContext_Link() override { Set_Lobby_Link(nullptr); }
    mutable TClient_Context context;
    void Sending_socket(const QString&) override {}
    QString GetLangText(const QString& key) override { return key; }
    QString Link_UserName() const override { return context.UserName; }
    bool Link_Connection_Lost() const override { return false; }
    const TGameOptions& Link_Options() const override { return context.GameOptions; }
    TClient_Context& Context() const override { return context; }
};
