#include "client/start/start.h"

#include <QApplication>
#include <QDir>

#include "client/dialogs/game_options_form.h"
#include "client/lobby/lobby.h"
#include "platform/application.h"
#include "platform/paths.h"

int Lobby_Main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The program folder is the working folder: relative paths of the settings mean it.
    QDir::setCurrent(platform::ProgramFolder());
    frmLogs = new TfrmLogs;
    lobby_form1 = new Tlobby_form1;
    lobby_form1->FormCreate();
    game_options = new Tgame_options;
    // A start that must end (no settings, update hand-over) ends before the message loop.
    if (platform::TerminateRequested()) return platform::TerminateExitCode();
    lobby_form1->show();
    return app.exec();
}
