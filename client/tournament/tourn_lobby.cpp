#include "client/tournament/tourn_lobby.h"

#include <QDebug>

namespace {
TTourn_Lobby* g_lobby = nullptr;
}

TTourn_Lobby::~TTourn_Lobby() {
    if (g_lobby == this) g_lobby = nullptr;
}

TTourn_Lobby* Tourn_Lobby() {
    return g_lobby;
}

void Set_Tourn_Lobby(TTourn_Lobby* lobby) {
    g_lobby = lobby;
}

void TTourn_Lobby::Share_Tournament(QWidget*, const QString&, const QString&, const QString& url,
                                    const QString&, const QString&) {
    qInfo().noquote() << "tournament share: no share popup here for" << url;
}
