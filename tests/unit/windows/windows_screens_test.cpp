// The program's windows on a desktop of two screens with the lobby on the second (Qt's offscreen
// platform, its screens from two_screens.json): the real lobby, tables and tournament windows
// against the dealing test server. Each opens on the lobby's screen and inside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "client/dialogs/tour_form.h"
#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/services/config.h"
#include "client/services/game_options_record.h"
#include "client/table/history_form.h"
#include "client/table/notes_form.h"
#include "client/table/table_canvas.h"
#include "client/table/table_form.h"
#include "client/table/window_history_form.h"
#include "client/tournament/tournament_form.h"
#include "live_lobby.h"
#include "platform/file_dialogs.h"

namespace {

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
    "on PING (?P<time>.*)\nreply PONG ${time}\n"
    "ignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore ECHO .*\n"
    "expect PROTOCOL 4\nexpect PROMOINFO\nsend ACCEPTED ann 42\n"
    "stay-open\n";

const char kTables[] =
    "CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
    "CHANNEL T_POKER|FUN|5203|200 20|GMLadder Climb 18|1|18|0|1|all|0\n";

bool Wait(const std::function<bool()>& condition, int ms = 60000) {
    return QTest::qWaitFor(condition, ms);
}

class WindowsOnTwoScreens : public Live_Lobby {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "needs two_screens.json";
        second = QGuiApplication::screens()[1];
        area = second->availableGeometry();
        Start_Lobby({{"balancer", kBalancer}, {"list", kList}, {"game", kGame}},
                    {"--dealer", "game", "--tables", Write_File("tables.txt", kTables), "--seed",
                     "30", "--tourney-list", "list", "--bot-pause", "0", "--hand-pause", "0.2",
                     "--start-delay", "0", "--turn-time", "60", "--tourney",
                     "5203,chips=150,level=600,breaks=0,rebuys=0"});
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Wait([] { return lobby_form1->Context().ScreenName == "ann"; }));
        lobby_form1->Context().Max_Tables = 4;
        // The lobby on the second screen, near its top-left corner.
        lobby_form1->move(area.topLeft() + QPoint(40, 30));
        lobby_form1->show();
        ASSERT_TRUE(Wait([&] { return lobby_form1->screen() == second; }));
    }
    void TearDown() override {
        delete frmTour;
        frmTour = nullptr;
        delete frmWindowHistory;
        frmWindowHistory = nullptr;
        Live_Lobby::TearDown();
    }

    TfrmTable* Open_Table() {
        Open_Row(lobby_form1->Window->ViewGames, 0, TRing_Data::NameOfTable, QString());
        if (!Wait([] { return lobby_form1->TableExists(0) && lobby_form1->ListTables[0]->isVisible(); }))
            return nullptr;
        return lobby_form1->ListTables[0];
    }

    // Shown on the second screen and wholly inside its available area.
    ::testing::AssertionResult Inside(QWidget* w) {
        if (Wait([&] { return w->isVisible() && area.contains(w->frameGeometry()); }, 20000))
            return ::testing::AssertionSuccess();
        const QRect f = w->frameGeometry();
        return ::testing::AssertionFailure()
               << w->objectName().toStdString() << " at " << f.x() << "," << f.y() << " "
               << f.width() << "x" << f.height();
    }

    QScreen* second = nullptr;
    QRect area;
};

TNotes_form* Open_Notes() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* notes = qobject_cast<TNotes_form*>(w); notes && !notes->Stored() && notes->isVisible())
            return notes;
    return nullptr;
}

