// Buying in, a showdown and the waiting list against the dealing test server: a real lobby,
// its socket and drain, the table windows and their controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/services/lang_texts.h"
#include "client/services/logs_form.h"
#include "client/services/money.h"
#include "client/start/config.h"
#include "client/start/game_options_record.h"
#include "client/table/history_form.h"
#include "client/table/table_form.h"
#include "common/users_file.h"
#include "platform/paths.h"
#include "lobby_start.h"
#include "test_server_process.h"

namespace {

const char kGame[] =
    "ignore PING .*\nignore INFO .*\nignore GUID .*\nignore POPUPINFO\n"
    "expect PROTOCOL 4\nexpect PROMOINFO\nsend ACCEPTED ann 42\nstay-open\n";

// A four-seat table with two bots, and a heads-up table the bots fill.
const char kTables[] =
    "CHANNEL POKER|FUN|Lindenhall|10/20 NL|Texas Hold'em|2|2|0|0|all\n"
    "GR 0 poker info Lindenhall rules min_player=2 max_player=4 min_buyin=40000 "
    "max_buyin=200000 watching=0\n"
    "GR 0 poker info Lindenhall players Pia,150000,1,Per,150000,1,\n"
    "CHANNEL POKER|FUN|Duel|10/20 NL|Texas Hold'em|2|0|0|0|all\n"
    "GR 0 poker info Duel players Ada,150000,1,Bo,150000,1,\n";

template <class T>
T* Child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(c) << name;
    return c;
}

void Type_Amount(TfrmTable* t, const QString& text) {
    auto* edit = Child<QLineEdit>(t, "Edit_buy");
    edit->clear();
    QTest::keyClicks(edit, text);
    Child<QRadioButton>(t, "Amount_Radio")->setChecked(true);
    QTest::mouseClick(Child<QPushButton>(t, "Ok_button"), Qt::LeftButton);
}

// A card raised out of the others at the end of a hand.
bool Raised_Card(const TfrmTable* t) {
    for (const TPlayer& p : t->Players)
        for (const TCard& c : p.Cards)
            if (c.Visible && c.Offset == 2 && !c.Dimmed) return true;
    return false;
}

TEST(TableBuyin, BuyInShowdownAndWaitingListAgainstTheDealer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QDir(dir.path()).absolutePath() + "/client/";
    ASSERT_TRUE(Make_Client_Folder(root));
    QFile tables(dir.path() + "/tables.txt");
    ASSERT_TRUE(tables.open(QIODevice::WriteOnly));
    tables.write(kTables);
    tables.close();
    Test_Server server;
    ASSERT_TRUE(server.Start(
        dir.path(), {{"balancer", kBalancer}, {"list", kQuietList}, {"game", kGame}}, {}, {},
        {"--dealer", "game", "--tables", dir.path() + "/tables.txt", "--seed", "11", "--bot-pause",
         "0", "--hand-pause", "1", "--start-delay", "0", "--turn-time", "1"}));
    const QString oldCwd = Start_Lobby_In(root, server.Port("balancer"));
    ASSERT_TRUE(QTest::qWaitFor([] { return ScreenName == "ann"; }, 20000));
    Max_Tables = 4;

    lobby_form1->Sending_socket("JOIN 0 poker Lindenhall");
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return lobby_form1->TableExists(0) && lobby_form1->ListTables[0]->isVisible(); },
        10000));
    TfrmTable* t = lobby_form1->ListTables[0];
    int seat = -1;
    for (int i = 0; i < t->Max_Players && seat < 0; ++i)
        if (t->Player(i).Name.isEmpty()) seat = i;
    ASSERT_GE(seat, 0);

    // The seat's join button asks for the balance; its reply opens the panel.
    QPushButton* join = t->Join_Buttons[size_t(seat)];
    ASSERT_TRUE(join->isVisible() && join->isEnabled());
    QTest::mouseClick(join, Qt::LeftButton);
    EXPECT_EQ(t->My_Seat, seat);
    // The panel shows before the balance's own line has arrived: wait for the texts themselves.
    const auto panel_texts = [&] {
        return QStringList{Child<QLabel>(t, "Label_min_buy")->text(),
                           Child<QLabel>(t, "Label_max_buy")->text(),
                           Child<QLabel>(t, "Label_My_balance")->text()};
    };
    const QStringList expected_texts{"400.00f", "2000.00f", "5000.00f"};
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return t->Panel_buy->isVisible() && panel_texts() == expected_texts; }, 10000))
        << panel_texts().join(' ').toStdString();

    // Above the balance: refused here, nothing sent.
    Type_Amount(t, "6000");
    EXPECT_EQ(Child<QLabel>(t, "Label_Error_buy")->text(),
              Lang_Text("SYouHaveInsufficientFundsPleaseGo"));
    // Above the table's maximum: the server refuses it.
    Type_Amount(t, "2500");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return Child<QLabel>(t, "Label_Error_buy")->text() ==
                   Lang_Text("SBuyinAmountIsGreaterThanTheMaxim");
        },
        10000));
    EXPECT_TRUE(t->Panel_buy->isVisible());
    // A valid amount seats the player.
    Type_Amount(t, "1000");
    // The seat and its chips come in two lines, which may be drained apart.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !t->Panel_buy->isVisible() && t->Player(seat).Name == "ann"; }, 10000));
    // The chips arrive on their own line, and a blind may follow it at once.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return t->Player(seat).Balance + t->Player(seat).Bet == 100000; }, 10000))
        << t->Player(seat).Balance << " + " << t->Player(seat).Bet;
    const QString valid = QString("CLIENT 0 buyin 100000 %1").arg(seat);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.All("game").contains(valid); }, 5000));
    const QStringList sent = server.All("game");
    EXPECT_FALSE(sent.contains(QString("CLIENT 0 buyin 600000 %1").arg(seat)));
    EXPECT_TRUE(sent.contains(QString("CLIENT 0 buyin 250000 %1").arg(seat)));

    // A showdown: the winner's five cards rise and, with the dealer's texts shown, the
    // history window gets the hand's line.
    GameOptions[2] = "of";
    ASSERT_TRUE(QTest::qWaitFor([&] { return Raised_Card(t); }, 60000));
    EXPECT_FALSE(t->Last_Hand_Picture.isNull());
    ASSERT_TRUE(t->History_Form);
    bool named = false;
    for (const THistoryRow& row : t->History_Form->History_Set().Hands)
        named = named || row.Comment.contains(" wins with ");
    EXPECT_TRUE(named);

    // The full heads-up table offers its waiting list.
    lobby_form1->Sending_socket("JOIN 1 poker Duel");
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return lobby_form1->TableExists(1) && lobby_form1->ListTables[1]->isVisible(); },
        10000));
    TfrmTable* duel = lobby_form1->ListTables[1];
    ASSERT_TRUE(QTest::qWaitFor([&] { return duel->Waiting_List_button->isVisible(); }, 5000));
    QTest::mouseClick(duel->Waiting_List_button, Qt::LeftButton);
    auto* place = Child<QLabel>(duel, "Label_ImWaiting");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return place->isVisible() &&
                   place->text() == "You are in the waiting list at position 1";
        },
        10000))
        << place->text().toStdString();
    EXPECT_FALSE(duel->Waiting_List_button->isVisible());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return server.All("game").contains("CLIENT 1 wait"); }, 5000));

    delete lobby_form1;
    lobby_form1 = nullptr;
    delete frmLogs;
    frmLogs = nullptr;
    QDir::setCurrent(oldCwd);
}

}  // namespace
