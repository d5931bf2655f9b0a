// The windows a player must find, under a window manager (the test runs on its own X server
// with openbox): the real lobby, table and tournament windows against the dealing test server,
// and what the window manager says of them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/login_form.h"
#include "client/services/config.h"
#include "client/services/game_options_record.h"
#include "client/services/message_form.h"
#include "client/table/table_form.h"
#include "client/tournament/tournament_form.h"
#include "live_lobby.h"
#include "wm_reading.h"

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
    "CHANNEL T_POKER|FUN|5201|500 50|GSSix Lanterns Turbo|0|3|0|1|all|0\n"
    "CHANNEL T_POKER|FUN|5203|200 20|GMLadder Climb 18|1|18|0|1|all|0\n";

bool Wait(const std::function<bool()>& condition, int ms = 60000) {
    return QTest::qWaitFor(condition, ms);
}

// A pointer click through the X server at the control's middle: whatever the screen shows
// there gets it.
void X_Click(QWidget* w) {
    // Where the X server has the window's client area, not where Qt last heard it was.
    const QString info = X_Tool("xwininfo", {"-id", QString::number(w->window()->winId())});
    auto num = [&info](const char* key) {
        return QRegularExpression(QString(key) + ":\\s+(-?\\d+)").match(info).captured(1).toInt();
    };
    const QPoint p = QPoint(num("Absolute upper-left X"), num("Absolute upper-left Y")) +
                     w->mapTo(w->window(), w->rect().center());
    X_Tool("xdotool", {"mousemove", "--sync", QString::number(p.x()), QString::number(p.y()),
                       "click", "1"});
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

std::string Name_Of(quint64 id) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->winId() == id) return w->objectName().toStdString();
    return "window " + std::to_string(id);
}

class WindowsUnderWm : public Live_Lobby {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "needs a real X server";
        ASSERT_TRUE(X_Window_Manager()) << "needs a window manager (tests/x_session.py --wm)";
        Start_Lobby({{"balancer", kBalancer}, {"list", kList}, {"game", kGame}},
                    {"--dealer", "game", "--tables", Write_File("tables.txt", kTables), "--seed",
                     "30", "--tourney-list", "list", "--bot-pause", "0", "--hand-pause", "0.2",
                     "--start-delay", "0", "--turn-time", "60", "--tourney",
                     "5201,seats=3,chips=60,preset=0", "--tourney",
                     "5203,chips=150,level=600,breaks=0,rebuys=0"});
        if (HasFatalFailure()) return;
        login = new Tlogin(lobby_form1);
        Message_form = new TMessage_form;
        ASSERT_TRUE(Wait([] { return lobby_form1->Context().ScreenName == "ann"; }));
        lobby_form1->Context().Max_Tables = 4;
    }
    void TearDown() override {
        delete Message_form;
        Message_form = nullptr;
        delete login;
        login = nullptr;
        Live_Lobby::TearDown();
    }

    // Shown, framed by the window manager and on top at its middle.
    ::testing::AssertionResult On_Top(QWidget* w) {
        quint64 at = 0;
        if (Wait([&] { return (at = X_Window_At(X_Frame(w).center())) == w->winId(); }, 20000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << w->objectName().toStdString() << " is under " << Name_Of(at);
    }
};

QPushButton* Shown_Action(TfrmTable* t) {
    if (t->Button7->isVisible() && t->Button7->text().startsWith("Post")) return t->Button7;
    for (QPushButton* b : {t->Button3, t->Button9, t->Button2})
        if (b->isVisible() && b->isEnabled()) return b;
    return nullptr;
}

TEST_F(WindowsUnderWm, SitAndGoTableIsOnTopAndActiveAtThePlayersFirstTurn) {
    lobby_form1->show();
    lobby_form1->Context().GameOptions[2] = "of";
    Lobby_Window& w = *lobby_form1->Window;
    Open_Row(w.ViewTournaments, 2, TTourn_Data::Id, "5201");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0); }));
    QPointer<TfrmTournament> tourn = lobby_form1->ListTournaments[0];
    ASSERT_TRUE(Wait([&] { return tourn->Table_Index() >= 0; }));
    const int slot = tourn->Table_Index();
    ASSERT_TRUE(Wait([&] { return lobby_form1->TableExists(slot) && lobby_form1->ListTables[slot]->isVisible(); }));
    QPointer<TfrmTable> t = lobby_form1->ListTables[slot];
    // The new Sit&Go table comes forward.
    EXPECT_TRUE(On_Top(t));

    // Registered from the tournament window, opened from the table, which it covers.
    ASSERT_TRUE(On_Top(t->spSkinSpeedButton3->window()));
    X_Click(t->spSkinSpeedButton3);
    ASSERT_TRUE(Wait([&] { return tourn->isVisible(); }));
    ASSERT_TRUE(Wait([&] { return tourn->Register_Button->isVisible() && tourn->Register_Button->isEnabled(); }));
    ASSERT_TRUE(On_Top(tourn));
    X_Click(tourn->Register_Button);
    ASSERT_TRUE(Wait([&] { return tourn->Panel_buy->isVisible(); }));
    X_Click(tourn->Ok_button);
    ASSERT_TRUE(Wait([&] { return t->Game().Tourn_Registered; }));
    // The thanks come up where the player sees them, raised and active.
    ASSERT_TRUE(Wait([] { return Message_form->isVisible(); }));
    EXPECT_TRUE(On_Top(Message_form));
    EXPECT_TRUE(Wait([] { return X_Active() == Message_form->winId(); }, 20000));

    // The first prompt: the table is the window on top and the active one.
    ASSERT_TRUE(Wait([&] { return t && Shown_Action(t) != nullptr; }, 90000));
    EXPECT_TRUE(On_Top(t));
    EXPECT_TRUE(Wait([&] { return X_Active() == t->winId(); }, 20000))
        << "active: " << Name_Of(X_Active());
    // Closing the box over a waiting table leaves the table where it is.
    if (Message_form->isVisible()) {
        Message_form->close();
        EXPECT_TRUE(On_Top(t));
    }
}

