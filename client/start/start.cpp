#include "client/start/start.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>
#include <clocale>
#include <csignal>

#include "client/dialogs/dialogs.h"
#include "client/lobby/lobby.h"
#include "client/services/game_options_record.h"
#include "client/services/sound_service.h"
#include "client/start/url_cache_clear.h"
#include "client/table/table.h"
#include "client/tournament/tournament.h"
#include "platform/application.h"
#include "platform/instance_guard.h"
#include "platform/log_output.h"
#include "platform/paths.h"

namespace {

// A termination signal (log-out, shutdown, kill) closes the lobby the orderly way, as a close
// of its window would, so the server hears the goodbye.
int signalPipe[2] = {-1, -1};

void On_Signal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

void Watch_Signals(QObject* parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &c, 1);
        if (lobby_form1 && lobby_form1->isVisible()) {
            lobby_form1->Stop_Signalled = true;
            lobby_form1->close();
        } else
            platform::RequestTerminate(platform::TerminateExitCode());
    });
    struct sigaction sa = {};
    sa.sa_handler = On_Signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

template <typename T>
void Create(T*& instance) {
    instance = new T;
}

// A dialog of the lobby: owned by it, so the window manager keeps it above the lobby.
template <typename T>
void Create_Owned(T*& instance) {
    instance = new T(lobby_form1);
}

template <typename T>
void Destroy(T*& instance) {
    delete instance;
    instance = nullptr;
}

}  // namespace

int Lobby_Main(int argc, char** argv) {
    // Server text reaches the log output through stand-ins: never as terminal controls.
    platform::Install_Clean_Log_Output();
    // The embedded browser engine shares the application's graphics contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Numbers travel with "." whatever the player's locale.
    std::setlocale(LC_NUMERIC, "C");
    app.setApplicationName(QStringLiteral("Zentak"));
    app.setQuitOnLastWindowClosed(false);

    // The program folder is the working folder, so relative and program-folder paths agree.
    QDir::setCurrent(platform::ProgramFolder());

    // One lobby per program folder: a second start brings the first to the front.
    platform::InstanceGuard guard(QStringLiteral("Lobby"), platform::ProgramFolder());
    if (!guard.Acquire()) return 1;
    QObject::connect(&guard, &platform::InstanceGuard::raiseRequested, [] {
        if (!lobby_form1) return;
        lobby_form1->show();
        lobby_form1->Restore_Lobby(true);
    });

    Clear_Start_Caches();
    Watch_Signals(&app);

    // The settings, identity and options of this run: the lobby, its session and every window
    // read them from here.
    TClient_Context context;

    // The one player of the table sounds; option slot 1 is read at every sound.
    TSound_Service sounds([&context] { return context.GameOptions[0] == u"on"; }, Log_Note,
                          Make_Media_Sink());
    Set_Sound_Service(&sounds);

    // The data module and the forms, in their fixed order; frmLogs is the main form and is
    // never shown.
    Create(DataModule1);
    Create(frmLogs);
    Create(frmTour);
    lobby_form1 = new Tlobby_form1(context);
    lobby_form1->FormCreate();
    frmTour->setParent(lobby_form1, frmTour->windowFlags());
    Create_Owned(frmReferAFriend);
    Create_Owned(login);
    Create_Owned(sign_up);
    Create_Owned(game_options);
    Create(Message_Bye_form);
    Create(Message_form);
    Create(Message_Prize_form);
    Create(fHistory);
    Create_Owned(Form_Loading);
    Create(frmWindowHistory);
    Create(frmTournament);
    Create_Owned(frmAbout);
    Create_Owned(frmCompanyInfo);
    Create_Owned(frmVorlakEquipment);
    Create_Owned(frmWebBrowserF2);
    Create(frmShareOnSocialNetworks);
    Create_Owned(frmReferAFriendData);

    lobby_form1->Restore_Lobby(true);

    // A termination asked for during the start (no settings, update hand-over, servers down)
    // ends the loop at once.
    const int code = platform::TerminateRequested() ? platform::TerminateExitCode() : app.exec();

    // Forms go in reverse creation order; the lobby releases its threads.
    Destroy(frmReferAFriendData);
    Destroy(frmShareOnSocialNetworks);
    Destroy(frmWebBrowserF2);
    Destroy(frmVorlakEquipment);
    Destroy(frmCompanyInfo);
    Destroy(frmAbout);
    Destroy(frmTournament);
    Destroy(frmWindowHistory);
    Destroy(Form_Loading);
    Destroy(fHistory);
    Destroy(Message_Prize_form);
    Destroy(Message_form);
    Destroy(Message_Bye_form);
    Destroy(game_options);
    Destroy(sign_up);
    Destroy(login);
    Destroy(frmReferAFriend);
    frmTour->setParent(nullptr, frmTour->windowFlags());  // it outlives the lobby
    Destroy(lobby_form1);
    Destroy(frmTour);
    Destroy(frmLogs);
    Destroy(DataModule1);
    return code;
}
