// A seeded hand from the dealing test server watched by a real lobby: the lines come through
// the socket, the drain, the dispatch and the window's table state, which the canvas paints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "client/lobby/lobby_form.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "client/table/table_canvas.h"
#include "client/table/table_form.h"
#include "common/users_file.h"
#include "lobby_start.h"
#include "platform/paths.h"
#include "test_server_process.h"

namespace {

const char kGame[] =
    "ignore PING .*\nignore INFO .*\nignore GUID .*\nignore POPUPINFO\n"
    "expect PROTOCOL 4\nexpect PROMOINFO\nstay-open\n";

qint64 Stacks(const TfrmTable* t) {
    qint64 sum = 0;
    for (int i = 0; i < kChairs; ++i) sum += t->Game().Player(i).Balance;
    return sum;
}

TEST(TableHand, ASeededHandFromTheDealerPlaysOutOnScreen) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QDir(dir.path()).absolutePath() + "/client/";
    ASSERT_TRUE(Make_Client_Folder(root));
    const QString scenarios =
        QStringLiteral(ZENTAK_TEST_SERVER).section('/', 0, -2) + "/scenarios/";
    Test_Server server;
    ASSERT_TRUE(server.Start(
        dir.path(), {{"balancer", kBalancer}, {"list", kQuietList}, {"game", kGame}}, {}, {},
        {"--dealer", "game", "--tables", scenarios + "demo_list.txt", "--tables",
         scenarios + "demo_game.txt", "--seed", "7", "--bot-pause", "0", "--hand-pause", "3",
         "--start-delay", "1"}));
    const QString oldCwd = Start_Lobby_In(root, server.Port("balancer"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.All("game").contains("PROMOINFO"); }, 20000));
    lobby_form1->Context().Max_Tables = 4;

    // Watch the table: the dealer's join answer opens the window, its snapshot fills it.
    lobby_form1->Sending_socket("JOIN 0 poker Jasperglen");
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return lobby_form1->TableExists(0) && lobby_form1->ListTables[0]->isVisible(); },
        10000));
    TfrmTable* t = lobby_form1->ListTables[0];
    EXPECT_EQ(t->Game().Table_Name, "Jasperglen");
    EXPECT_EQ(t->Game().Game_Name, "Texas Hold'em");
    EXPECT_GE(t->Game().Seated_Count, 2);

    // The next hand's announcement: nothing is dealt yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t->Game().Between_Hands; }, 20000));
    const qint64 chips = Stacks(t) + t->Game().Pot;
    // Its end: the shares paid the whole pot back to the seats.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->Game().Between_Hands; }, 20000));
    EXPECT_EQ(t->Game().Pot, 0);
    EXPECT_EQ(Stacks(t), chips);
    int inHand = 0;
    for (int i = 0; i < kChairs; ++i) {
        const TPlayer& p = t->Game().Player(i);
        if (p.Name.isEmpty() || p.Folded) continue;
        ++inHand;
        int shown = 0;
        for (const TCard& c : p.Cards) shown += c.Visible;
        EXPECT_EQ(shown, 2) << "seat " << i;
        EXPECT_EQ(p.Balance_Visible, true);
    }
    EXPECT_GE(inHand, 1);
    const TPlayer& board = t->Game().Player(kBoardSeat);
    EXPECT_TRUE(board.Card_Count == 0 || (board.Card_Count >= 3 && board.Card_Count <= 5))
        << board.Card_Count;
    for (int k = 0; k < board.Card_Count; ++k) {
        EXPECT_TRUE(board.Cards[size_t(k)].Visible);
        EXPECT_TRUE(Is_Card_Code(board.Cards[size_t(k)].Code))
            << board.Cards[size_t(k)].Code.toStdString();
    }
    // The canvas paints it.
    t->PanelMesa->repaint();

    delete lobby_form1;
    lobby_form1 = nullptr;
    delete frmLogs;
    frmLogs = nullptr;
    QDir::setCurrent(oldCwd);
}

}  // namespace
