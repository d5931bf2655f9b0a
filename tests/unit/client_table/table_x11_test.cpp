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
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>

#include "client/dialogs/game_options_form.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/login_form.h"
#include "client/services/config.h"
#include "client/services/game_options_record.h"
#include "client/services/logs_form.h"
#include "client/table/history_form.h"
#include "client/table/table_canvas.h"
#include "client/table/table_form.h"
#include "client/table/table_paint.h"
#include "client/table/window_history_form.h"
#include "live_lobby.h"
#include "lobby_start.h"
#include "x11_clicks.h"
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

// The windows the start creates with the lobby are freed before it.
class TableX11 : public Live_Lobby {
protected:
    void TearDown() override {
        delete login;
        login = nullptr;
        delete frmWindowHistory;
        frmWindowHistory = nullptr;
        delete game_options;
        game_options = nullptr;
        Live_Lobby::TearDown();
    }

    // As Start_Lobby, with the client's settings pointed at the server's site before the
    // lobby reads them: the site's port is known only once the server runs.
    void Start_Lobby_With_Site(const QMap<QString, QString>& scenarios, const QString& site,
                               const QStringList& args) {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).absolutePath() + "/client/";
        ASSERT_TRUE(Make_Client_Folder(root));
        ASSERT_TRUE(server.Start(dir.path(), scenarios, {{"web", site}}, {}, args));
        QFile config(root + "files/Config.Dat");
        ASSERT_TRUE(config.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(config.readAll());
        config.close();
        text.replace("[Client]\n", QString("[Client]\nDomain_name=http://127.0.0.1:%1\n")
                                       .arg(server.Port("web")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        config.write(text.toUtf8());
        config.close();
        oldCwd = Start_Lobby_In(root, server.Port("balancer"));
    }
};

TEST_F(TableX11, HandsPlayedByClickingWhileOtherWindowsAreOpen) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "needs a real X server (xvfb-run)";
    Start_Lobby({{"balancer", kBalancer}, {"list", kList}, {"game", kGame}},
                {"--dealer", "game", "--tables", Write_File("tables.txt", kTables), "--seed", "5",
                 "--bot-pause", "0", "--hand-pause", "0.5", "--start-delay", "0", "--turn-time",
                 "60", "--deal-when-seated"});
    // The start creates these with the lobby.
    frmWindowHistory = new TfrmWindowHistory;
    login = new Tlogin;
    ASSERT_TRUE(Wait([] { return lobby_form1->Context().ScreenName == "ann"; }));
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
    for (int i = 0; i < t->Game().Max_Players && seat < 0; ++i)
        if (t->Game().Player(i).Name.isEmpty() && t->Join_Buttons[size_t(i)]->isVisible()) seat = i;
    ASSERT_GE(seat, 0);
    ASSERT_TRUE(Wait([&] { return bool(QApplication::topLevelAt(
                               t->Join_Buttons[size_t(seat)]->mapToGlobal(QPoint(4, 4))) == t); }));
    ASSERT_TRUE(Click(t->Join_Buttons[size_t(seat)]));
    ASSERT_TRUE(Wait([&] { return t->Panel_buy->isVisible(); }));
    auto* ok = t->findChild<QPushButton*>("Ok_button");
    ASSERT_TRUE(Click(ok));
    ASSERT_TRUE(Wait([&] { return t->Game().Player(seat).Name == "ann"; }));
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
    const QString slot = t->Game().Table_Index;
    int answered = 0;
    bool others_open = false;
    while (answered < 8) {
        QPushButton* b = nullptr;
        ASSERT_TRUE(Wait([&] { return (b = Shown_Action(t)) != nullptr; }, 60000))
            << "no prompt after " << answered << " answers";
        // What the call button says is what the prompt asks.
        if (b == t->Button9 && t->Game().Call_Amount < t->Game().Player(seat).Balance) {
            EXPECT_EQ(b->text(), "Call " + t->Game().Shown_Amount(t->Game().Call_Amount));
        }
        if (!others_open && !t->Last_Hand_Picture.isNull()) {
            // A hand ended: open the last-hand picture and the login dialog beside the table.
            ASSERT_TRUE(Click(t->spSkinButtonLastHand));
            ASSERT_TRUE(Wait([] { return frmWindowHistory && frmWindowHistory->isVisible(); }));
            // Beside the table, inside the screen (within the pixel of a frame estimated before
            // the window manager drew it).
            ASSERT_TRUE(Wait([&] {
                const QRect f = frmWindowHistory->frameGeometry();
                return f.left() > t->frameGeometry().left() &&
                       frmWindowHistory->screen()->availableGeometry().adjusted(-1, -1, 1, 1).contains(f);
            })) << "last hand at " << frmWindowHistory->frameGeometry().x() << ','
                << frmWindowHistory->frameGeometry().y() << ' '
                << frmWindowHistory->frameGeometry().width() << 'x'
                << frmWindowHistory->frameGeometry().height() << ", client at "
                << frmWindowHistory->geometry().x() << ','  << frmWindowHistory->geometry().y();
            lobby_form1->login_menuClick();
            ASSERT_TRUE(Wait([] { return login->isVisible(); }));
            login->move(t->frameGeometry().right() + 20, 500);
            others_open = true;
            ASSERT_TRUE(Wait([&] { return (b = Shown_Action(t)) != nullptr; }, 60000));
        }
        const int sent = int(server.All("game").size());
        // A table that waits for the player is never covered, not even by the picture he opened.
        ASSERT_TRUE(Wait([&] { return bool(On_Top(b)); })) << On_Top(b).message();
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
}

// Two tables: Lindenhall with two bots and free seats, Duel full with its two bots.
const char kTwoList[] =
    "ignore PING .*\nignore PONG .*\n"
    "on (UPDATE|LIST) .*\n"
    "reply TOTAL POKER 2\n"
    "reply CHANNEL POKER|FUN|Lindenhall|10/20 NL|Texas Hold'em|2|2|0|0|all\n"
    "reply CHANNEL POKER|FUN|Duel|10/20 NL|Texas Hold'em|2|0|0|0|all\n"
    "reply TS ${now}\nreply #END\n"
    "stay-open\n";

const char kTwoTables[] =
    "CHANNEL POKER|FUN|Lindenhall|10/20 NL|Texas Hold'em|2|2|0|0|all\n"
    "GR 0 poker info Lindenhall rules min_player=2 max_player=4 min_buyin=40000 "
    "max_buyin=200000 watching=0\n"
    "GR 0 poker info Lindenhall players Pia,150000,1,Per,150000,1,\n"
    "CHANNEL POKER|FUN|Duel|10/20 NL|Texas Hold'em|2|0|0|0|all\n"
    "GR 0 poker info Duel players Ada,150000,1,Bo,150000,1,\n";

// Double-clicks the lobby's row of the table and waits for its window. The click is placed
// from the lobby window's origin as the X server has it; the list's own record of the events
// says whether they came as a double click (the two clicks of a loaded machine may come too
// far apart to be one, which opens nothing: clicked again) and on which row.
TfrmTable* Open_By_Row(Test_Server& server, const QString& name) {
    QTableView* view = lobby_form1->Window->ViewGames;
    const auto find_row = [&] {
        for (int r = 0; r < view->model()->rowCount(); ++r)
            for (int c = 0; c < view->model()->columnCount(); ++c)
                if (view->model()->index(r, c).data().toString().split(' ', Qt::SkipEmptyParts)
                        .contains(name))
                    return view->model()->index(r, c);
        return QModelIndex();
    };
    const auto rows = [&] {
        QStringList seen;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            for (int c = 0; c < view->model()->columnCount(); ++c)
                seen << view->model()->index(r, c).data().toString();
        return seen.join('|').toStdString();
    };
    const int sent = int(server.All("game").size());
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        QModelIndex row;
        if (!Wait([&] { return (row = find_row()).isValid(); })) {
            ADD_FAILURE() << "no row " << name.toStdString() << ": " << rows();
            return nullptr;
        }
        lobby_form1->raise();
        if (!Wait([&] { return bool(On_Top(view->viewport())); })) {
            ADD_FAILURE() << "the list is covered: " << On_Top(view->viewport()).message();
            return nullptr;
        }
        Pointer_Log clicks(view->viewport());
        if (!X_Click_In(view->viewport(), view->visualRect(row).center(), true)) {
            ADD_FAILURE() << "xdotool failed";
            return nullptr;
        }
        // The X server hands both releases over in order after the presses.
        if (!Wait([&] { return clicks.Count(QEvent::MouseButtonRelease) >= 2; })) {
            ADD_FAILURE() << "the list got " << clicks.events.size() << " of the clicks' events";
            return nullptr;
        }
        const std::optional<QPoint> twice = clicks.Last(QEvent::MouseButtonDblClick);
        if (!twice) continue;
        const QModelIndex hit = view->indexAt(*twice);
        if (hit.row() != find_row().row()) {
            ADD_FAILURE() << "the double click came on row " << hit.row() << " ("
                          << hit.data().toString().toStdString() << "), not on "
                          << name.toStdString() << ": " << rows();
            return nullptr;
        }
        opened = true;
    }
    if (!opened) {
        ADD_FAILURE() << "three double clicks came as single clicks";
        return nullptr;
    }
    TfrmTable* found = nullptr;
    if (!Wait([&] {
            for (const auto& t : lobby_form1->ListTables)
                if (t && t->isVisible() && t->Game().Table_Name == name) found = t;
            return found != nullptr;
        })) {
        QStringList open;
        for (const auto& t : lobby_form1->ListTables)
            if (t) open << t->Game().Table_Name + (t->isVisible() ? "" : " (hidden)");
        ADD_FAILURE() << "no window for " << name.toStdString() << " after its double click; open: "
                      << open.join(", ").toStdString() << "; sent: "
                      << server.All("game").mid(sent).join(" | ").toStdString();
        return nullptr;
    }
    found->raise();
    found->activateWindow();
    return found;
}

// What the X server shows at a global point.
QColor Screen_Pixel(QPoint global) {
    return QGuiApplication::primaryScreen()->grabWindow(0, global.x(), global.y(), 1, 1)
        .toImage()
        .pixelColor(0, 0);
}

bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 30 && std::abs(a.green() - b.green()) < 30 &&
           std::abs(a.blue() - b.blue()) < 30;
}

