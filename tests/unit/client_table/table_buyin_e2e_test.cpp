// Buying in, a showdown and the waiting list against the dealing test server: a real lobby,
// its socket and drain, the table windows and their controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/services/config.h"
#include "client/services/game_options_record.h"
#include "client/services/lang_texts.h"
#include "client/services/logs_form.h"
#include "client/services/money.h"
#include "client/session/dispatch_words.h"
#include "client/table/history_form.h"
#include "client/table/msg_table.h"
#include "client/table/table_form.h"
#include "common/users_file.h"
#include "live_lobby.h"
#include "lobby_start.h"
#include "platform/paths.h"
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
    for (const TPlayer& p : t->Game().Players)
        for (const TCard& c : p.Cards)
            if (c.Visible && c.Offset == 2 && !c.Dimmed) return true;
    return false;
}

class TableBuyin : public Live_Lobby {};

TEST_F(TableBuyin, BuyInShowdownAndWaitingListAgainstTheDealer) {
    // The options a new installation ships with; the start keeps files already in the folder.
    const QString folder = dir.path() + "/client/";
    ASSERT_TRUE(Make_Client_Folder(folder));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZENTAK_ASSETS_FILES) + "/settings.Dat",
                            folder + "files/settings.Dat"));
    Start_Lobby({{"balancer", kBalancer}, {"list", kQuietList}, {"game", kGame}},
                {"--dealer", "game", "--tables", Write_File("tables.txt", kTables), "--seed",
                 "11", "--bot-pause", "0", "--hand-pause", "1", "--start-delay", "0",
                 "--turn-time", "1"});
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->Context().ScreenName == "ann"; }, 20000));
    lobby_form1->Context().Max_Tables = 4;

    lobby_form1->Sending_socket("JOIN 0 poker Lindenhall");
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return lobby_form1->TableExists(0) && lobby_form1->ListTables[0]->isVisible(); },
        10000));
    TfrmTable* t = lobby_form1->ListTables[0];
    int seat = -1;
    for (int i = 0; i < t->Game().Max_Players && seat < 0; ++i)
        if (t->Game().Player(i).Name.isEmpty()) seat = i;
    ASSERT_GE(seat, 0);

    // The seat's join button asks for the balance; its reply opens the panel.
    QPushButton* join = t->Join_Buttons[size_t(seat)];
    ASSERT_TRUE(join->isVisible() && join->isEnabled());
    QTest::mouseClick(join, Qt::LeftButton);
    EXPECT_EQ(t->Game().My_Seat, seat);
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
        [&] { return !t->Panel_buy->isVisible() && t->Game().Player(seat).Name == "ann"; }, 10000));
    // The chips arrive on their own line, and a blind may follow it at once.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return t->Game().Player(seat).Balance + t->Game().Player(seat).Bet == 100000; },
        10000))
        << t->Game().Player(seat).Balance << " + " << t->Game().Player(seat).Bet;
    const QString valid = QString("CLIENT 0 buyin 100000 %1").arg(seat);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.All("game").contains(valid); }, 5000));
    const QStringList sent = server.All("game");
    EXPECT_FALSE(sent.contains(QString("CLIENT 0 buyin 600000 %1").arg(seat)));
    EXPECT_TRUE(sent.contains(QString("CLIENT 0 buyin 250000 %1").arg(seat)));

    // A showdown: the winner's five cards rise and, with the dealer's texts shown as a new
    // installation has them, the history window gets the hand's line.
    EXPECT_EQ(lobby_form1->Context().GameOptions[2], "of");  // the dealer's texts shown
    EXPECT_EQ(lobby_form1->Context().GameOptions[7], "of");  // single actions not summarised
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
}

// Play money low enough for "Get Play Money", and two tables to sit at.
const char kMoneyGame[] =
    "on PING (?P<time>.*)\nreply PONG ${time}\n"
    "ignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore PROMOINFO\n"
    "on FREEBAL .*\nreply FREEBAL XJQ=0 FUN=50000 EUR=0 PTS=0 BTC=0 CRD=0\n"
    "expect PROTOCOL 4\nsend ACCEPTED ann 42\n"
    "send BALANCE XJQ=0 FUN=50000 EUR=0 PTS=0 BTC=0 CRD=0\nstay-open\n";
