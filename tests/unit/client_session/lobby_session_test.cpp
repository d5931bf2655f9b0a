// The lobby session without any window: recording effects, and real lines from peers on
// 127.0.0.1 through the connections, the queues and the drains.
#include "client/session/lobby_session.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "client/services/player_identity.h"

namespace {

struct TRecording_Effects : TSession_Lines,
                            TList_Effects,
                            TReconnect_Effects,
                            TLogin_Effects,
                            TEnd_Effects {
    QStringList calls;
    bool logged_in = false;
    bool tables_open = false;
    void Traiter_socket_Lobby(const QString& line) override { calls << "list:" + line; }
    void Traiter_List_Message(const QString& line) override { calls << "game:" + line; }
    void Traiter_List_chat_Message(const QString& line) override { calls << "chat:" + line; }
    void Game_Slice_Done() override {}
    void List_Connected() override { calls << "list connected"; }
    void List_Request_Sent() override { calls << "list request"; }
    void Show_Reconnect_Dialog() override { calls << "reconnect dialog"; }
    void Check_Reconnect_Dialog() override { calls << "check reconnect dialog"; }
    void Close_Goodbye() override { calls << "close goodbye"; }
    void Close_Tables_For_Reconnect() override { calls << "close tables"; }
    void Rejoin_Tables() override { calls << "rejoin tables"; }
    bool Tables_Open() override { return tables_open; }
    bool Tables_Kept() override { return false; }
    void Offer_Login() override { calls << "offer login"; }
    void Offer_Login_After_Loss() override { calls << "offer login after loss"; }
    void Close_Login() override { calls << "close login"; }
    void Login_Sent() override { calls << "login sent"; }
    bool Player_Logged_In() override { return logged_in; }
    void Reset_Lobby_To_Guest() override {
        logged_in = false;
        calls << "guest";
    }
    void Fatal_End_Text(const QString& key) override { calls << "fatal:" + key; }
    void Warning_Text(const QString& key) override { calls << "warning:" + key; }
    bool App_Ending() override { return false; }
};

// A peer server and the line it read from the connection it accepted last.
struct TPeer {
    QTcpServer server;
    QTcpSocket* socket = nullptr;
    int accepted = 0;
    QStringList read;
    TPeer() { EXPECT_TRUE(server.listen(QHostAddress::LocalHost)); }
    bool Accept(int ms = 10000) {
        if (!QTest::qWaitFor([&] { return server.hasPendingConnections(); }, ms)) return false;
        socket = server.nextPendingConnection();
        ++accepted;
        read.clear();
        return true;
    }
    bool Wait_Read(const QString& line, int ms = 10000) {
        return QTest::qWaitFor(
            [&] {
                while (socket && socket->canReadLine())
                    read << QString::fromUtf8(socket->readLine()).chopped(1);
                return read.contains(line);
            },
            ms);
    }
};

class SessionTest : public testing::Test {
protected:
    void SetUp() override {
        UserName = "GUEST";
        session.Create_Connections();
    }
    void Point(TmidClient& client, const TPeer& peer) {
        client.SetHost("127.0.0.1");
        client.SetPort(peer.server.serverPort());
    }
    // Both connections up as after the balancer: the list session's request and the game
    // session's opening lines read by the peers.
    void Start_Both() {
        session.Balancer_Phase = false;
        session.Game_Address_Known = true;
        session.Open_Game_Queues();
        Point(*session.ClientLobby, list);
        Point(*session.ClientGame, game);
        session.ClientLobby->Connect(false);
        ASSERT_TRUE(list.Accept());
        ASSERT_TRUE(list.Wait_Read(session.List_Request));
        session.ClientGame->Connect(false);
        ASSERT_TRUE(game.Accept());
        ASSERT_TRUE(game.Wait_Read("PROMOINFO"));
    }
    TRecording_Effects fx;
    TLobby_Session session{{fx, fx, fx, fx, fx}};
    TPeer list, game;
};

TEST_F(SessionTest, AGameConnectReportOpensWithProtocolPromoinfoAndTheWaitingLogin) {
    Point(*session.ClientGame, game);
    session.Send_Login("LOGIN ann pw VZD 0");  // nothing is up: the line waits, a connect starts
    ASSERT_TRUE(game.Accept());
    ASSERT_TRUE(game.Wait_Read("LOGIN ann pw VZD 0"));
    EXPECT_EQ(game.read.mid(0, 3), (QStringList{"PROTOCOL 4", "PROMOINFO", "LOGIN ann pw VZD 0"}));
    EXPECT_EQ(fx.calls.filter("login sent").size(), 1);
    EXPECT_TRUE(session.Pending_Login.isEmpty());

    // A login clicked right after the connection was dropped waits for that end's report,
    // then gets one new connection of its own.
    session.ClientGame->Disconnect(true);
    session.Send_Login("LOGIN bob pw VZD 0");
    ASSERT_TRUE(game.Accept());
    ASSERT_TRUE(game.Wait_Read("LOGIN bob pw VZD 0"));
    EXPECT_EQ(game.read.mid(0, 3), (QStringList{"PROTOCOL 4", "PROMOINFO", "LOGIN bob pw VZD 0"}));
    EXPECT_FALSE(game.server.hasPendingConnections());
}

TEST_F(SessionTest, ALostGameSessionHandlesItsLastLinesThenDropsToGuestAndOffersTheLogin) {
    ASSERT_NO_FATAL_FAILURE(Start_Both());
    fx.logged_in = true;
    UserName = "ann";
    fx.calls.clear();
    game.socket->write("GR 0 last line\n");
    game.socket->flush();
    game.socket->disconnectFromHost();
    // The game server comes back after the first wait of the back-off.
    ASSERT_TRUE(game.Accept());
    ASSERT_TRUE(game.Wait_Read("PROMOINFO"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.calls.contains("offer login after loss"); }));
    // The chat pass may follow the close's handling; the game pass comes before it.
    EXPECT_EQ(fx.calls.removeAll("chat:GR 0 last line"), 1);
    EXPECT_EQ(fx.calls, (QStringList{"game:GR 0 last line", "guest", "close tables",
                                     "close goodbye", "close login", "offer login after loss"}));
    EXPECT_EQ(UserName, "GUEST");
    EXPECT_FALSE(session.Connection_Lost);
    EXPECT_EQ(list.accepted, 1);  // the list session stayed
}