TEST_F(WindowsUnderWm, WindowsBesideAMaximisedLobbyOpenInsideTheScreen) {
    lobby_form1->showMaximized();
    ASSERT_TRUE(Wait([] { return lobby_form1->isMaximized() && X_Frame(lobby_form1).top() <= 0; }));
    const QRect area = lobby_form1->screen()->availableGeometry();
    Lobby_Window& w = *lobby_form1->Window;

    // A ring table: on the lobby's screen, inside it.
    Open_Row(w.ViewGames, 0, TRing_Data::NameOfTable, QString());
    ASSERT_TRUE(Wait([] { return lobby_form1->TableExists(0) && lobby_form1->ListTables[0]->isVisible(); }));
    QPointer<TfrmTable> t = lobby_form1->ListTables[0];
    ASSERT_TRUE(Wait([&] { return area.contains(X_Frame(t)); })) << "table frame " << X_Frame(t).x();

    // The tournament window: its frame 25 pixels from the lobby's frame, inside the screen.
    Open_Row(w.ViewTournaments, 2, TTourn_Data::Id, "5203");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0) && lobby_form1->ListTournaments[0]->isVisible(); }));
    QPointer<TfrmTournament> tourn = lobby_form1->ListTournaments[0];
    ASSERT_TRUE(Wait([&] { return area.contains(X_Frame(tourn)); })) << "tournament frame y " << X_Frame(tourn).y();
    // Until the window manager framed it, its frame is the lobby's less the borders a
    // maximised lobby lost: within a pixel.
    EXPECT_TRUE(Wait([&] { return std::abs(X_Frame(tourn).top() - (X_Frame(lobby_form1).top() + 25)) <= 1; }))
        << X_Frame(tourn).top() << " against the lobby's " << X_Frame(lobby_form1).top();
    EXPECT_TRUE(On_Top(tourn));

    // A box over the table: raised and active above every window, then the table again.
    Message_form->Display_message("Information", "Seat reserved.", t);
    EXPECT_TRUE(On_Top(Message_form));
    EXPECT_TRUE(Wait([] { return X_Active() == Message_form->winId(); }, 20000));
    EXPECT_TRUE(area.contains(X_Frame(Message_form)));
    QTest::keyClick(Message_form, Qt::Key_Return);
    EXPECT_TRUE(On_Top(t));
}

}  // namespace
