// The tournament window against the test server's tournament director: a scheduled
// tournament's window opens from the lobby row and fills and counts down; a Sit&Go's window
// stays hidden while its table window carries the game.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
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
#include "client/table/table_form.h"
#include "client/tournament/tournament_form.h"
#include "live_lobby.h"

namespace {

// SetUp hands the numbers of the two T_POKER rows, 5101 and 5201, to the director as well. The two
// letters before a name are the type and not part of the name, so WMNorthwind Deepstack shows as
// Northwind Deepstack. The start of 5101 lies 5400 after t0, which leaves its test a countdown to
// watch; the Sit&Go has 0 in that place.
const char kTables[] =
    "CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
    "CHANNEL T_POKER|FUN|5101|1000 100|WMNorthwind Deepstack|3|500|${t0+5400}|1|all|0\n"
    "CHANNEL T_POKER|FUN|5201|500 50|GSSix Lanterns Turbo|2|6|0|1|all|0\n";

const char kList[] =
    "ignore PONG .*\n"
    "on UPDATE poker .*\nreply TS ${now}\nreply #END\n"
    "match PROTOCOL (?P<protocol>\\d+)\n"
    "expect LIST POKER 0 0\n"
    "send TOTAL POKER 1\n"
    "send CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
    "send TS ${now}\nsend #END\n"
    "stay-open\n";

const char kGame[] =
    "on PING (?P<time>.*)\nreply PONG ${time}\nignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore ECHO .*\n"
    "expect PROTOCOL 4\nexpect PROMOINFO\n"
    "stay-open\n";

class TournamentDirector : public Live_Lobby {
protected:
    // The lobby form is used only after the start and the wait for its connection. Max_Tables = 2
    // leaves room for the table window that the Sit&Go opens, and the fixed seed keeps the
    // director's choices the same from run to run.
    void SetUp() override {
        Start_Lobby({{"balancer", kBalancer}, {"list", kList}, {"game", kGame}},
                    {"--dealer", "game", "--tables", Write_File("tables.txt", kTables), "--seed",
                     "29", "--tourney", "5101", "--tourney", "5201", "--tourney-list", "list",
                     "--bot-pause", "0"});
        Wait_Connected();
        lobby_form1->Context().Max_Tables = 2;
        lobby_form1->show();
    }
};

TEST_F(TournamentDirector, ScheduledTournamentFillsAndCountsDown) {
    Double_Click_Row("5101");
    // TournamentExists(0) is asked first, so the list is not indexed before slot 0 is filled.
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return lobby_form1->TournamentExists(0) && lobby_form1->ListTournaments[0]->isVisible(); }, 60000));
    TfrmTournament* t = lobby_form1->ListTournaments[0];
    EXPECT_EQ(t->Tourn_Id(), "5101");
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->lTournNameValue->text() == "Northwind Deepstack"; }, 60000));
    const auto label = [t](const char* name) { return t->findChild<QLabel*>(name); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !label("LbPotValue")->text().isEmpty(); }, 60000));
    EXPECT_EQ(t->Label_Buyin->text(), "10.00f");
    // The players come after the pot in the join burst.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The label and the grid are filled as lines arrive and may differ for a moment, so the
        // wait goes on until the count shown equals the rows in the grid, with at least one row.
        return t->Grid_total_new()->model()->rowCount() > 0 &&
               label("lbPlayerRegisteredValue")->text() ==
                   QString::number(t->Grid_total_new()->model()->rowCount());
    }, 60000)) << label("lbPlayerRegisteredValue")->text().toStdString();
    EXPECT_TRUE(label("LbPot1")->isVisible());
    EXPECT_TRUE(label("LbPot1")->text().startsWith("1 : ")) << label("LbPot1")->text().toStdString();
    EXPECT_FALSE(label("lbRegistrationStartValue")->text().isEmpty());
    QLabel* left = label("Label_tourn_Left");
    ASSERT_TRUE(QTest::qWaitFor([&] { return left->isVisible(); }, 60000));
    const QString first = left->text();
    // Any change of the text passes; neither the direction nor the size of the step is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return left->text() != first; }, 60000));
    // Registration opens later: its countdown shows and Register waits for it.
    EXPECT_TRUE(label("Label_reg_left")->isVisible());
    EXPECT_FALSE(t->Register_Button->isVisible());
    EXPECT_EQ(lobby_form1->My_Tournaments(), QStringList{"Tournament #5101"});
    QDir().mkpath(QStringLiteral(ZENTAK_TEST_ARTIFACTS));
    t->grab().save(QStringLiteral(ZENTAK_TEST_ARTIFACTS) + "/tournament_director.png");

    // Closed and opened again from the row: the same window, one join.
    QTest::mouseClick(t->Close_button, Qt::LeftButton);
    // Closing hides the window without destroying it, so t stays valid and the double click below
    // brings the same object back.
    EXPECT_FALSE(t->isVisible());
    Double_Click_Row("5101");
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->isVisible(); }, 60000));
    // The count compares whole lines. Joining again on reopening would send the same line for slot
    // 0 and make it 2.
    EXPECT_EQ(server.All("game").count("TOURNJOIN 0 5101"), 1);
}

TEST_F(TournamentDirector, SitAndGoWindowStaysHiddenWhileItsTableCarriesTheGame) {
    Double_Click_Row("5201");
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->TournamentExists(0); }, 60000));
    TfrmTournament* t = lobby_form1->ListTournaments[0];
    // The index stays below 0 until the tournament has a table window, and only then can it serve
    // as a slot in ListTables.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->Table_Index() >= 0; }, 60000));
    const int slot = t->Table_Index();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return lobby_form1->TableExists(slot) && lobby_form1->ListTables[slot]->isVisible(); }, 60000));
    TfrmTable* table = lobby_form1->ListTables[slot];
    EXPECT_EQ(t->Tourn_Type(), "GS");
    EXPECT_FALSE(t->isVisible());
    EXPECT_EQ(table->Game().Tourn_Index, 0);
    EXPECT_EQ(table->Game().Tourn_Id, "5201");
    EXPECT_EQ(table->Tournament, t);
    // The server's report trails the wire.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The whole line must match: with slot 0 it is JOIN 0 poker followed by the table's
            // name.
            return server.All("game").contains("JOIN " + QString::number(slot) + " poker " +
                                               table->Game().Table_Name);
        },
        60000))
        << server.All("game").join(" | ").toStdString();
    // Checked a second time because the table's join has now reached the server, and that must not
    // bring the window up either.
    EXPECT_FALSE(t->isVisible());
}

}  // namespace
