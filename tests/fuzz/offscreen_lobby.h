#pragma once
// The lobby a fuzz target feeds: an offscreen application, a program folder of its own, the
// message log, the lobby form and the login dialog; dialogs answer at once. Include it in one
// source file per fuzz target.
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/services/logs_form.h"
#include "carried_state.h"
#include "client/table/history_form.h"
#include "client/table/msg_table.h"
#include "platform/paths.h"

// The system's font library keeps allocations it never frees once the first widget shows text.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

inline void Set_Up_Offscreen_Lobby(const char* program) {
    static int argc = 1;
    static QByteArray name(program);
    static char* argv[] = {name.data(), nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZENTAK_SCRIPTED_ANSWERS", "ok");  // message dialogs never wait
    new QApplication(argc, argv);
    static QTemporaryDir folder;
    QDir().mkpath(folder.path() + "/files");
    platform::SetProgramFolder(folder.path() + '/');
    QDir::setCurrent(folder.path());
    frmLogs = new TfrmLogs;
    frmLogs->Lines->Set_Capacity(64);
    lobby_form1 = new Tlobby_form1;
    login = new Tlogin;
    // A modal dialog opened by a line (the login dialog) closes at once. A table's refusal box
    // waits for no answer and stays open, unread, as it does for a player: later refusals reuse
    // it instead of building a box per input.
    auto* closer = new QTimer(qApp);
    QObject::connect(closer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !qobject_cast<TfrmMsgTable*>(modal)) modal->close();
    });
    closer->start(0);
}

// What an input leaves for the event loop (queued calls, repaints, boxes closed and waiting to
// be deleted, the closer above) is delivered before the next input, as the program's own loop
// does between two reads. Without it the leftovers of every input pile up: each box shown or
// hidden later walks all the windows never deleted, and the run slows down input by input.
inline void Settle_Between_Inputs() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The hand-history windows keep every hand row of a session (as their files do); between
// inputs a target empties them now and then, so its state stays bounded however long it runs.
inline void Bound_Histories() {
    static int inputs = 0;
    if (++inputs % 256 != 0) return;
    for (const auto& history : lobby_form1->ListHistories)
        if (history) history->Set_History_Set({});
}
