// The lobby session without any window: recording effects, and real lines from peers on
// 127.0.0.1 through the connections, the queues and the drains.
#include "client/session/lobby_session.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "client/services/player_identity.h"
#include "tests/unit/client_session/dispatch_recorder.h"
#include "tests/unit/session_probe.h"

namespace {

struct TRecording_Effects : TSession_Lines,
                            TList_Effects,
                            TReconnect_Effects,
                            TLogin_Effects,
                            TEnd_Effects,
                            TList_Link,
                            TList_Records,
                            TList_Selection,
                            TList_Display,
                            TKeep_Alive_Effects,
                            TBalance_Effects {
    QStringList calls;
    QStringList log;
    bool logged_in = false;
    bool tables_open = false;
    TLobby_Session* session = nullptr;
    void Traiter_List_Message(const QString& line) override { calls << "game:" + line; }
    void Traiter_List_chat_Message(const QString& line) override { calls << "chat:" + line; }
    void Game_Slice_Done() override {}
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
    void Forget_Login() override { logged_in = false; }
    void Reset_Lobby_To_Guest() override {
        logged_in = false;
        calls << "guest";
    }
    void Fatal_End_Text(const QString& key) override { calls << "fatal:" + key; }
    void Warning_Text(const QString& key) override { calls << "warning:" + key; }
    bool App_Ending() override { return false; }

    // The list protocol's requests are recorded and go out on the session's connections.
    bool List_Connected() override {
        return session->ClientLobby && session->ClientLobby->GetConnected();
    }
    void Send_List(const QString& line) override {
        calls << "send list:" + line;
        session->Sending_list_socket(line);
    }
    void Send_Game(const QString& line) override {
        calls << "send game:" + line;
        session->Sending_socket(line);
    }
    void Log_Line(const QString& arrow, const QString& text) override { log << arrow + text; }
    void Log_Text(const QString& text) override { log << text; }
    void Ensure_Data() override {}
    void Ring_Record(const QString& line) override { calls << "ring:" + line; }
    std::optional<bool> Tourn_Record(const QString& line) override {
        calls << "tourn:" + line;
        return true;
    }
    void End_Bursts() override { calls << "end bursts"; }
    void Set_Group_Lock(const QString& code, const QString& state) override {
        calls << "lock " + code + " " + state;
    }
    void Keep_Selection() override { calls << "keep selection"; }
    QString Selected_Table() override { return "Aurora"; }
    QString Selected_Tourn() override { return "41"; }
    QString Current_Ring_Name() override { return "Aurora"; }
    bool Locate_Ring(const QString& name) override { return name == "Aurora"; }
    bool Locate_Tourn(const QString&) override { return false; }
    void Focus_First_Ring() override { calls << "first ring"; }
    QString Focus_First_Tourn() override { return "42"; }
    bool Ring_View_Shown() override { return true; }
    bool Ring_Controls_Busy() override { return false; }
    bool Lobby_Shown() override { return true; }
    void Show_Clock() override { calls << "clock"; }
    void First_List_Shown() override { calls << "first list"; }
    void Check_Empty_List() override { calls << "empty check"; }
    void Show_Grid() override { calls << "grid"; }
    void Show_Round_Trip(qint64, qint64) override {}
    bool Tables_Listed() override { return false; }
    void Show_Connection_Quality(int) override {}
    void Before_Game_Queues() override { calls << "before game queues"; }
    void After_Game_Queues() override { calls << "after game queues"; }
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
    bool Wait_Read(const QString& line, int ms = 10000) { return Wait_Count(line, 1, ms); }
    bool Wait_Count(const QString& line, int count, int ms = 10000) {
        return QTest::qWaitFor(
            [&] {
                while (socket && socket->canReadLine())
                    read << QString::fromUtf8(socket->readLine()).chopped(1);
                return read.count(line) >= count;
            },
            ms);
    }
    void Write(const QByteArray& text) {
        socket->write(text);
        socket->flush();
    }
};

class SessionTest : public testing::Test {
protected:
    void SetUp() override {
        ctx.UserName = "GUEST";
        fx.session = &session;
        session.Create_Connections();
    }
    void Point(TmidClient& client, const TPeer& peer) {
        client.SetHost("127.0.0.1");
        client.SetPort(peer.server.serverPort());
    }
    // Both connections up as after the balancer: the list session's request and the game
    // session's opening lines read by the peers.
    void Start_Both() {
        session.End_Balancer_Phase();
        TSession_Probe::Set_Game_Address_Known(session, true);
        session.Open_Game_Queues();
        Point(*session.ClientLobby, list);
        Point(*session.ClientGame, game);
        session.ClientLobby->Connect(false);
        ASSERT_TRUE(list.Accept());
        ASSERT_TRUE(list.Wait_Read(session.List_Request_Line()));
        session.ClientGame->Connect(false);
        ASSERT_TRUE(game.Accept());
        ASSERT_TRUE(game.Wait_Read("PROMOINFO"));
    }
    TRecording_Effects fx;
    TRecorder dispatchFx;  // the drains hand their lines to fx: the dispatch is not reached
    TClient_Context ctx;
    TLobby_Session session{{fx, fx, fx, fx, fx, {fx, fx, fx, fx}, fx, fx, dispatchFx.Effects()},
                           ctx};
    TPeer list, game;
};

TEST_F(SessionTest, AGameConnectReportOpensWithProtocolPromoinfoAndTheWaitingLogin) {
    Point(*session.ClientGame, game);
    session.Send_Login("LOGIN ann pw VZD 0");  // nothing is up: the line waits, a connect starts
    ASSERT_TRUE(game.Accept());
    ASSERT_TRUE(game.Wait_Read("LOGIN ann pw VZD 0"));
    EXPECT_EQ(game.read.mid(0, 3), (QStringList{"PROTOCOL 4", "PROMOINFO", "LOGIN ann pw VZD 0"}));
    EXPECT_EQ(fx.calls.filter("login sent").size(), 1);
    EXPECT_TRUE(!session.Login_Waiting());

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
    // A second session in the process keeps its own player.
    TRecording_Effects otherFx;
    TClient_Context other;
    other.UserName = "bob";
    TLobby_Session second{{otherFx, otherFx, otherFx, otherFx, otherFx,
                           {otherFx, otherFx, otherFx, otherFx}, otherFx, otherFx,
                           dispatchFx.Effects()},
                          other};
    ASSERT_NO_FATAL_FAILURE(Start_Both());
    fx.logged_in = true;
    ctx.UserName = "ann";
    fx.calls.clear();
    game.socket->write("GR 0 last line\nCHAT 0 a: last chat\n");
    game.socket->flush();
    game.socket->disconnectFromHost();
    // The game server comes back after the first wait of the back-off.
    ASSERT_TRUE(game.Accept());
    ASSERT_TRUE(game.Wait_Read("PROMOINFO"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.calls.contains("offer login after loss"); }));
    // The chat pass, which has only the line that can be chat, may follow the close's handling;
    // the game pass comes before it.
    EXPECT_EQ(fx.calls.removeAll("chat:CHAT 0 a: last chat"), 1);
    EXPECT_EQ(fx.calls, (QStringList{"game:GR 0 last line", "game:CHAT 0 a: last chat", "guest",
                                     "close tables", "close goodbye", "close login",
                                     "offer login after loss"}));
    EXPECT_EQ(ctx.UserName, "GUEST");
    EXPECT_EQ(other.UserName, "bob");
    EXPECT_EQ(second.Context().UserName, "bob");
    EXPECT_FALSE(session.Connection_Is_Lost());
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

// The list server's first burst, TOTAL to #END, through the list connection's queue: the
// records reach the recorded lists, the selection is kept or moved, the deferred request and
// the first tournament's request go out, and the first list starts the keep-alive's timers.
TEST_F(SessionTest, AFirstBurstFillsTheListsMovesTheSelectionAndStartsTheTimers) {
    session.Create_Lobby_Timers();
    ASSERT_NO_FATAL_FAILURE(Start_Both());
    ctx.UserName = "ann";
    session.Lists.Rest_Request = "REQRESTGAMES poker VZD 42 ann";
    fx.calls.clear();
    const QString ring = "CHANNEL POKER|FUN|Aurora|1/2|Omaha|3|7|100|0|all";
    const QString tourn = "CHANNEL T_POKER|FUN|77|0 0|WSx|1|10|0|1|all|39";
    list.Write(("TOTAL 2\n" + ring + "\n" + tourn + "\nTS 1700000001\nWHAT is this\n#END\n")
                   .toUtf8());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.calls.contains("grid"); }));
    EXPECT_EQ(fx.calls, (QStringList{"keep selection", "ring:" + ring, "tourn:" + tourn, "clock",
                                     "end bursts", "send game:REQRESTGAMES poker VZD 42 ann",
                                     "send game:TOURNINFO 42", "first list", "empty check",
                                     "grid"}));
    EXPECT_TRUE(fx.log.contains(" !! list line not understood, dropped"));
    EXPECT_TRUE(fx.log.contains("--------->Located, Goto Aurora"));
    EXPECT_EQ(session.Lists.TS_Poker, "1700000001");
    EXPECT_TRUE(session.Lists.Selection_Moved);
    EXPECT_FALSE(session.Lists.First_List);
    EXPECT_TRUE(session.Timer_Update->isActive());
    EXPECT_TRUE(session.Timer_connection->isActive());
    ASSERT_TRUE(game.Wait_Read("TOURNINFO 42"));
    EXPECT_EQ(game.read.filter("REQRESTGAMES"), QStringList{"REQRESTGAMES poker VZD 42 ann"});

    // A later burst: the first list's steps are not repeated.
    fx.calls.clear();
    list.Write("TOTAL 0\n#END\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.calls.contains("grid"); }));
    EXPECT_EQ(fx.calls, (QStringList{"keep selection", "end bursts", "grid"}));
}

