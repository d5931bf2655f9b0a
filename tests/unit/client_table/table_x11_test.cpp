// Hands played by clicking under a real X server: the real lobby and table windows against the
// dealing test server, every click a pointer event sent through the X server (xdotool) at the
// control's place on the screen, so a control hidden under another window or control fails.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>

#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/login_form.h"
#include "client/services/logs_form.h"
#include "client/table/table_form.h"
#include "client/table/window_history_form.h"
#include "lobby_start.h"
#include "test_server_process.h"

namespace {

const char kGame[] =
    "on PING (?P<time>.*)\nreply PONG ${time}\n"
    "ignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore PROMOINFO\n"
    "expect PROTOCOL 4\nsend ACCEPTED ann 42\nstay-open\n";

// The ring list: one four-seat table with two bots.
const char kList[] =
    "ignore PING .*\nignore PONG .*\n"
    "on (UPDATE|LIST) .*\n"
    "reply TOTAL POKER 1\n"
    "reply CHANNEL POKER|FUN|Lindenhall|10/20 NL|Texas Hold'em|2|2|0|0|all\n"
    "reply TS ${now}\nreply #END\n"
    "stay-open\n";

const char kTables[] =
    "CHANNEL POKER|FUN|Lindenhall|10/20 NL|Texas Hold'em|2|2|0|0|all\n"
    "GR 0 poker info Lindenhall rules min_player=2 max_player=4 min_buyin=40000 "
    "max_buyin=200000 watching=0\n"
    "GR 0 poker info Lindenhall players Pia,150000,1,Per,150000,1,\n";

// A pointer event through the X server at a global position.
bool X_Click(QPoint global, bool twice = false) {
    QStringList args{"mousemove", "--sync", QString::number(global.x()),
                     QString::number(global.y()), "click"};
    if (twice) args << "--repeat" << "2" << "--delay" << "120";
    args << "1";
    QProcess p;
    p.start("xdotool", args);
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return false;
    // The event reaches the client through its X connection: let it be read.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    return true;
}

// Clicks the middle of a visible control, after checking that the control itself is what the
// screen shows there (not another window, not a sibling over it).
::testing::AssertionResult Click(QWidget* w) {
    if (!w || !w->isVisible()) return ::testing::AssertionFailure() << "not visible";
    const QPoint global = w->mapToGlobal(w->rect().center());
    QWidget* top = QApplication::topLevelAt(global);
    if (top != w->window())
        return ::testing::AssertionFailure()
               << w->objectName().toStdString() << " is under "
               << (top ? top->objectName().toStdString() : std::string("nothing"));
    QWidget* at = top->childAt(top->mapFromGlobal(global));
    if (at != w && !w->isAncestorOf(at))
        return ::testing::AssertionFailure()
               << w->objectName().toStdString() << " is covered by "
               << (at ? at->objectName().toStdString() : std::string("nothing"));
    if (!X_Click(global)) return ::testing::AssertionFailure() << "xdotool failed";
    return ::testing::AssertionSuccess();
}

bool Wait(const std::function<bool()>& condition, int ms = 30000) {
    return QTest::qWaitFor(condition, ms);
}

// The button a cautious player presses: post the blind, else check, else call, else fold.
QPushButton* Shown_Action(TfrmTable* t) {
    if (t->Button7->isVisible() && t->Button7->text().startsWith("Post")) return t->Button7;
    if (t->Button3->isVisible() && t->Button3->text() == "Check") return t->Button3;
    for (QPushButton* b : {t->Button9, t->Button7})
        if (b->isVisible()) return b;
    return nullptr;
}

TEST(TableX11, HandsPlayedByClickingWhileOtherWindowsAreOpen) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "needs a real X server (xvfb-run)";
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
        dir.path(), {{"balancer", kBalancer}, {"list", kList}, {"game", kGame}}, {}, {},
        {"--dealer", "game", "--tables", dir.path() + "/tables.txt", "--seed", "5",
         "--bot-pause", "0", "--hand-pause", "0.5", "--start-delay", "0", "--turn-time", "60",
         "--deal-when-seated"}));
    const QString oldCwd = Start_Lobby_In(root, server.Port("balancer"));
    // The start creates these with the lobby.
    frmWindowHistory = new TfrmWindowHistory;
    login = new Tlogin;
    ASSERT_TRUE(Wait([] { return ScreenName == "ann"; }));
    lobby_form1->show();
    lobby_form1->raise();

    // The lobby's login controls are gone once the player is logged in.
    for (const char* name : {"Login_Button", "shLogin2"}) {
        auto* control = lobby_form1->findChild<QWidget*>(name);
        ASSERT_TRUE(control) << name;
        EXPECT_FALSE(control->isVisible()) << name;
    }

    // A double click on the table's row in the lobby's list joins it.
    QTableView* view = lobby_form1->Window->ViewGames;
    ASSERT_TRUE(Wait([&] { return view->model()->rowCount() > 0; }));
    const QRect cell = view->visualRect(view->model()->index(0, 1));
    ASSERT_TRUE(X_Click(view->viewport()->mapToGlobal(cell.center()), true));
    ASSERT_TRUE(Wait([] {
        return lobby_form1->TableExists(0) && lobby_form1->ListTables[0]->isVisible();
    }));
    TfrmTable* t = lobby_form1->ListTables[0];
    t->raise();
    t->activateWindow();
    EXPECT_TRUE(t->windowTitle().contains("Stakes: 10/20 NL")) << t->windowTitle().toStdString();

    // A watcher sees neither the option boxes nor Rebuy.
    for (QWidget* w : std::initializer_list<QWidget*>{t->CheckSitOut, t->chkAutoAnte,
                                                      t->chkWaitbb, t->chkAutoFold,
                                                      t->Rebuy_button1})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();

    // Sit down: the seat's button, then OK at the buy-in panel's minimum.
    int seat = -1;
    for (int i = 0; i < t->Max_Players && seat < 0; ++i)
        if (t->Player(i).Name.isEmpty() && t->Join_Buttons[size_t(i)]->isVisible()) seat = i;
    ASSERT_GE(seat, 0);
    ASSERT_TRUE(Wait([&] { return bool(QApplication::topLevelAt(
                               t->Join_Buttons[size_t(seat)]->mapToGlobal(QPoint(4, 4))) == t); }));
    ASSERT_TRUE(Click(t->Join_Buttons[size_t(seat)]));
    ASSERT_TRUE(Wait([&] { return t->Panel_buy->isVisible(); }));
    auto* ok = t->findChild<QPushButton*>("Ok_button");
    ASSERT_TRUE(Click(ok));
    ASSERT_TRUE(Wait([&] { return t->Player(seat).Name == "ann"; }));
    // The buy-in's hint: both lines readable, and a close button.
    ASSERT_TRUE(Wait([&] { return t->PanelMsgTable->isVisible(); }));
    EXPECT_GE(t->LabelMsgTable->height(), 2 * t->LabelMsgTable->fontMetrics().height());
    EXPECT_TRUE(t->BtnCloseTableMsg->isVisible());
    ASSERT_TRUE(Click(t->BtnCloseTableMsg));
    ASSERT_TRUE(Wait([&] { return !t->PanelMsgTable->isVisible(); }));
    EXPECT_TRUE(t->CheckSitOut->isVisible());
    EXPECT_EQ(t->chkAutoAnte->text(), "Auto Blind");
    EXPECT_FALSE(t->chkAutoFold->isVisible());

    // Hands: answer every prompt by its button; the first hand's prompt comes while the
    // last-hand picture and the login dialog are open, and the table still takes the click.
    const QString slot = t->Table_Index;
    int answered = 0;
    bool others_open = false;
    while (answered < 8) {
        QPushButton* b = nullptr;
        ASSERT_TRUE(Wait([&] { return (b = Shown_Action(t)) != nullptr; }, 60000))
            << "no prompt after " << answered << " answers";
        // What the call button says is what the prompt asks.
        if (b == t->Button9 && t->Call_Amount < t->Player(seat).Balance) {
            EXPECT_EQ(b->text(), "Call " + t->Shown_Amount(t->Call_Amount));
        }
        if (!others_open && !t->Last_Hand_Picture.isNull()) {
            // A hand ended: open the last-hand picture and the login dialog beside the table.
            ASSERT_TRUE(Click(t->spSkinButtonLastHand));
            ASSERT_TRUE(Wait([] { return frmWindowHistory && frmWindowHistory->isVisible(); }));
            frmWindowHistory->move(t->frameGeometry().right() + 20, 0);
            lobby_form1->login_menuClick();
            ASSERT_TRUE(Wait([] { return login->isVisible(); }));
            login->move(t->frameGeometry().right() + 20, 500);
            others_open = true;
            ASSERT_TRUE(Wait([&] { return (b = Shown_Action(t)) != nullptr; }, 60000));
        }
        const int sent = int(server.All("game").size());
        ASSERT_TRUE(Click(b)) << "answer " << answered;
        ASSERT_TRUE(Wait([&] {
            const QStringList now = server.All("game");
            for (int i = sent; i < now.size(); ++i)
                if (now[i].startsWith("CLIENT " + slot + ' ') && !now[i].contains(" muck "))
                    return true;
            return false;
        })) << "the click sent nothing (answer " << answered << ")";
        ++answered;
    }
    EXPECT_TRUE(others_open);
    login->reject();
    delete login;
    login = nullptr;
    delete frmWindowHistory;
    frmWindowHistory = nullptr;

    delete lobby_form1;
    lobby_form1 = nullptr;
    delete frmLogs;
    frmLogs = nullptr;
    QDir::setCurrent(oldCwd);
}

}  // namespace
