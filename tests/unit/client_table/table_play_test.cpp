// Whole seeded hands against the dealing test server, played by clicking the real lobby and
// table windows: the ring row is double-clicked, a guest takes a seat through the login, buys
// in, posts the blinds and calls, raises and folds with the buttons and the slider.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/login_form.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "client/table/table_form.h"
#include "client/table/table_game.h"
#include "common/users_file.h"
#include "lobby_start.h"
#include "platform/paths.h"
#include "test_server_process.h"

namespace {

const char kList[] =
    "on PONG .*\n"
    "on (LIST POKER|UPDATE poker).*\n"
    "reply TOTAL POKER 1\n"
    "reply CHANNEL POKER|FUN|Jasperglen|10/20 NL|Texas Hold'em|8|2|39800|0|all\n"
    "reply TS ${now}\n"
    "reply #END\n"
    "stay-open\n";
const char kGame[] =
    "on PING (?P<time>.*)\nreply PONG ${time}\nignore INFO .*\nignore GUID .*\nignore "
    "POPUPINFO\nignore PROMOINFO\n"
    "ignore REQRESTGAMES.*\n"
    "on LOGIN (?P<user>\\S+) .*\n"
    "reply ACCEPTED ${user} 40117\n"
    "expect PROTOCOL 4\n"
    "stay-open\n";

TEST(TablePlay, SeededHandsPlayedWithTheButtons) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QDir(dir.path()).absolutePath() + "/client/";
    ASSERT_TRUE(Make_Client_Folder(root));
    const QString scenarios =
        QStringLiteral(ZENTAK_TEST_SERVER).section('/', 0, -2) + "/scenarios/";
    Test_Server server;
    ASSERT_TRUE(server.Start(
        dir.path(), {{"balancer", kBalancer}, {"list", kList}, {"game", kGame}}, {}, {},
        {"--dealer", "game", "--tables", scenarios + "demo_list.txt", "--tables",
         scenarios + "demo_game.txt", "--seed", "11", "--bot-pause", "0", "--hand-pause", "0",
         "--start-delay", "0", "--deal-when-seated"}));
    const QString oldCwd = Start_Lobby_In(root, server.Port("balancer"));
    login = new Tlogin;
    lobby_form1->Context().Max_Tables = 4;
    lobby_form1->Context().UserName = "GUEST";
    lobby_form1->show();

