// Arbitrary list-connection lines through the drain and the list protocol of a lobby whose
// window and lists exist (offscreen): no crash, no hang, no line left in the queue.
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstddef>
#include <cstdint>

#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/lobby/logs_form.h"
#include "platform/paths.h"

// The system's font library keeps allocations it never frees once the first widget shows text.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

void Set_Up() {
    static int argc = 1;
    static char name[] = "fuzz_list_connection";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZENTAK_SCRIPTED_ANSWERS", "ok");  // message dialogs never wait
    new QApplication(argc, argv);
    static QTemporaryDir folder;
    QDir().mkpath(folder.path() + "/files");
    platform::SetProgramFolder(folder.path() + '/');
    QDir::setCurrent(folder.path());
    frmLogs = new TfrmLogs;
    frmLogs->MemoLog->setMaximumBlockCount(64);
    lobby_form1 = new Tlobby_form1;
    login = new Tlogin;
    lobby_form1->Create_Lobby_Layout();
    lobby_form1->After_server_balance();
    Balancer_Phase = false;
    // A dialog opened by a line closes at once.
    auto* closer = new QTimer(qApp);
    QObject::connect(closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    closer->start(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (Set_Up(), true);
    (void)ready;
    App_Closing = false;
    Balancer_Phase = false;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& line : text.split(u'\n'))
        if (!line.isEmpty()) List_Queue.append(line);
    lobby_form1->Launch_Traiter_socket_Lobby();
    if (!List_Queue.isEmpty()) __builtin_trap();
    return 0;
}