// The horizontal span of the seats' join buttons.
int Seats_Span(TfrmTable* t) {
    int left = INT_MAX, right = INT_MIN;
    for (int i = 0; i < t->Game().Max_Players; ++i) {
        const QRect r = t->Join_Buttons[size_t(i)]->geometry();
        left = std::min(left, r.center().x());
        right = std::max(right, r.center().x());
    }
    return right - left;
}

TEST_F(TableX11, AvatarsWaitingListHistoryOptionsAndAResizedTable) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "needs a real X server (xvfb-run)";
    const QString tables = Write_File("tables.txt", kTwoTables);
    // The operator's site with the pictures the bots wear.
    const QString site = dir.path() + "/web";
    const QString serverDir = QStringLiteral(ZENTAK_TEST_SERVER).section('/', 0, -2);
    QProcess paint;
    paint.start("python3", {"-c",
                            "import sys; sys.path.insert(0, sys.argv[1]); import web_side; "
                            "web_side.write_demo_site(sys.argv[2])",
                            serverDir, site});
    ASSERT_TRUE(paint.waitForFinished(60000) && paint.exitCode() == 0);
    // No --deal-when-seated: Duel deals to its bots while it is watched.
    Start_Lobby_With_Site({{"balancer", kBalancer}, {"list", kTwoList}, {"game", kGame}}, site,
                          {"--dealer", "game", "--tables", tables, "--seed", "7", "--bot-pause",
                           "0.2", "--hand-pause", "0.5", "--start-delay", "0", "--turn-time",
                           "60", "--timeout", "600"});
    ASSERT_TRUE(lobby_form1->Context().ClientConfig.Domain_name.startsWith("http://127.0.0.1:"))
        << lobby_form1->Context().ClientConfig.Domain_name.toStdString();
    game_options = new Tgame_options;
    ASSERT_TRUE(Wait([] { return lobby_form1->Context().ScreenName == "ann"; }));
    lobby_form1->move(0, 0);
    lobby_form1->show();
    lobby_form1->raise();

    // The full table: its bots wear their own avatars, as the screen shows them.
    TfrmTable* duel = Open_By_Row(server, "Duel");
    ASSERT_TRUE(duel);
    for (int seat = 0; seat < duel->Game().Max_Players; ++seat) {
        ASSERT_TRUE(Wait([&] {
            const QString file = duel->Game().Player(seat).Avatar_File;
            return file.contains("tempAvatarImages") && !file.endsWith("no_img.png");
        })) << "seat "
            << seat << ": " << duel->Game().Player(seat).Avatar_File.toStdString();
        const QImage picture =
            QImage(duel->Game().Player(seat).Avatar_File)
                .scaled(Avatar_Size, Avatar_Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        ASSERT_FALSE(picture.isNull());
        const QColor face = picture.pixelColor(Avatar_Size / 2, Avatar_Size / 2);
        EXPECT_GT(std::max({face.red(), face.green(), face.blue()}) -
                      std::min({face.red(), face.green(), face.blue()}),
                  60)
            << "the bot's avatar should not be the grey stand-in";
        // Read where the seat is now at every look: the window may still be moving into place.
        QColor shown;
        EXPECT_TRUE(Wait([&] {
            const QRect avatar = Seat_Items(duel->Game().Points, seat).Avatar;
            shown = Screen_Pixel(duel->PanelMesa->mapToGlobal(avatar.center()));
            return Near(shown, face);
        })) << "seat " << seat << " shows " << shown.name().toStdString()
            << ", its avatar is " << face.name().toStdString();
    }

    // The table's Options button opens the options; showing the dealer's texts there fills
    // the table's history.
    ASSERT_TRUE(Click(duel->Options_button1));
    ASSERT_TRUE(Wait([] { return game_options->isVisible(); }));
    game_options->move(duel->frameGeometry().right() + 20, 0);
    game_options->raise();
    ASSERT_TRUE(Wait([] { return bool(On_Top(game_options->bOk)); }));
    // A box is clicked on its tick.
    if (game_options->CheckDealer->isChecked()) {
        ASSERT_TRUE(Click(game_options->CheckDealer,
                          QPoint(8, game_options->CheckDealer->height() / 2)));
    }
    ASSERT_FALSE(game_options->CheckDealer->isChecked());
    ASSERT_TRUE(Click(game_options->bOk));
    ASSERT_TRUE(Wait([] { return !game_options->isVisible(); }));
    EXPECT_EQ(lobby_form1->Context().GameOptions[2], "of");

    // Its hands fill the history, and the lobby's menu offers it.
    QAction* item = nullptr;
    ASSERT_TRUE(Wait([&] {
        for (QAction* a : lobby_form1->spSkinPopupHistory->actions())
            if (a->objectName() == "mnuHistoryDuel" && a->isVisible()) item = a;
        return item != nullptr;
    }, 60000)) << "no history rows for the menu";

    // A watcher joins its waiting list with the button at its place; the position shows,
    // clear of the buttons beside it.
    ASSERT_TRUE(Wait([&] { return duel->Waiting_List_button->isVisible(); }));
    ASSERT_TRUE(Click(duel->Waiting_List_button));
    auto* place = duel->findChild<QLabel*>("Label_ImWaiting");
    ASSERT_TRUE(place);
    ASSERT_TRUE(Wait([&] {
        return place->isVisible() && place->text() == "You are in the waiting list at position 1";
    })) << place->text().toStdString();
    EXPECT_TRUE(On_Top(place));
    for (QObject* o : place->parent()->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w != place && w->isVisible()) {
            EXPECT_FALSE(w->geometry().intersects(place->geometry()))
                << w->objectName().toStdString() << " covers the position";
        }
    }
    // The server's report trails the wire.
    EXPECT_TRUE(Wait([&] { return server.All("game").contains("CLIENT 0 wait"); }));

    // Its history is kept: once closed, the lobby's hand-history button opens it again.
    const QPointer<TfHistory> duelHistory = duel->History_Form;
    duel->close();
    ASSERT_TRUE(Wait([&] { return !duel->isVisible(); }));
    auto* histories = lobby_form1->findChild<QToolButton*>("spSkinMenuHistories");
    ASSERT_TRUE(histories);
    lobby_form1->raise();
    lobby_form1->activateWindow();
    ASSERT_TRUE(Wait([&] { return bool(On_Top(histories)); }));
    // The button's menu runs its own event loop: its item is clicked from within it.
    QMenu* menu = lobby_form1->spSkinPopupHistory;
    bool itemClicked = false;
    QTimer pick;
    pick.setInterval(50);
    QObject::connect(&pick, &QTimer::timeout, [&] {
        if (!menu->isVisible() || itemClicked) return;
        itemClicked = true;
        pick.stop();
        X_Click(menu->mapToGlobal(menu->actionGeometry(item).center()));
        // A click that missed the item would leave the menu's loop running.
        if (!QTest::qWaitFor([&] { return !menu->isVisible(); }, 10000)) {
            ADD_FAILURE() << "the item's click did not close the menu";
            menu->close();
        }
    });
    pick.start();
    ASSERT_TRUE(Click(histories));
    ASSERT_TRUE(Wait([&] { return itemClicked && !menu->isVisible(); }));
    const int tag = item->data().toInt();
    ASSERT_TRUE(tag >= 0 && tag < lobby_form1->ListHistories.size());
    TfHistory* history = lobby_form1->ListHistories[tag];
    ASSERT_TRUE(history);
    EXPECT_TRUE(Wait([&] { return history->isVisible(); }));
    EXPECT_EQ(history, duelHistory.data()) << "the menu opened another table's history";
    EXPECT_FALSE(history->History_Set().Hands.isEmpty());
    history->hide();

    // The other table at 1000 x 750: the seats spread with the felt, and every control used
    // below is clicked where it now lies.
    TfrmTable* t = Open_By_Row(server, "Lindenhall");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->width(), 800);
    const int span800 = Seats_Span(t);
    t->resize(1000, 750);
    ASSERT_TRUE(Wait([&] { return t->PanelMesa->width() == 1000; }));
    EXPECT_NEAR(Seats_Span(t), span800 * 1.25, span800 * 0.05);
    const int right = t->Panel_bottom->width();
    EXPECT_GT(t->Options_button1->geometry().right(), right - 400);

    // Sit, buy in and answer prompts at the resized table.
    t->raise();
    t->activateWindow();
    int seat = -1;
    for (int i = 0; i < t->Game().Max_Players && seat < 0; ++i)
        if (t->Game().Player(i).Name.isEmpty() && t->Join_Buttons[size_t(i)]->isVisible()) seat = i;
    ASSERT_GE(seat, 0);
    ASSERT_TRUE(Click(t->Join_Buttons[size_t(seat)]));
    ASSERT_TRUE(Wait([&] { return t->Panel_buy->isVisible() && t->Ok_button->isEnabled(); }));
    ASSERT_TRUE(Click(t->Ok_button));
    ASSERT_TRUE(Wait([&] { return t->Game().Player(seat).Name == "ann"; }));
    const QString slot = t->Game().Table_Index;
    for (int answered = 0; answered < 3; ++answered) {
        QPushButton* b = nullptr;
        ASSERT_TRUE(Wait([&] { return (b = Shown_Action(t)) != nullptr; }, 60000))
            << "no prompt after " << answered << " answers";
        const int sent = int(server.All("game").size());
        // A table that waits for the player is never covered, not even by the picture he opened.
        ASSERT_TRUE(Wait([&] { return bool(On_Top(b)); })) << On_Top(b).message();
        ASSERT_TRUE(Click(b)) << "answer " << answered;
        ASSERT_TRUE(Wait([&] {
            const QStringList now = server.All("game");
            for (int i = sent; i < now.size(); ++i)
                if (now[i].startsWith("CLIENT " + slot + ' ') && !now[i].contains(" muck "))
                    return true;
            return false;
        })) << "the click sent nothing (answer " << answered << ")";
    }
}

}  // namespace