const char kMoneyTables[] =
    "CHANNEL POKER|FUN|Lindenhall|10/20 NL|Texas Hold'em|2|2|0|0|all\n"
    "GR 0 poker info Lindenhall rules min_player=2 max_player=4 min_buyin=40000 "
    "max_buyin=200000 watching=0\n"
    "GR 0 poker info Lindenhall players Pia,150000,1,Per,150000,1,\n"
    "CHANNEL POKER|FUN|Marsh|10/20 NL|Texas Hold'em|2|2|0|0|all\n"
    "GR 0 poker info Marsh rules min_player=2 max_player=4 min_buyin=40000 "
    "max_buyin=200000 watching=0\n"
    "GR 0 poker info Marsh players Ada,150000,1,Bo,150000,1,\n";

// The lobby's play-money figure ends with the amount.
bool Lobby_Shows(qint64 cents) {
    auto* label = lobby_form1->findChild<QLabel*>("lbPlayerBalanceFun");
    return label && label->text().endsWith(": " + Format_Cents(cents) + "f");
}

std::string Lobby_Figure() {
    auto* label = lobby_form1->findChild<QLabel*>("lbPlayerBalanceFun");
    return label ? label->text().toStdString() : "no label";
}

TfrmTable* Open_Table(int slot, const QString& name) {
    lobby_form1->Sending_socket(QString("JOIN %1 poker %2").arg(slot).arg(name));
    if (!QTest::qWaitFor(
            [&] { return lobby_form1->TableExists(slot) && lobby_form1->ListTables[slot]->isVisible(); },
            10000))
        return nullptr;
    return lobby_form1->ListTables[slot];
}

int Free_Seat(TfrmTable* t) {
    for (int i = 0; i < t->Game().Max_Players; ++i)
        if (t->Game().Player(i).Name.isEmpty() && t->Join_Buttons[size_t(i)]->isVisible()) return i;
    return -1;
}

// The seat's turn to bet (not a blind): nothing moves its chips until it answers.
bool Betting_Prompt(TfrmTable* t) {
    if (t->Button7->isVisible() && t->Button7->text().startsWith("Post")) return false;
    return t->Button9->isVisible() || (t->Button3->isVisible() && t->Button3->text() == "Check");
}

// Posts a blind asked for; true once the seat is asked to bet.
bool Post_Until_Betting(TfrmTable* t) {
    if (t->Button7->isVisible() && t->Button7->text().startsWith("Post"))
        QTest::mouseClick(t->Button7, Qt::LeftButton);
    return Betting_Prompt(t);
}

// Checks when it is free, else folds.
void Answer_Cheaply(TfrmTable* t) {
    if (t->Button3->isVisible() && t->Button3->text() == "Check")
        QTest::mouseClick(t->Button3, Qt::LeftButton);
    else if (t->Button7->isVisible())
        QTest::mouseClick(t->Button7, Qt::LeftButton);
}

