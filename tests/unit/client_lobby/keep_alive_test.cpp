// PONG handling: round trip, quality and the echoed time, on a real lobby form offscreen.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTime>
#include <QTimer>
#include <gtest/gtest.h>

#include "client/lobby/lobby_form.h"
#include "client/lobby/reconnect_dialog.h"
#include "client/table/table_form.h"

namespace {

// QApplication keeps referring to argc and argv for as long as it lives, so they stand at
// namespace scope and not inside the setup function.
int argc = 1;
char arg0[] = "test";
char* argv[] = {arg0, nullptr};

class KeepAlive : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One application serves the whole process: a second instance is not allowed, so an
        // existing qApp is reused.
        if (!qApp) new QApplication(argc, argv);
    }
    void SetUp() override {
        lobby = new Tlobby_form1;
        // The global and the member name the same form, and the tests use them interchangeably.
        lobby_form1 = lobby;
        gauge = new QProgressBar(lobby);
        // The bar is tied to the form by its parent and this object name alone, so a changed name
        // would leave the gauge checks below failing.
        gauge->setObjectName("spSkinGaugeSpeed");
    }
    void TearDown() override {
        delete lobby;
        // The gauge dies with its parent; the global is cleared so that it does not dangle into
        // the next test.
        lobby_form1 = nullptr;
    }
    Tlobby_form1* lobby = nullptr;
    QProgressBar* gauge = nullptr;
};

// Quality is 100 * 100 / milliseconds, cut to a whole number: 250 gives 40, 30000 gives 0. One
// millisecond would give 10000 and is held at 100, and zero must answer 100 without a division.
TEST(PingQuality, PercentOfAHundredMillisecondsClampedToAHundred) {
    EXPECT_EQ(TLobby_Session::Ping_Quality_Of(250), 40);
    EXPECT_EQ(TLobby_Session::Ping_Quality_Of(100), 100);
    EXPECT_EQ(TLobby_Session::Ping_Quality_Of(1), 100);
    EXPECT_EQ(TLobby_Session::Ping_Quality_Of(0), 100);
    EXPECT_EQ(TLobby_Session::Ping_Quality_Of(30000), 0);
}

TEST_F(KeepAlive, PongAfterPingShowsRoundTripAndQualityApart) {
    lobby_form1->Session->Ping_State = "PING";
    // The start of the ping is set back 250 ms, which gives a known minimum round trip without
    // sleeping.
    lobby->Session->PingTick = Tlobby_form1::Tick_Count() - 250;
    lobby->Session->Handle_Pong("PONG 10:00:00 ");
    EXPECT_EQ(lobby_form1->Session->Ping_State, "PONG");
    EXPECT_GE(lobby->Session->Ping_RoundTrip_Ms, 250);
    // Time passes between the two clock readings, so the quality is worked out from the measured
    // value: 251 ms would already give 39, not 40.
    EXPECT_EQ(lobby->Session->Ping_Quality,
              TLobby_Session::Ping_Quality_Of(lobby->Session->Ping_RoundTrip_Ms));
    EXPECT_EQ(gauge->value(), lobby->Session->Ping_Quality);
    EXPECT_EQ(gauge->format(), QString::number(lobby->Session->Ping_RoundTrip_Ms) + " ms " +
                                   QString::number(lobby->Session->Ping_Quality) + "%");
}

TEST_F(KeepAlive, PongThatAnswersNoPingIsIgnored) {
    lobby_form1->Session->Ping_State = "PONG";
    // 77 is a marker: with the state already "PONG" no ping is waiting, so the value must survive
    // the call.
    lobby->Session->Ping_RoundTrip_Ms = 77;
    lobby->Session->Handle_Pong("PONG 10:00:00 ");
    EXPECT_EQ(lobby->Session->Ping_RoundTrip_Ms, 77);
}

TEST_F(KeepAlive, EchoedTimeSetsEveryTablesConnectionLabel) {
    auto* table = new TfrmTable;
    auto* label = new QLabel(table);
    // The labels are children of the table known by object name, and the table is reached through
    // the lobby's ListTables.
    label->setObjectName("Label_Quality_connection");
    auto* good = new QLabel(table);
    good->setObjectName("Image_good_connection");
    lobby->ListTables.append(table);

    struct C {
        int secondsAgo;
        const char* key;
        bool goodVisible;
    };
    for (const C& c : {C{0, "sSGoodConnection", true}, C{3, "sSMediumConnection", false},
                       C{9, "sSBadConnection", false}}) {
        // Shown again before each case, so that a hidden picture is the work of this case and not
        // of the one before.
        good->setVisible(true);
        lobby_form1->Session->Ping_State = "PING";
        // The text has whole seconds only, so the age that is measured can be up to a second more
        // than the case asks for.
        lobby->Session->Message_Pong(QTime::currentTime().addSecs(-c.secondsAgo).toString("HH:mm:ss"));
        EXPECT_EQ(label->text(), lobby->GetLangText(c.key)) << c.secondsAgo;
        // The table is never shown, and isVisible() is false for a child of a hidden window;
        // isHidden() tells the picture's own state.
        EXPECT_EQ(!good->isHidden(), c.goodVisible) << c.secondsAgo;
    }
    label->setText("unchanged");
    // A time that cannot be parsed must leave the label as it was, rather than count as a very old
    // or very new answer.
    lobby->Session->Message_Pong("not-a-time");
    EXPECT_EQ(label->text(), "unchanged");
    delete table;
}

}  // namespace

