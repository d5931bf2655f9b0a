#include "client/start/start.h"

#include <QApplication>

#include "client/lobby/lobby.h"

int Lobby_Main(int argc, char** argv) {
    QApplication app(argc, argv);
    lobby_form1 = new Tlobby_form1;
    lobby_form1->show();
    return app.exec();
}