TEST_F(TableBuyin, TheLobbysMoneyFollowsEveryMoveAndARebuyWaitsForTheHandsEnd) {
    Start_Lobby({{"balancer", kBalancer}, {"list", kQuietList}, {"game", kMoneyGame}},
                {"--dealer", "game", "--tables", Write_File("tables.txt", kMoneyTables), "--seed",
                 "3", "--bot-pause", "0", "--hand-pause", "0", "--start-delay", "0",
                 "--turn-time", "120", "--deal-when-seated"});
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->Context().ScreenName == "ann"; }, 20000));
    lobby_form1->Context().Max_Tables = 4;
    EXPECT_TRUE(QTest::qWaitFor([] { return Lobby_Shows(50000); }, 10000)) << Lobby_Figure();

    // Too little play money: the panel's button fetches more, and both figures show it.
    TfrmTable* t = Open_Table(0, "Lindenhall");
    ASSERT_TRUE(t);
    const int seat = Free_Seat(t);
    ASSERT_GE(seat, 0);
    QTest::mouseClick(t->Join_Buttons[size_t(seat)], Qt::LeftButton);
    auto* mine = Child<QLabel>(t, "Label_My_balance");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return t->Panel_buy->isVisible() && mine->text() == "500.00f"; }, 10000))
        << mine->text().toStdString();
    ASSERT_EQ(t->Cashier_Button->text(), "Get Play Money");
    ASSERT_TRUE(t->Cashier_Button->isEnabled());
    QTest::mouseClick(t->Cashier_Button, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return t->Panel_buy->isVisible() && mine->text() == "5000.00f"; }, 10000))
        << mine->text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([] { return Lobby_Shows(500000); }, 10000)) << Lobby_Figure();
    EXPECT_FALSE(t->Cashier_Button->isEnabled());  // at the top-up's amount already

    // A buy-in at each of two tables: the lobby counts each once.
    Type_Amount(t, "1000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->Game().Player(seat).Name == "ann"; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([] { return Lobby_Shows(400000); }, 10000)) << Lobby_Figure();
    TfrmTable* marsh = Open_Table(1, "Marsh");
    ASSERT_TRUE(marsh);
    const int marshSeat = Free_Seat(marsh);
    ASSERT_GE(marshSeat, 0);
    QTest::mouseClick(marsh->Join_Buttons[size_t(marshSeat)], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return marsh->Panel_buy->isVisible() &&
                     Child<QLabel>(marsh, "Label_My_balance")->text() == "4000.00f"; },
        10000));
    Type_Amount(marsh, "400");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return marsh->Game().Player(marshSeat).Name == "ann"; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([] { return Lobby_Shows(360000); }, 10000)) << Lobby_Figure();

    // A rebuy asked for while the hand waits for this seat goes out only after its end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Post_Until_Betting(t); }, 60000));
    ASSERT_TRUE(t->Rebuy_button1->isVisible());
    QTest::mouseClick(t->Rebuy_button1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return t->Panel_buy->isVisible() && mine->text() == "3600.00f"; }, 10000))
        << mine->text().toStdString();
    Type_Amount(t, "400");
    EXPECT_FALSE(t->Panel_buy->isVisible());
    const QString rebuy = QString("CLIENT 0 buyin 40000 %1").arg(seat);
    const int before = int(server.All("game").size());
    ASSERT_TRUE(Betting_Prompt(t));  // still this seat's turn: the hand cannot have ended
    Answer_Cheaply(t);
    // Later prompts of the same hand are answered the same way until the rebuy is out.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (Post_Until_Betting(t)) Answer_Cheaply(t);
            return server.All("game").contains(rebuy);
        },
        60000));
    const QStringList sent = server.All("game");
    const qsizetype at = sent.indexOf(rebuy);
    bool answered_first = false;
    for (qsizetype i = before; i < at; ++i)
        answered_first = answered_first || sent[i] == "CLIENT 0 check" || sent[i] == "CLIENT 0 fold";
    EXPECT_TRUE(answered_first) << "the rebuy left before the seat's answer";
    EXPECT_TRUE(QTest::qWaitFor([] { return Lobby_Shows(320000); }, 10000)) << Lobby_Figure();

    // Leaving with chips: they come back to the lobby's figure (at the seat's turn, so the
    // stack shown is the stack cashed). A rebuy that reached the dealer after the next hand
    // began is still held for that hand's end: it comes back with the stack.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return t->Button7->isVisible() || Betting_Prompt(t); }, 60000));
    const qint64 stack = t->Game().Player(seat).Balance;
    EXPECT_GT(stack, 0);
    QTest::mouseClick(t->Standup_button1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->Question && t->Question->isVisible(); }, 5000));
    QTest::mouseClick(t->Question->spSkinButton1, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Lobby_Shows(320000 + stack) || Lobby_Shows(320000 + stack + 40000); },
        10000))
        << Lobby_Figure() << " (stack " << stack << ")";
}

}  // namespace
