// The keep-alive's display (the lobby's gauge, the tables' connection texts) and the reconnect
// dialog's quit. The timers and their handlers are the session's.
#include <QProgressBar>
#include <QThread>
#include <QTimer>

#include "client/lobby/lobby_form.h"
#include "client/table/table_form.h"
#include "platform/application.h"

// Finds the gauge by object name and does nothing when the form has none. A round trip of 85 ms
// with quality 97 reads "85 ms 97%"; the bar takes the quality as its position and ignores a value
// outside 0 to 100.
void Tlobby_form1::Show_Round_Trip(qint64 ms, qint64 quality) {
    if (auto* gauge = findChild<QProgressBar*>(QStringLiteral("spSkinGaugeSpeed"))) {
        gauge->setRange(0, 100);
        gauge->setValue(int(quality));
        gauge->setFormat(QString::number(ms) + QStringLiteral(" ms ") + QString::number(quality) +
                         u'%');
    }
}

void Tlobby_form1::Quit_Application() {
    // Reconnecting is stopped before either connection is closed.
    Session->Stop_Reconnecting();
    if (Session->ClientLobby) Session->ClientLobby->Disconnect(false);
    if (Session->ClientGame) Session->ClientGame->Disconnect(false);
    Context().UserName = QStringLiteral("GUEST");
    // Holds this thread for 30 ms between the disconnects and the terminates, so its event loop
    // handles nothing meanwhile.
    QThread::msleep(30);
    if (Session->ClientLobby) Session->ClientLobby->Terminate();
    if (Session->ClientGame) Session->ClientGame->Terminate();
    Context().App_Closing = true;
    hide();
    platform::RequestTerminate(0);
}

void Tlobby_form1::Show_Connection_Quality(int delaySeconds) {
    // 0 or 1 second picks the good text, 2 to 5 the medium one, 6 and more the bad one.
    const QString text = GetLangText(delaySeconds > 5    ? QStringLiteral("sSBadConnection")
                                     : delaySeconds >= 2 ? QStringLiteral("sSMediumConnection")
                                                         : QStringLiteral("sSGoodConnection"));
    for (const auto& table : ListTables)
        if (table) table->Show_Connection_Quality(delaySeconds, text);
}
