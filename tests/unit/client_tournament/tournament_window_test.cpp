// The tournament window from the lobby: a real lobby against the test server, whose game
// scenario answers the join of a tournament with its information lines. The window opens from
// a double click on the lobby's row and fills from the lines on the socket.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "client/tournament/tournament_form.h"
#include "live_lobby.h"

namespace {

const char kList[] =
    "ignore PONG .*\n"
    "on UPDATE .*\nreply TS ${now}\nreply #END\n"
    "on LIST t_poker\n"
    "reply TOTAL T_POKER 2\n"
    "reply CHANNEL T_POKER|FUN|5101|1000 100|WMNorthwind Deepstack|3|500|${t0+5400}|1|all|0\n"
    "reply CHANNEL T_POKER|FUN|5201|500 50|GSSix Lanterns Turbo|4|6|0|1|all|0\n"
    "reply TS ${now}\nreply #END\n"
    "match PROTOCOL (?P<protocol>\\d+)\n"
    "expect LIST POKER 0 0\n"
    "send TOTAL POKER 1\n"
    "send CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
    "send TS ${now}\nsend #END\n"
    "stay-open\n";

const char kGame[] =
    "on PING (?P<time>.*)\nreply PONG ${time}\nignore INFO .*\nignore GUID .*\nignore POPUPINFO\n"
    "on ECHO leave (?P<slot>\\d+)\n"
    "reply GR ${slot} tournament ok leave\n"
    "on TOURNJOIN (?P<slot>\\d+) 5101\n"
    "reply GR ${slot} tournament ok join 5101\n"
    "reply GR ${slot} tournament info tourn_name Northwind Deepstack\n"
    "reply GR ${slot} tournament info game Texas_Hold'em No_Limit\n"
    "reply GR ${slot} tournament info tourn_desc A deep stack.<br/>Late registration: one hour.\n"
    "reply GR ${slot} tournament info rules type=WM currency=FUN buyin=1000 fee=100 "
    "max_players=500 min_players=10 config_stakes=10/20\n"
    "reply GR ${slot} tournament info stats players_registered=3 players_playing=3 "
    "tables_created=2 reg_open=${t0-600} start=${t0+5400} cur_time=${now} started=0\n"
    "reply GR ${slot} tournament info prize total 0\n"
    "reply GR ${slot} tournament payout start\n"
    "reply GR ${slot} tournament payout entry start=1 end=1 cut=5000\n"
    "reply GR ${slot} tournament payout entry start=2 end=2 cut=3000\n"
    "reply GR ${slot} tournament payout entry start=3 end=3 cut=2000\n"
    "reply GR ${slot} tournament info pot pool=150000\n"
    "reply GR ${slot} tournament payout end\n"
    "reply GR ${slot} tournament info table Table_1 id=31 players=2 name=ND1\n"
    "reply GR ${slot} tournament info table Table_2 id=32 players=1 name=ND2\n"
    "reply GR ${slot} tournament info player id=31 seat=1 chips=150000 name=Jonas position=0\n"
    "reply GR ${slot} tournament info player id=31 seat=2 chips=120000 name=Nadia position=0\n"
    "reply GR ${slot} tournament info player id=32 seat=1 chips=180000 name=Sven position=0\n"
    "on TOURNINFO 5101\n"
    "reply TR 5101 tournament info stats tourn_id=5101 players_registered=3 cur_time=${now} "
    "tourn_img=northwind.png started=0\n"
    "on TOURN (?P<slot>\\d+) leave\n"
    "reply GR ${slot} tournament ok leave\n"
    "expect PROTOCOL 4\nexpect PROMOINFO\n"
    "stay-open\n";

class TournamentWindow : public Live_Lobby {
protected:
    void SetUp() override {
        Start_Lobby({{"balancer", kBalancer}, {"list", kList}, {"game", kGame}});
        Wait_Connected();
        lobby_form1->show();
    }

