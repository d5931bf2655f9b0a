// An 18-player scheduled tournament of the test server's director, on a fast clock, watched
// from its window: the prize panel and popup with the ticket and the bonus prize, the blind
// and break countdowns, the break bar at the watched table, and the finished tournament
// closing its table and then itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "client/table/table_form.h"
#include "client/tournament/message_prize_form.h"
#include "client/tournament/tournament_form.h"
#include "live_lobby.h"

namespace {

const char kTables[] =
    "CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
    "CHANNEL T_POKER|FUN|5311|1000 100|WMLadder Night|11|18|${t0+1200}|1|all|0\n";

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

// Calls back when the watched widget is hidden (once it is gone, never).
class Hide_Recorder : public QObject {
public:
    Hide_Recorder(QWidget* w, std::function<void()> hidden) : hidden_(std::move(hidden)) {
        if (w) w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) hidden_();
        return false;
    }

private:
    std::function<void()> hidden_;
};

class TournamentRun : public Live_Lobby {
protected:
    void SetUp() override {
        // Twenty minutes to the start, levels of a minute, a break of a minute after each,
        // a ticket of 5.00; all of it 60 times as fast.
        Start_Lobby({{"balancer", kBalancer}, {"list", kList}, {"game", kGame}},
                    {"--dealer", "game", "--tables", Write_File("tables.txt", kTables), "--seed",
                     "31", "--tourney",
                     "5311,bots=17,min=10,start=1200,reg=1200,level=60,breaks=1,break=60,rebuys=0,"
                     "ticket=500",
                     "--tourney-list", "list", "--bot-pause", "0", "--tourn-speed", "60"});
        Wait_Connected();
        lobby_form1->Context().Max_Tables = 2;
        lobby_form1->show();
    }
    void TearDown() override {
        delete Message_Prize_form;
        Message_Prize_form = nullptr;
        Live_Lobby::TearDown();
    }
};

TEST_F(TournamentRun, PrizesCountdownsBreakBarAndTheClosingOfAFinishedTournament) {
    Double_Click_Row("5311");
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return lobby_form1->TournamentExists(0) && lobby_form1->ListTournaments[0]->isVisible(); },
        15000));
    QPointer<TfrmTournament> t = lobby_form1->ListTournaments[0];
    // The window's second is 20 ms here, so its 5 s timers take a tenth of a second.
    t->Ms_Per_Second = 20;
    const auto label = [&](const char* name) { return t->findChild<QLabel*>(name); };

    // The prize panel: the ticket holds Register until its line came, the pool's places.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->Button_More_Prizes->isVisible(); }, 10000));
    ASSERT_EQ(t->State().Prize_List.size(), 1u);
    EXPECT_EQ(t->State().Prize_List[0].Value, 500);
    EXPECT_TRUE(t->Register_Button->isVisible());
    EXPECT_TRUE(label("LbPot1")->text().startsWith("1 : ")) << label("LbPot1")->text().toStdString();
    QTest::mouseClick(t->Button_More_Prizes, Qt::LeftButton, {},
                      t->Button_More_Prizes->rect().center());
    ASSERT_TRUE(Message_Prize_form && Message_Prize_form->isVisible());
    const QString popup = Message_Prize_form->Label1->text();
    EXPECT_TRUE(popup.startsWith("Total Pot: ")) << popup.toStdString();
    EXPECT_TRUE(popup.contains("Bonus: \r\n1 : Ticket to Ladder Night\r\n2 : Bonus prize of 25.00"))
        << popup.toStdString();
    Message_Prize_form->close();

    // Under way: the tables grid fills; its first table is watched from a double click.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return t->State().Started && t->cxGridTables()->model()->rowCount() > 0; }, 30000));
    const QRect cell = t->cxGridTables()->visualRect(t->cxGridTables()->model()->index(0, 0));
    QTest::mouseClick(t->cxGridTables()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(t->cxGridTables()->viewport(), Qt::LeftButton, {}, cell.center());
    QPointer<TfrmTable> table;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto& w : lobby_form1->ListTables)
                if (w && w->Game().Tourn_Index == 0) table = w.data();
            return table && table->isVisible();
        },
        15000));

    // The next blind level counts down.
    QLabel* blind = label("lbNextBlindValue");
    ASSERT_TRUE(QTest::qWaitFor([&] { return blind->text().startsWith("(00 m "); }, 15000))
        << blind->text().toStdString();
    // A break: its bar at the table, gone once the break is over.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return table && table->PanelMsgTable->isVisible() &&
                   table->LabelMsgTable->text().startsWith("The tournament is on break");
        },
        30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return table && !t->State().On_Break; }, 30000));
    EXPECT_FALSE(table->PanelMsgTable->isVisible() &&
                 table->LabelMsgTable->text().startsWith("The tournament is on break"));

    // The end, on the window's 5 s close timer: nothing at 5 s, the table at 10 s (and again
    // at 15 s), the window at 20 s, which gives its slot back. Each tick and each hiding is
    // written down with the ticks counted so far.
    QStringList order;
    Hide_Recorder tableHidden(table, [&] { order << "table hidden at " + QString::number(t->State().Close_Ticks); });
    Hide_Recorder windowHidden(t, [&] { order << "window hidden at " + QString::number(t->State().Close_Ticks); });
    QObject::connect(t->TimerCloseTournament, &QTimer::timeout, t,
                     [&] { order << "tick " + QString::number(t->State().Close_Ticks); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return t && t->State().Has_Left; }, 120000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lobby_form1->TournamentExists(0); }, 60000));
    EXPECT_FALSE(table && table->isVisible());
    EXPECT_EQ(order, (QStringList{"tick 1", "table hidden at 2", "tick 2", "tick 3",
                                  "window hidden at 4", "tick 4"}));
}

}  // namespace
