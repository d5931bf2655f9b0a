// Keep-alive of the game connection, the lists' update timer and the GUID timer.
#include <QTime>
#include <QTimer>
#include <algorithm>

#include "client/services/player_identity.h"
#include "client/session/lobby_session.h"
#include "common/fields.h"

namespace {

// The PING text is the time of day in a fixed 24-hour form, whatever the locale, so the echo
// can always be read back.
const QString kPingTimeFormat = QStringLiteral("HH:mm:ss");

}  // namespace

qint64 TLobby_Session::Ping_Quality_Of(qint64 roundTripMs) {
    return std::clamp<qint64>(qRound64(10000.0 / double(std::max<qint64>(1, roundTripMs))), 0, 100);
}

void TLobby_Session::Create_Lobby_Timers() {
    Timer_connection = new QTimer(this);
    Timer_connection->setObjectName(QStringLiteral("Timer_connection"));
    Timer_connection->setInterval(15000);
    connect(Timer_connection, &QTimer::timeout, this, &TLobby_Session::Timer_connectionTimer);

    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update->setInterval(5000);
    connect(Timer_Update, &QTimer::timeout, this, &TLobby_Session::Timer_UpdateTimer);

    tmrGUID = new QTimer(this);
    tmrGUID->setObjectName(QStringLiteral("tmrGUID"));
    tmrGUID->setInterval(5000);
    tmrGUID->setSingleShot(true);
    connect(tmrGUID, &QTimer::timeout, this, &TLobby_Session::tmrGUIDTimer);
    tmrGUID->start();
}

void TLobby_Session::Timer_UpdateTimer() {
    if (fx_.End.App_Ending()) return;
    if (Connection_Lost) {
        // Both connections come back before the lists are asked for again.
        if (ClientGame && !ClientGame->GetHost().isEmpty()) ClientGame->Connect(true);
        if (ClientLobby) ClientLobby->Connect(true);
        return;
    }
    if (!fx_.List_View.Display.Lobby_Shown()) return;
    Lists.Send_List_Update();
}

void TLobby_Session::Timer_connectionTimer() {
    if (!ClientGame) return;
    if (Ping_State == u"PING") {
        // The last PING went unanswered: the connection is lost.
        Timer_connection->stop();
        Connection_Lost = true;
        ClientGame->Disconnect(false);
        Context().UserName = QStringLiteral("GUEST");
        fx_.Login.Reset_Lobby_To_Guest();
        fx_.Reconnect.Close_Goodbye();
        fx_.Login.Close_Login();
        fx_.Reconnect.Show_Reconnect_Dialog();
        fx_.Reconnect.Close_Tables_For_Reconnect();
        ClientGame->Connect(false);
        Timer_connection->start();
        return;
    }
    if (ClientGame->GetConnected()) {
        // Connected, but its connect report (which opens the session with "PROTOCOL 4") is
        // still on its way: the keep-alive waits for the next tick.
        if (!Game_Protocol_Sent) return;
        PingTick = Tick_Count();
        Sending_socket(QStringLiteral("PING ") + QTime::currentTime().toString(kPingTimeFormat));
        Ping_State = QStringLiteral("PING");
        TList_Selection& selection = fx_.List_View.Selection;
        const QString table = selection.Current_Ring_Name();
        if (!selection.Ring_Controls_Busy() && fx_.List_View.Display.Lobby_Shown() &&
            !table.trimmed().isEmpty()) {
            // The replies are shown for the table asked about.
            Lists.Info_TableName = table;
            Sending_socket(QStringLiteral("INFO poker ") + table);
        }
        return;
    }
    // The session's end is still to be handled: that end reconnects.
    if (Game_End_Unhandled()) return;
    ClientGame->Disconnect(true);
    Context().UserName = QStringLiteral("GUEST");
    fx_.Login.Forget_Login();
    ClientGame->Connect(false);
}

void TLobby_Session::Handle_Pong(const QString& line) {
    // A PONG that answers no PING of ours says nothing about the round trip.
    if (Ping_State != u"PING") return;
    Ping_RoundTrip_Ms = std::max<qint64>(1, Tick_Count() - PingTick);
    Ping_Quality = Ping_Quality_Of(Ping_RoundTrip_Ms);
    fx_.Keep_Alive.Show_Round_Trip(Ping_RoundTrip_Ms, Ping_Quality);
    Message_Pong(::Parse(u' ', line, 2));
}

void TLobby_Session::Message_Pong(const QString& echo) {
    Ping_State = QStringLiteral("PONG");
    if (!fx_.Keep_Alive.Tables_Listed()) return;
    const QTime sent = QTime::fromString(echo.trimmed(), kPingTimeFormat);
    if (!sent.isValid()) return;
    int delay = sent.secsTo(QTime::currentTime());
    if (delay < -12 * 3600) delay += 24 * 3600;  // the PING went out before midnight
    Ping_Delay = std::max(0, delay);
    fx_.Keep_Alive.Show_Connection_Quality(Ping_Delay);
}

void TLobby_Session::tmrGUIDTimer() {
    tmrGUID->stop();
    Guid_Due = true;
    Send_Guid_When_Ready();
}