    int Count_Sent(const QString& line) const { return int(server.All("game").count(line)); }
};

TEST_F(TournamentWindow, OpensFromTheLobbyRowFillsCountsDownClosesAndOpensAgain) {
    Double_Click_Row("5101");
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return lobby_form1->TournamentExists(0) && lobby_form1->ListTournaments[0]->isVisible(); }, 60000));
    TfrmTournament* t = lobby_form1->ListTournaments[0];
    // The last line of the burst has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->State().Player_List.size() == 3; }, 60000));
    EXPECT_EQ(Count_Sent("TOURNJOIN 0 5101"), 1);
    EXPECT_EQ(t->windowTitle(), "Tournament # 5101");
    EXPECT_EQ(t->lTournNameValue->text(), "Northwind Deepstack");
    EXPECT_EQ(t->Label_Game->text(), " Texas Hold'em No Limit");
    // The play-money kind's sign follows its amounts.
    EXPECT_EQ(t->Label_Buyin->text(), "10.00f");
    EXPECT_EQ(t->spSkinStdLabelDescription->text(), "A deep stack.\nLate registration: one hour.");
    const auto label = [t](const char* name) { return t->findChild<QLabel*>(name); };
    EXPECT_EQ(label("lbPlayerRegisteredValue")->text(), "3");
    EXPECT_EQ(label("lbTablesOpenedValue")->text(), "2");
    EXPECT_EQ(label("LbPotValue")->text(), "1500.00f");
    EXPECT_EQ(label("LbPot1")->text(), "1 : 750.00f");
    EXPECT_EQ(label("LbPot3")->text(), "3 : 300.00f");
    EXPECT_TRUE(label("LbPot1")->isVisible());
    EXPECT_TRUE(t->Button_More_Prizes->isVisible());
    EXPECT_TRUE(t->Register_Button->isVisible());  // no prize lines pending
    // The grids: two tables, the focused table's players by chips, every player's place.
    EXPECT_EQ(t->cxGridTables()->model()->rowCount(), 2);
    EXPECT_EQ(t->Grid_total_new()->model()->rowCount(), 3);
    ASSERT_EQ(t->cxGridPlayers()->model()->rowCount(), 2);
    EXPECT_EQ(t->cxGridPlayers()->model()->index(0, 0).data().toString(), "Nadia");
    // Stacks are chips, not money.
    EXPECT_EQ(t->cxGridPlayers()->model()->index(0, 1).data().toString(), "1200");
    // The start counts down on the window's clock.
    QLabel* left = label("Label_tourn_Left");
    ASSERT_TRUE(QTest::qWaitFor([&] { return left->isVisible(); }, 60000));
    const QString first = left->text();
    EXPECT_TRUE(first.startsWith("(0 d 01 h 29 m") || first.startsWith("(0 d 01 h 30 m"))
        << first.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return left->text() != first; }, 60000));
    EXPECT_FALSE(label("lbCurrentTimeValue")->text().isEmpty());
    // My Tournaments lists it.
    EXPECT_EQ(lobby_form1->My_Tournaments(), QStringList{"Tournament #5101"});
    QDir().mkpath(QStringLiteral(ZENTAK_TEST_ARTIFACTS));
    t->grab().save(QStringLiteral(ZENTAK_TEST_ARTIFACTS) + "/tournament_window.png");

    // The Close button hides it; it keeps its slot and its lines while it follows the
    // tournament, and the row shows it again without a second join.
    QTest::mouseClick(t->Close_button, Qt::LeftButton);
    EXPECT_FALSE(t->isVisible());
    EXPECT_TRUE(t->Closed_From_Lobby || QTest::qWaitFor([&] { return t->Closed_From_Lobby; }, 60000));
    Double_Click_Row("5101");
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->isVisible(); }, 60000));
    EXPECT_FALSE(t->Closed_From_Lobby);
    EXPECT_EQ(lobby_form1->Get_TournamentsCount(), 1);
    EXPECT_EQ(Count_Sent("TOURNJOIN 0 5101"), 1);
}

TEST_F(TournamentWindow, TheHeaderPictureIsTheTournamentsOwnEvenWhenAnotherRowIsFocused) {
    Double_Click_Row("5101");
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->TournamentExists(0); }, 60000));
    TfrmTournament* t = lobby_form1->ListTournaments[0];
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->Picture_File == "northwind.png"; }, 60000));
    // Another row's card names no picture of this window's.
    lobby_form1->CardTournId = QStringLiteral("5201");
    lobby_form1->Tournament_Card(
        QStringLiteral("TR 5201 tournament info stats tourn_id=5201 tourn_img=lanterns.png")
            .split(u' '));
    EXPECT_EQ(t->Picture_File, "northwind.png");
    // A later card of its own tournament, focused or not, gives it the new picture.
    lobby_form1->Tournament_Card(
        QStringLiteral("TR 5101 tournament info stats tourn_id=5101 tourn_img=northwind2.png")
            .split(u' '));
    EXPECT_EQ(t->Picture_File, "northwind2.png");
}

TEST_F(TournamentWindow, LeavingGivesTheSlotBackSoTheTournamentOpensAgain) {
    lobby_form1->Context().Max_Tournaments = 1;
    Double_Click_Row("5101");
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return lobby_form1->TournamentExists(0) && lobby_form1->ListTournaments[0]->isVisible(); }, 60000));
    QPointer<TfrmTournament> t = lobby_form1->ListTournaments[0].data();
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->State().Player_List.size() == 3; }, 60000));
    // The server's leave answer: the window closes, and once left and closed it is freed.
    lobby_form1->Sending_socket("ECHO leave 0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t; }, 60000));
    EXPECT_FALSE(lobby_form1->TournamentExists(0));
    EXPECT_EQ(lobby_form1->Get_TournamentsCount(), 0);
    // Within a limit of one window the tournament opens again, in the same slot.
    Double_Click_Row("5101");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count_Sent("TOURNJOIN 0 5101") == 2; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return lobby_form1->TournamentExists(0) && lobby_form1->ListTournaments[0]->isVisible(); }, 60000));
    lobby_form1->Context().Max_Tournaments = 50;
}

}  // namespace