TEST_F(SessionTest, ReconnectWaitsDoubleUpToTheirLimitAndALongSessionStartsThemAgain) {
    struct Case {
        qint64 lived;  // ms the session lived before the drop; -1: it never connected
        int wait;
    };
    const Case cases[] = {{-1, 500},  {-1, 1000},   {-1, 2000},   {-1, 4000},
                          {-1, 5000}, {2000, 5000}, {10000, 500}, {-1, 1000}};
    // A session that lived the reset's time needs a clock that old.
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return TLobby_Session::Tick_Count() > TLobby_Session::kBackoffResetMs + 1000; },
        3 * TLobby_Session::kBackoffResetMs));
    auto& b = session.Game_Backoff;
    for (const Case& c : cases) {
        b.Session_Start = c.lived < 0 ? 0 : TLobby_Session::Tick_Count() - c.lived;
        EXPECT_EQ(session.Next_Reconnect_Delay(false), c.wait) << "lived " << c.lived;
    }
    // A real connect report marks the session's start, so its drop starts over.
    session.Game_Backoff.Next_Ms = TLobby_Session::kBackoffMaxMs;
    Point(*session.ClientGame, game);
    session.ClientGame->Connect(false);
    ASSERT_TRUE(game.Accept());
    ASSERT_TRUE(game.Wait_Read("PROMOINFO"));
    EXPECT_GT(session.Game_Backoff.Session_Start, 0);
    session.Game_Backoff.Session_Start -= TLobby_Session::kBackoffResetMs;
    EXPECT_EQ(session.Next_Reconnect_Delay(false), TLobby_Session::kBackoffFirstMs);
}

}  // namespace