TEST_F(SessionTest, APingOnTheListConnectionIsAnsweredWithItsEcho) {
    ASSERT_NO_FATAL_FAILURE(Start_Both());
    list.Write("PING 12:00:01\n");
    ASSERT_TRUE(list.Wait_Read("PONG 12:00:01"));
}

// The update timer asks for one list at a time: while an UPDATE's burst has not ended, its
// ticks send nothing (a mark sent after them arrives with no UPDATE before it); the burst's end
// lets the next turn ask again.
TEST_F(SessionTest, OneUpdateIsOpenAtATime) {
    session.Create_Lobby_Timers();
    session.Timer_Update->setInterval(20);
    ASSERT_NO_FATAL_FAILURE(Start_Both());
    list.Write("TS 5\nTOTAL 0\n#END\n");
    const QString update = "UPDATE poker 5";
    ASSERT_TRUE(list.Wait_Read(update));
    int ticks = 0;
    QObject::connect(session.Timer_Update, &QTimer::timeout, [&] { ++ticks; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }));
    session.Sending_list_socket("ECHO mark");
    ASSERT_TRUE(list.Wait_Read("ECHO mark"));
    EXPECT_EQ(list.read.count(update), 1);
    EXPECT_TRUE(session.Lists.Update_Open);

    list.Write("#END\n");
    ASSERT_TRUE(list.Wait_Count(update, 2));
    // The tournament list was never asked for: its turn sends nothing.
    EXPECT_TRUE(list.read.filter("t_poker").isEmpty());
}

}  // namespace