namespace {

// Runs the event loop until the condition holds or five seconds pass. The condition is evaluated
// repeatedly, so it must have no side effects, and ASSERT_TRUE returns from the caller, so it fits
// only functions returning void.
#define QTRY_VERIFY_WITH_TIMEOUT_GTEST(cond)                                      \
    do {                                                                         \
        QElapsedTimer t_;                                                        \
        t_.start();                                                              \
        while (!(cond) && t_.elapsed() < 5000)                                   \
            QApplication::processEvents(QEventLoop::AllEvents, 20);              \
        ASSERT_TRUE(cond);                                                       \
    } while (0)

// A loopback server for one of the lobby's connections.
struct Peer {
    QTcpServer server;
    QList<QTcpSocket*> accepted;
    // Port 0 lets the system pick a free port, which Point then reads back; the two peers of a
    // test therefore cannot collide.
    Peer() { server.listen(QHostAddress::LocalHost, 0); }
    void Point(TmidClient& c) {
        c.SetLineMode(true);
        c.SetHost("127.0.0.1");
        c.SetPort(server.serverPort());
    }
    // Waits, pumping the lobby's events, until n connections were accepted.
    bool Wait_Connections(int n) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            while (server.hasPendingConnections()) accepted << server.nextPendingConnection();
            // The count is a running total: to see one reconnection after a first connection, ask
            // for 2.
            if (accepted.size() >= n) return true;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return false;
    }
    // Every line received on connection i so far (after pumping a little).
    QStringList Lines(int i) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 200) QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Reading consumes the lines, so a later call returns just the newer ones, and a line
        // still without its end stays in the buffer. Connection i must have been accepted by
        // Wait_Connections before.
        QStringList out;
        while (accepted[i]->canReadLine()) out << QString::fromUtf8(accepted[i]->readLine()).trimmed();
        return out;
    }
};

TEST_F(KeepAlive, UnansweredPingOpensTheReconnectDialogAndCyclesTheGameConnection) {
    Peer list, game;
    lobby->Session->Create_Lobby_Timers();
    lobby->Session->ClientLobby = std::make_unique<TmidClient>(lobby->Session, 0);
    lobby->Session->ClientGame = std::make_unique<TmidClient>(lobby->Session, 1);
    list.Point(*lobby->Session->ClientLobby);
    game.Point(*lobby->Session->ClientGame);
    lobby->Session->ClientLobby->Connect(true);
    lobby->Session->ClientGame->Connect(true);
    ASSERT_TRUE(list.Wait_Connections(1));
    ASSERT_TRUE(game.Wait_Connections(1));
    lobby_form1->Session->Connected();
    // The connect report opens the session with "PROTOCOL 4"; only then does the PING go.
    QTRY_VERIFY_WITH_TIMEOUT_GTEST(lobby->Session->Game_Session_Opened());

    // The timer's handler is called directly, so the test does not wait for the interval.
    lobby->Session->Timer_connectionTimer();  // sends the PING
    EXPECT_EQ(lobby_form1->Session->Ping_State, "PING");
    const QStringList sent = game.Lines(0);
    // Lines(0) reads from the start of the connection, so the two opening lines come before the
    // PING.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent.mid(0, 2), (QStringList{"PROTOCOL 4", "PROMOINFO"}));
    EXPECT_TRUE(QRegularExpression("^PING \\d\\d:\\d\\d:\\d\\d$").match(sent.last()).hasMatch())
        << sent.join(" | ").toStdString();
    EXPECT_EQ(TfrmReconnectDialog::Instance(), nullptr);

    // The state is still "PING" at this second tick, and that is what marks the connection as
    // lost.
    lobby->Session->Timer_connectionTimer();  // no PONG came: the connection is lost
    EXPECT_TRUE(lobby_form1->Session->Connection_Is_Lost());
    EXPECT_EQ(lobby_form1->Context().UserName, "GUEST");
    ASSERT_NE(TfrmReconnectDialog::Instance(), nullptr);
    EXPECT_TRUE(game.Wait_Connections(2)) << "the game connection is made again";
    EXPECT_TRUE(lobby->Session->Timer_connection->isActive());

    // The list connection is up, so the dialog's next check closes it.
    QPointer<TfrmReconnectDialog> dialog = TfrmReconnectDialog::Instance();
    dialog->TimerCheckTimer();
    QApplication::processEvents();
    // processEvents() called outside a running event loop does not carry out deferred deletions,
    // so they are sent by hand before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(TfrmReconnectDialog::Instance(), nullptr);
    // Both clients stop while their peers still exist; the peers go at the end of this body,
    // before TearDown deletes the lobby.
    lobby->Session->ClientLobby->Terminate();
    lobby->Session->ClientGame->Terminate();
}

}  // namespace
