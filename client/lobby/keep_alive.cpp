// Keep-alive of the game connection, the GUID timer and the connection-quality display.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <algorithm>

#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/login_form.h"
#include "client/lobby/message_bye_form.h"
#include "client/lobby/reconnect_dialog.h"
#include "client/services/local_files.h"
#include "client/table/table_form.h"
#include "common/fields.h"
#include "platform/application.h"

namespace {

// The PING text is the time of day in a fixed 24-hour form, whatever the locale, so the echo
// can always be read back.
const QString kPingTimeFormat = QStringLiteral("HH:mm:ss");

}  // namespace

qint64 Tlobby_form1::Ping_Quality_Of(qint64 roundTripMs) {
    return std::clamp<qint64>(qRound64(10000.0 / double(std::max<qint64>(1, roundTripMs))), 0, 100);
}

void Tlobby_form1::Create_Lobby_Timers() {
    Timer_connection = new QTimer(this);
    Timer_connection->setObjectName(QStringLiteral("Timer_connection"));
    Timer_connection->setInterval(15000);
    connect(Timer_connection, &QTimer::timeout, this, &Tlobby_form1::Timer_connectionTimer);

    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update->setInterval(5000);
    connect(Timer_Update, &QTimer::timeout, this, &Tlobby_form1::Timer_UpdateTimer);

    tmrGUID = new QTimer(this);
    tmrGUID->setObjectName(QStringLiteral("tmrGUID"));
    tmrGUID->setInterval(5000);
    tmrGUID->setSingleShot(true);
    connect(tmrGUID, &QTimer::timeout, this, &Tlobby_form1::tmrGUIDTimer);
    tmrGUID->start();
}

QString Tlobby_form1::Ring_Selected_TableName() const {
    return lists::Current_Ring_Name(const_cast<Tlobby_form1*>(this));
}

void Tlobby_form1::Timer_UpdateTimer() {
    if (App_Closing) return;
    if (Session->Connection_Lost) {
        // Both connections come back before the lists are asked for again.
        if (Session->ClientGame && !Session->ClientGame->GetHost().isEmpty())
            Session->ClientGame->Connect(true);
        if (Session->ClientLobby) Session->ClientLobby->Connect(true);
        return;
    }
    if (!isVisible()) return;
    Send_List_Update();
}

void Tlobby_form1::Timer_connectionTimer() {
    if (!Session->ClientGame) return;
    if (Session->Ping_State == u"PING") {
        // The last PING went unanswered: the connection is lost.
        Timer_connection->stop();
        Session->Connection_Lost = true;
        Session->ClientGame->Disconnect(false);
        UserName = QStringLiteral("GUEST");
        Reset_Lobby_To_Guest();
        if (Message_Bye_form && Message_Bye_form->isVisible()) Message_Bye_form->close();
        if (login && login->isVisible()) login->close();
        if (!TfrmReconnectDialog::Instance()) new TfrmReconnectDialog(this);
        Close_TablesForReconnect();
        Free_Notes_Forms();
        Session->ClientGame->Connect(false);
        Timer_connection->start();
        return;
    }
    if (Session->ClientGame->GetConnected()) {
        // Connected, but its connect report (which opens the session with "PROTOCOL 4") is
        // still on its way: the keep-alive waits for the next tick.
        if (!Session->Game_Protocol_Sent) return;
        Session->PingTick = Tick_Count();
        Sending_socket(QStringLiteral("PING ") + QTime::currentTime().toString(kPingTimeFormat));
        Session->Ping_State = QStringLiteral("PING");
        const QString table = Ring_Selected_TableName();
        if (!Ring_Controls_Disabled && isVisible() && !table.trimmed().isEmpty()) {
            // The replies are shown for the table asked about.
            Info_TableName = table;
            Sending_socket(QStringLiteral("INFO poker ") + table);
        }
        return;
    }
    // The session's end is still to be handled: that end reconnects.
    if (Session->Game_End_Unhandled()) return;
    Session->ClientGame->Disconnect(true);
    UserName = QStringLiteral("GUEST");
    Logged_In = false;
    Session->ClientGame->Connect(false);
}

void Tlobby_form1::Handle_Pong(const QString& line) {
    // A PONG that answers no PING of ours says nothing about the round trip.
    if (Session->Ping_State != u"PING") return;
    Ping_RoundTrip_Ms = std::max<qint64>(1, Tick_Count() - Session->PingTick);
    Ping_Quality = Ping_Quality_Of(Ping_RoundTrip_Ms);
    if (auto* gauge = findChild<QProgressBar*>(QStringLiteral("spSkinGaugeSpeed"))) {
        gauge->setRange(0, 100);
        gauge->setValue(int(Ping_Quality));
        gauge->setFormat(QString::number(Ping_RoundTrip_Ms) + QStringLiteral(" ms ") +
                         QString::number(Ping_Quality) + u'%');
    }
    Message_Pong(::Parse(u' ', line, 2));
}

void Tlobby_form1::Message_Pong(const QString& echo) {
    Session->Ping_State = QStringLiteral("PONG");
    if (ListTables.isEmpty()) return;
    const QTime sent = QTime::fromString(echo.trimmed(), kPingTimeFormat);
    if (!sent.isValid()) return;
    int delay = sent.secsTo(QTime::currentTime());
    if (delay < -12 * 3600) delay += 24 * 3600;  // the PING went out before midnight
    Ping_Delay = std::max(0, delay);
    Show_Connection_Quality(Ping_Delay);
}

void Tlobby_form1::tmrGUIDTimer() {
    tmrGUID->stop();
    Session->Guid_Due = true;
    Session->Send_Guid_When_Ready();
}

void Tlobby_form1::Quit_Application() {
    if (Timer_connection) Timer_connection->stop();
    Session->Reconnect_List = Session->Reconnect_Game = false;
    if (Session->ClientLobby) Session->ClientLobby->Disconnect(false);
    if (Session->ClientGame) Session->ClientGame->Disconnect(false);
    UserName = QStringLiteral("GUEST");
    QThread::msleep(30);
    if (Session->ClientLobby) Session->ClientLobby->Terminate();
    if (Session->ClientGame) Session->ClientGame->Terminate();
    App_Closing = true;
    hide();
    platform::RequestTerminate(0);
}

void Tlobby_form1::Show_Connection_Quality(int delaySeconds) {
    const QString text = GetLangText(delaySeconds > 5    ? QStringLiteral("sSBadConnection")
                                     : delaySeconds >= 2 ? QStringLiteral("sSMediumConnection")
                                                         : QStringLiteral("sSGoodConnection"));
    for (const auto& table : ListTables)
        if (table) table->Show_Connection_Quality(delaySeconds, text);
}
