// Arbitrary game-connection lines through the drain, the dispatch and the chat dispatch of a
// logged-in lobby with open table and tournament windows (offscreen).
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstddef>
#include <cstdint>

#include "client/dialogs/company_info_form.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/lobby/logs_form.h"
#include "client/lobby/money.h"
#include "client/table/table_form.h"
#include "client/tournament/tournament_form.h"
#include "platform/paths.h"

// The system's font library keeps allocations it never frees once the first widget shows text.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

void Set_Up() {
    static int argc = 1;
    static char name[] = "fuzz_game_dispatch";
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
    frmCompanyInfo = new TfrmCompanyInfo;
    new QListWidget(frmCompanyInfo);
    frmCompanyInfo->findChild<QListWidget*>()->setObjectName("spSkinListBoxMembers");
    lobby_form1->After_server_balance();
    for (int slot = 0; slot < 3; ++slot) {
        auto* table = new TfrmTable;
        table->Table_Index = QString::number(slot);
        table->Table_Name = "table" + table->Table_Index;
        lobby_form1->ListTables.append(table);
        auto* tourn = new TfrmTournament;
        tourn->Tourn_Index = table->Table_Index;
        tourn->Tourn_Id = "T" + table->Table_Index;
        lobby_form1->ListTournaments.append(tourn);
    }
    // A modal dialog opened by a line (the login dialog) closes at once.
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
    // A logged-in player, every window back in its slot.
    App_Closing = false;
    UserName = ScreenName = Login_UserName = QStringLiteral("fuzzer");
    lobby_form1->Just_Accepted = false;
    for (int slot = 0; slot < 3; ++slot)
        if (slot < lobby_form1->ListTables.size() && !lobby_form1->ListTables[slot])
            lobby_form1->ListTables[slot] = new TfrmTable;

    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& line : text.split(u'\n')) {
        if (line.isEmpty()) continue;
        Game_Queue->append(line);
        Chat_Queue->append(line);
    }
    lobby_form1->Launch_Traiter_socket();
    if (!Game_Queue->isEmpty() || !Chat_Queue->isEmpty()) __builtin_trap();
    return 0;
}