    // Join from the grid.
    QTableView* grid = lobby_form1->Window->ViewGames;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return grid->model() && grid->model()->rowCount() == 1; }, 20000));
    const QModelIndex row = grid->model()->index(0, 1);
    grid->setCurrentIndex(row);
    const QPoint at = grid->visualRect(row).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return lobby_form1->TableExists(0) && lobby_form1->ListTables[0]->isVisible(); },
        10000));
    TfrmTable* t = lobby_form1->ListTables[0];
    EXPECT_EQ(t->Game().Table_Name, "Jasperglen");

    // A guest's seat click logs in first; the buy-in request follows the login.
    int seat = -1;
    for (int i = 0; i < kSeats && seat < 0; ++i)
        if (t->Join_Buttons[i]->isVisible()) seat = i;
    ASSERT_GE(seat, 0);
    QTest::mouseClick(t->Join_Buttons[seat], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 5000));
    QTest::keyClicks(login->Edit_username, "Tester");
    QTest::keyClicks(login->Edit_password, "pw");
    QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.All("game").contains(QStringLiteral("CLIENT 0 canbuy")); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->Game().Min_Buyin > 0; }, 10000));
    // The buy-in panel's OK is the buy-in work's; its line is sent as that OK sends it.
    t->Send(QStringLiteral("CLIENT 0 buyin %1 %2").arg(t->Game().Min_Buyin).arg(seat));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return t->Game().Player(seat).Balance == t->Game().Min_Buyin; }, 10000));
    EXPECT_EQ(t->Game().Player(seat).Name, "Tester");

    // Play: post every blind, then call, raise and fold in turn, until each was done and
    // three hands were dealt to the user.
    QStringList done;
    int hands = 0, prompts = 0;  // hands: the deals of the user's hole cards
    bool holding = false;
    int board = 0;  // the most community cards seen
    auto visible = [&](QWidget* w) { return w->isVisible(); };
    const QDeadlineTimer deadline(120000);
    QTimer wake;  // the loop's last turn comes at the deadline even if nothing else happens
    wake.setSingleShot(true);
    wake.start(120000);
    while (!deadline.hasExpired() && (hands < 3 || done.size() < 4 || board < 5)) {
        // The table changes only through an event (a line, a timer): look again after the next.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        board = std::max(board, t->Game().Player(kBoardSeat).Card_Count);
        if ((t->Game().Player(seat).Card_Count > 0) != holding) {
            holding = !holding;
            if (holding) ++hands;
        }
        if (visible(t->Button7) && t->Game().Actions.Button7.Action == TAction::Post) {
            QTest::mouseClick(t->Button7, Qt::LeftButton);
            if (!done.contains("post")) done << "post";
            continue;
        }
        if (!visible(t->Button7) && !visible(t->Button3) && !visible(t->Button9)) continue;
        const int kind = prompts++ % 3;
        if (kind == 1 && visible(t->Button2)) {
            if (visible(t->TrackBar1)) {
                t->TrackBar1->setFocus();
                QTest::keyClick(t->TrackBar1, Qt::Key_Right);
            }
            QTest::mouseClick(t->Button2, Qt::LeftButton);
            done << (t->Game().Actions.Button2.Action == TAction::Raise ? "raise" : "bet");
        } else if (kind == 2 && visible(t->Button9) && visible(t->Button7)) {
            QTest::mouseClick(t->Button7, Qt::LeftButton);
            done << "fold";
        } else if (visible(t->Button9)) {
            QTest::mouseClick(t->Button9, Qt::LeftButton);
            done << "call";
        } else if (visible(t->Button3)) {
            QTest::mouseClick(t->Button3, Qt::LeftButton);
            done << "check";
        }
        done.removeDuplicates();
    }
    EXPECT_GE(hands, 3) << done.join(' ').toStdString() << ", prompts " << prompts;
    EXPECT_EQ(board, 5);  // a hand went to the showdown
    for (const char* action : {"post", "call", "fold"})
        EXPECT_TRUE(done.contains(action)) << action;
    EXPECT_TRUE(done.contains("raise") || done.contains("bet")) << done.join(' ').toStdString();
    // Every answer left as the dealer reads it, none refused (the server's report trails the
    // wire).
    for (const char* line : {"CLIENT 0 ante 1", "CLIENT 0 call", "CLIENT 0 fold"})
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.All("game").contains(line); }, 10000))
            << line;
    EXPECT_FALSE(t->Last_Line.contains(" ERR ")) << t->Last_Line.toStdString();

    delete login;
    login = nullptr;
    delete lobby_form1;
    lobby_form1 = nullptr;
    delete frmLogs;
    frmLogs = nullptr;
    QDir::setCurrent(oldCwd);
}