// The notes window opens at the seat's name, moved inside the lobby's screen where the table
// stands in that screen's corner; the 640 x 480 last-hand window opens on the lobby's screen
// and keeps a place the player gave it while that fits.
TEST_F(WindowsOnTwoScreens, NotesAndLastHandWindowsOpenInsideTheLobbysScreen) {
    QPointer<TfrmTable> t = Open_Table();
    ASSERT_TRUE(t);
    ASSERT_TRUE(Inside(t));
    t->move(area.bottomRight() - QPoint(t->frameGeometry().width(), t->frameGeometry().height()) +
            QPoint(1, 1));
    ASSERT_TRUE(Wait([&] { return t->screen() == second; }));
    ASSERT_TRUE(Wait([&] {
        int named = 0;
        for (int seat = 0; seat < kChairs; ++seat) named += t->Game().Player(seat).Name_Visible;
        return named >= 2;
    }));
    int moved = 0;
    for (int seat = 0; seat < kChairs; ++seat) {
        if (!t->Game().Player(seat).Name_Visible) continue;
        const QRect name = Seat_Items(t->Game().Points, seat).Name;
        QTest::mouseClick(t->PanelMesa, Qt::RightButton, {}, name.center());
        QPointer<TNotes_form> notes;
        ASSERT_TRUE(Wait([&] { return (notes = Open_Notes()) != nullptr; }, 10000)) << seat;
        EXPECT_TRUE(Inside(notes)) << "seat " << seat;
        const QPoint spot = t->PanelMesa->mapToGlobal(name.topLeft() + QPoint(20, 20));
        if (area.contains(QRect(spot, notes->frameGeometry().size()))) EXPECT_EQ(notes->pos(), spot);
        else ++moved;
        notes->close();
        ASSERT_TRUE(Wait([&] { return !notes; }, 10000));
    }
    EXPECT_GT(moved, 0) << "no seat's notes ran past the screen: the case is not shown";

    frmWindowHistory = new TfrmWindowHistory;
    ASSERT_TRUE(Wait([&] { return t->spSkinButtonLastHand->isVisible(); }));
    QTest::mouseClick(t->spSkinButtonLastHand, Qt::LeftButton);
    EXPECT_TRUE(Inside(frmWindowHistory));
    EXPECT_EQ(frmWindowHistory->screen(), second);
    // Moved by the player, it opens there again; pushed half off the screen, it comes back inside.
    const QPoint mine = area.topLeft() + QPoint(100, 200);
    frmWindowHistory->move(mine);
    frmWindowHistory->close();
    QTest::mouseClick(t->spSkinButtonLastHand, Qt::LeftButton);
    ASSERT_TRUE(Inside(frmWindowHistory));
    EXPECT_EQ(frmWindowHistory->pos(), mine);
    frmWindowHistory->move(area.topRight() - QPoint(200, -300));
    frmWindowHistory->close();
    QTest::mouseClick(t->spSkinButtonLastHand, Qt::LeftButton);
    EXPECT_TRUE(Inside(frmWindowHistory));
}

// A table, the tournament window, a hand history loaded from its file and the tour: each on the
// lobby's screen, inside it.
TEST_F(WindowsOnTwoScreens, TableTournamentHistoryAndTourOpenOnTheLobbysScreen) {
    QPointer<TfrmTable> t = Open_Table();
    ASSERT_TRUE(t);
    EXPECT_TRUE(Inside(t));
    EXPECT_EQ(t->screen(), second);

    Open_Row(lobby_form1->Window->ViewTournaments, 2, TTourn_Data::Id, "5203");
    ASSERT_TRUE(Wait([] {
        return lobby_form1->TournamentExists(0) && lobby_form1->ListTournaments[0]->isVisible();
    }));
    QPointer<TfrmTournament> tourn = lobby_form1->ListTournaments[0];
    EXPECT_TRUE(Inside(tourn));
    EXPECT_EQ(tourn->screen(), second);

    // The table's history saved to a file and loaded again: a window of its own.
    ASSERT_TRUE(Wait([&] { return t->History_Form != nullptr; }));
    QTest::mouseClick(t->lHandHistory, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return t->History_Form->isVisible(); }, 10000));
    EXPECT_TRUE(Inside(t->History_Form));
    const QString file = root + "hands.hnd";
    platform::ScriptFileNames({file});
    QTest::mouseClick(t->History_Form->btnSave, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return QFile::exists(file); }, 10000));
    platform::ScriptFileNames({file});
    QTest::mouseClick(t->History_Form->btnLoad, Qt::LeftButton);
    TfHistory* loaded = nullptr;
    ASSERT_TRUE(Wait([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<TfHistory*>(w); h && h->Archive && h->isVisible()) loaded = h;
        return loaded != nullptr;
    }, 10000));
    EXPECT_TRUE(Inside(loaded));
    EXPECT_EQ(loaded->screen(), second);

    frmTour = new TfrmTour;
    QAction* tour = lobby_form1->findChild<QAction*>("mnuZentaktour");
    ASSERT_TRUE(tour);
    tour->trigger();
    EXPECT_TRUE(Inside(frmTour));
    EXPECT_EQ(frmTour->screen(), second);
}

}  // namespace
