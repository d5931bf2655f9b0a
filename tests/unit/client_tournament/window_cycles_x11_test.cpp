// Windows opened and closed by the server a thousand times, under a real X server: the real
// lobby against the test server, which sends the cycles as fast as the client reads them.
// The client keeps up: every cycle's window is closed and freed, the window opened after the
// last cycle shows its caption, and every table closed sent its leave once. How long after the
// last line the caption came is printed, not asserted: speed belongs to measurements.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "client/lobby/lobby_form.h"
#include "client/services/logs_form.h"
#include "client/table/table_form.h"
#include "client/tournament/tournament_form.h"
#include "client_table/lobby_start.h"
#include "test_server_process.h"

namespace {

constexpr int kCycles = 1000;

const char kList[] =
    "ignore PING .*\nignore PONG .*\n"
    "on (UPDATE|LIST) .*\nreply TOTAL POKER 0\nreply TS ${now}\nreply #END\n"
    "stay-open\n";

const char kHead[] =
    "on PING (?P<time>.*)\nreply PONG ${time}\n"
    "ignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore UPBAL .*\nignore UPDATE .*\n"
    "expect PROTOCOL 4\nexpect PROMOINFO\nsend ACCEPTED ann 42\n";

const char kRules[] =
    "tournament info rules type=WM currency=FUN buyin=1000 fee=100 max_players=500";

QString Seated(int slot, const QString& room) {
    const QString head = "GR " + QString::number(slot) + " poker ";
    QStringList lines{head + "ok join",
                      head + "state rules max_player=6 watching=1 has_blind=1 community_cards=5 "
                             "player_cards=2",
                      head + "state room ruleset=\"Texas Hold'em\" room=" + room +
                          " currency=XJQ minbuyin=200 maxbuyin=100000 dealer=0 pot=0 players=3 "
                          "timer=20"};
    for (const auto& [seat, name] : {std::pair{0, "Ada"}, {2, "ann"}, {4, "Bo"}})
        lines << head + QString("state player seat=%1 name=%2 balance=90000 out=0 bet=0 "
                                "folded=0 allin=0")
                            .arg(seat)
                            .arg(name);
    lines << head + "state end";
    return lines.join("\\n");
}

// Waits for done while the event loop runs as the program's own does: QTest::qWaitFor sleeps
// between its passes, which would hold the client back here.
template <class F>
bool Run_Until(F done, int ms) {
    if (done()) return true;
    QEventLoop loop;
    QTimer poll, limit;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(20);
    limit.setSingleShot(true);
    limit.start(ms);
    loop.exec();
    return done();
}

// The figure this test is for, on a line of its own: the aim is 5 s at most.
void Print_Delay(const char* windows, double seconds) {
    std::printf("\n[ DELAY    ] %d %s window cycles: the last caption %.2f s after the "
                "server's last line (aim: within 5 s)\n\n",
                kCycles, windows, seconds);
    std::fflush(stdout);
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class WindowCycles : public testing::Test {
protected:
    // Plays the game scenario; returns once the lobby is up.
    void Start(const QString& game) {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).absolutePath() + "/client/";
        ASSERT_TRUE(Make_Client_Folder(root));
        ASSERT_TRUE(server.Start(dir.path(), {{"balancer", kBalancer}, {"list", kList},
                                              {"game", kHead + game}}));
        oldCwd = Start_Lobby_In(root, server.Port("balancer"));
        lobby_form1->show();
    }
    void TearDown() override {
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
        QDir::setCurrent(oldCwd);
    }
    // The server's monotonic time of its mark "last", once it is reported.
    double Last_Line() {
        double at = 0;
        EXPECT_TRUE(Run_Until(
            [&] {
                at = server.Report()["hostile"].toObject()["marks"].toObject()["last"].toDouble();
                return at > 0;
            },
            300000));
        return at;
    }
    QTemporaryDir dir;
    QString root, oldCwd;
    Test_Server server;
};

TEST_F(WindowCycles, TournamentWindowsOpenedAndClosedAThousandTimes) {
    const QString join = "GR ${i%40} tournament ok join 9${i}";
    const QString rules = QString("GR ${i%40} ") + kRules;
    Start("ignore TOURN.*\nignore ECHO .*\n"
          "flood " + QString::number(kCycles) + " 0 " + join + "\\n" + rules +
          "\\nGR ${i%40} tournament ok leave\n"
          "mark last\n"
          "send GR 45 tournament ok join 5555\n"
          "send GR 45 " + kRules + "\nstay-open\n");
    const double last = Last_Line();
    TfrmTournament* t = nullptr;
    ASSERT_TRUE(Run_Until(
        [&] {
            t = lobby_form1->Get_TournamentByIndex(45);
            return t && t->isVisible() && t->windowTitle() == "Tournament # 5555";
        },
        300000));
    Print_Delay("tournament", Now() - last);
    // Every window of a cycle was closed and freed; the last one alone is open.
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->Get_TournamentsCount() == 1; }, 300000));
}

TEST_F(WindowCycles, TableWindowsOpenedAndClosedAThousandTimes) {
    Start("ignore CLIENT .*\n"
          "flood " + QString::number(kCycles) + " 0 " + Seated(1, "Floodgate") + "\\nMPEXIT 1\n"
          "mark last\n" + "send " + Seated(2, "Lastroom").replace("\\n", "\nsend ") +
          "\nstay-open\n");
    const double last = Last_Line();
    TfrmTable* table = nullptr;
    ASSERT_TRUE(Run_Until(
        [&] {
            table = lobby_form1->TableExists(2) ? lobby_form1->ListTables[2].data() : nullptr;
            return table && table->isVisible() && table->windowTitle().contains("Lastroom");
        },
        300000))
        << (table ? table->windowTitle().toStdString() : std::string("no window"));
    Print_Delay("table", Now() - last);
    // Each closed window sent its leave once.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.All("game").count("CLIENT 1 leave") >= kCycles; }, 300000));
    EXPECT_EQ(server.All("game").count("CLIENT 1 leave"), kCycles);
}

}  // namespace