// A hand told line by line: a player who sits down after the window opened goes all in, and
// the seat's betting prompt comes while the buy-in's hint is still up. "MARK" is the test's
// own line: the hand starts once the hint was seen.
const char kAllInGame[] =
    "on PING (?P<time>.*)\nreply PONG ${time}\n"
    "ignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore PROMOINFO\nignore UPBAL ALL\n"
    "ignore CLIENT 0 (wait_BB|muck|out) .*\n"
    "expect PROTOCOL 4\nsend ACCEPTED ann 42\n"
    "skip-until JOIN 0 poker Brook\n"
    "send GR 0 poker ok join\n"
    "send GR 0 poker state rules max_player=4 hi_lo=0 watching=0 pot_limit=0 no_restrict=1 "
    "has_blind=1 community_cards=5 player_cards=2\n"
    "send GR 0 poker state room ruleset=\"Texas Hold'em\" room=Brook currency=FUN "
    "minbuyin=40000 maxbuyin=200000 dealer=0 pot=0 active_pot=0 players=1 rake=0 timer=0\n"
    "send GR 0 poker state player seat=0 name=Pia balance=100000 out=0 bet=0 folded=0 allin=0 "
    "country=- avatar=no_avatar level=0 key=7001 rank=null\n"
    "send GR 0 poker state cards community cards=0\n"
    "send GR 0 poker state end\n"
    "skip-until CLIENT 0 canbuy\n"
    "send GR 0 poker info buyin minbuyin=40000 maxbuyin=200000\n"
    "send BALANCE XJQ=0 FUN=500000 EUR=0 PTS=0 BTC=0 CRD=0\n"
    "skip-until CLIENT 0 buyin 40000 1\n"
    "send GR 0 poker ok buyin\n"
    "send GRB 0 poker seat use 1 ann no_avatar null 42\n"
    "send GRB 0 poker deposit 1 40000\n"
    "skip-until MARK\n"
    "send GRB 0 poker seat use 3 Zed no_avatar null 7003\n"
    "send GRB 0 poker deposit 3 20000\n"
    "send GRB 0 poker start\n"
    "send GRB 0 poker dealer 0\n"
    "send GRB 0 poker deal 0 xx\nsend GRB 0 poker deal 1 Ah\nsend GRB 0 poker deal 3 xx\n"
    "send GRB 0 poker deal 0 xx\nsend GRB 0 poker deal 1 Kd\nsend GRB 0 poker deal 3 xx\n"
    "send GRB 0 poker stage bet 1\n"
    "send GRB 0 poker bet 3 20000\n"
    "send GRB 0 poker turn 1 1\n"
    "send GR 0 poker can fold call=20000 raise=40000,40000,2000,0\n"
    "skip-until CLIENT 0 fold\n"
    "send GRB 0 poker fold 1\n"
    "send GRB 0 poker call 0 20000\n"
    "send GR 0 poker state allin hand=1 seat=0 cards=QcQs\n"
    "send GR 0 poker state allin hand=1 seat=3 cards=7c7d\n"
    "send GRB 0 poker end bet\n"
    "stay-open\n";

TEST(TablePlay, ANewcomersAllInIsShownAndThePromptHidesTheHint) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QDir(dir.path()).absolutePath() + "/client/";
    ASSERT_TRUE(Make_Client_Folder(root));
    Test_Server server;
    ASSERT_TRUE(server.Start(dir.path(),
                             {{"balancer", kBalancer}, {"list", kQuietList}, {"game", kAllInGame}}));
    const QString oldCwd = Start_Lobby_In(root, server.Port("balancer"));
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->Context().ScreenName == "ann"; }, 20000));
    lobby_form1->Context().Max_Tables = 4;
    lobby_form1->Sending_socket("JOIN 0 poker Brook");
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return lobby_form1->TableExists(0) && lobby_form1->ListTables[0]->isVisible(); },
        10000)) << server.All("game").join(" | ").toStdString() << " :: "
                << server.Scenario("game")["message"].toString().toStdString();
    TfrmTable* t = lobby_form1->ListTables[0];
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->Join_Buttons[1]->isVisible(); }, 10000));
    QTest::mouseClick(t->Join_Buttons[1], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->Panel_buy->isVisible() && t->Ok_button->isEnabled(); },
                                10000));
    QTest::mouseClick(t->Ok_button, Qt::LeftButton);  // the panel offers the minimum
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->Game().Player(1).Name == "ann"; }, 10000));
    ASSERT_TRUE(t->PanelMsgTable->isVisible());
    lobby_form1->Sending_socket("MARK");

    // The betting prompt takes the hint away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->Button9->isVisible(); }, 10000));
    EXPECT_FALSE(t->PanelMsgTable->isVisible());
    EXPECT_EQ(t->Game().Player(3).Name, "Zed");
    QTest::mouseClick(t->Button7, Qt::LeftButton);

    // Everyone left is all in: both hands are turned up, the newcomer's too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->Game().Player(0).Cards[0].Code == "Qc"; }, 10000));
    EXPECT_EQ(t->Game().Player(3).Cards[0].Code, "7c");
    EXPECT_EQ(t->Game().Player(3).Cards[1].Code, "7d");
    // Every line the hand waited for came, in its order.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.Scenario("game")["ok"].toBool(); }, 10000))
        << server.Scenario("game")["message"].toString().toStdString();

    delete lobby_form1;
    lobby_form1 = nullptr;
    delete frmLogs;
    frmLogs = nullptr;
    QDir::setCurrent(oldCwd);
}

}  // namespace
