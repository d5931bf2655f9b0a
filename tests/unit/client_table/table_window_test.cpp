// The table window's life from the game connection: a real lobby against the test server,
// whose scenario answers "ECHO open ..." with a table snapshot for a slot. Lines the client sent
// are read from the server's report between two "ECHO mark" lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include "client/lobby/lobby_form.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "client/table/msg_table.h"
#include "client/table/table_canvas.h"
#include "client/table/table_form.h"
#include "client/tournament/tournament_form.h"
#include "common/users_file.h"
#include "lobby_start.h"
#include "platform/paths.h"
#include "test_server_process.h"
#include "tests/unit/session_probe.h"

namespace {

const char kGame[] =
    "ignore PING .*\nignore INFO .*\nignore GUID .*\nignore POPUPINFO\n"
    "on ECHO open (?P<slot>\\d+) (?P<room>\\S+) (?P<max>\\d+) (?P<game>.+)\n"
    "reply GR ${slot} poker ok join\n"
    "reply GR ${slot} poker state room ruleset=\"${game}\" room=${room} players=3 currency=FUN "
    "dealer=2 pot=1250 timer=0\n"
    "reply GR ${slot} poker state rules max_player=${max} has_blind=1 watching=2\n"
    "reply GR ${slot} poker state end\n"
    "on ECHO join (?P<slot>\\d+)\n"
    "reply GR ${slot} poker ok join\n"
    "on ECHO member\n"
    "reply MEMBER 1 2 1700000000 1690000000 face.png\n"
    "on ECHO end (?P<slot>\\d+)\n"
    "reply GR ${slot} poker state end\n"
    "on ECHO probe (?P<n>\\S+)\n"
    "reply PROBED ${n}\n"
    "expect PROTOCOL 4\nexpect PROMOINFO\n"
    "stay-open\n";

class TableWindow : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).absolutePath() + "/client/";
        ASSERT_TRUE(Make_Client_Folder(root));
        QDir().mkpath(dir.path() + "/web/images/avatars");
        QImage face(9, 9, QImage::Format_RGB32);
        face.fill(Qt::red);
        ASSERT_TRUE(face.save(dir.path() + "/web/images/avatars/face.png"));
        ASSERT_TRUE(server.Start(dir.path(),
                                 {{"balancer", kBalancer}, {"list", kQuietList}, {"game", kGame}},
                                 {{"web", dir.path() + "/web"}}));
        oldCwd = Start_Lobby_In(root, server.Port("balancer"));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return server.All("game").contains("PROMOINFO"); }, 20000));
        lobby_form1->Context().Max_Tables = 4;
        lobby_form1->Session->Connected();
    }

    void TearDown() override {
        lobby_form1->Session->Connected();
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
        QDir::setCurrent(oldCwd);
    }

    // Asks the server for a snapshot of a table in slot 0 and waits for its window to show.
    TfrmTable* Open(const QString& room, int maxPlayers = 6,
                    const QString& game = "Texas Hold'em") {
        [&] { ASSERT_TRUE(QTest::qWaitFor([&] { return !lobby_form1->TableExists(0); }, 5000)); }();
        lobby_form1->Sending_socket(
            QString("ECHO open 0 %1 %2 %3").arg(room).arg(maxPlayers).arg(game));
        TfrmTable* t = nullptr;
        [&] {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return lobby_form1->TableExists(0) && lobby_form1->ListTables[0]->isVisible();
                },
                10000));
        }();
        if (lobby_form1->TableExists(0)) t = lobby_form1->ListTables[0];
        Sent();  // the snapshot's own traffic is not part of the case
        return t;
    }

    // What the client sent since the last call, without keep-alive and test traffic.
    QStringList Sent() {
        const QString mark = "ECHO mark" + QString::number(++marks);
        lobby_form1->Sending_socket(mark);
        QStringList all;
        [&] {
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return (all = server.All("game")).contains(mark); }, 10000));
        }();
        QStringList lines;
        for (qsizetype i = seen; i < all.indexOf(mark); ++i) {
            const QString& l = all[i];
            if (!l.startsWith("PING") && !l.startsWith("INFO") && !l.startsWith("GUID") &&
                !l.startsWith("POPUPINFO") && !l.startsWith("ECHO"))
                lines << l;
        }
        seen = all.indexOf(mark) + 1;
        return lines;
    }

    // Every line the server sent before now has been dispatched: its answer to a probe, sent
    // last, is in the lobby's log.
    void Drained() {
        const QString probe = "p" + QString::number(++marks) + "p";
        lobby_form1->Sending_socket("ECHO probe " + probe);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return frmLogs && frmLogs->MemoLog->toPlainText().contains(" -> PROBED " + probe); },
            10000));
    }

    static TfrmMsgTable* Question(TfrmTable* t) { return t->findChild<TfrmMsgTable*>(); }
    static void Answer(TfrmTable* t, bool yes) {
        TfrmMsgTable* q = Question(t);
        ASSERT_TRUE(q && q->isVisible());
        QTest::mouseClick(q->findChild<QPushButton*>(yes ? "spSkinButton1" : "spSkinButton2"),
                          Qt::LeftButton);
    }

    QTemporaryDir dir;
    QString root, oldCwd;
    Test_Server server;
    int marks = 0;
    qsizetype seen = 0;
};

TEST_F(TableWindow, FirstSnapshotShowsTheWindowLaidOutAndHidesTheLobby) {
    lobby_form1->show();
    TfrmTable* t = Open("Amber", 6);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->isWindow());
    EXPECT_EQ(t->parentWidget(), nullptr);  // its own task-bar entry, not owned by the lobby
    EXPECT_EQ(t->Show_Count, 1);
    EXPECT_TRUE(t->Game().Shown_Once);
    EXPECT_FALSE(t->Game().State_Initial);
    EXPECT_EQ(t->Game().Table_Name, "Amber");
    EXPECT_EQ(t->Game().Game_Name, "Texas Hold'em");
    EXPECT_EQ(t->Game().Table_Mode, "Free Money");
    EXPECT_EQ(t->Game().Pot, 1250);
    EXPECT_EQ(t->Game().Player(kBoardSeat).Bet_Text, t->Game().Shown_Amount(1250));
    EXPECT_EQ(t->Stud_Shift, 0);
    EXPECT_EQ(t->Last_Seat, 5);
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->isMinimized(); }, 5000));

    // The seats of a six-seat table keep their join buttons.
    for (int i = 0; i < kSeats; ++i) {
        auto* join = t->findChild<QPushButton*>(QString("Join%1").arg(i));
        ASSERT_TRUE(join);
        EXPECT_EQ(join->isVisible(), i < 6) << i;
        EXPECT_TRUE(join->isEnabled());
        EXPECT_EQ(join->geometry(), t->Layout.joins[i]);
    }
    // The canvas paints the seats at the layout's points.
    EXPECT_EQ(t->Game().Points.Seat_Pos[0], t->Layout.Seat_Pos[0]);
    EXPECT_EQ(t->Game().Points.Dealer_Pos[2], t->Layout.Dealer_Pos[2]);
    EXPECT_TRUE(t->Game().Dealer_Visible);
    EXPECT_EQ(t->Game().Dealer_Seat, 2);

    // More snapshot ends do not show the window or hide the lobby again.
    lobby_form1->showNormal();
    lobby_form1->Sending_socket("ECHO end 0");
    Drained();
    EXPECT_FALSE(lobby_form1->isMinimized());
    EXPECT_EQ(t->Show_Count, 1);

    // Minimise and restore: no show steps, nothing sent.
    t->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->isMinimized(); }, 5000));
    t->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t->isMinimized(); }, 5000));
    EXPECT_EQ(t->Show_Count, 1);
    EXPECT_EQ(Sent(), QStringList{});

    // The lobby command restores the lobby.
    lobby_form1->showMinimized();
    QTest::mouseClick(t->findChild<QPushButton*>("spSkinSpeedButton2"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return !lobby_form1->isMinimized(); }, 5000));
}

TEST_F(TableWindow, CreatedHiddenShownBesideTheLobbyAtTheSnapshotEnd) {
    lobby_form1->show();
    lobby_form1->move(100, 0);  // at the top edge: the table goes 25 below, not above
    Sent();
    lobby_form1->Sending_socket("ECHO join 0");
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->TableExists(0); }, 10000));
    TfrmTable* t = lobby_form1->ListTables[0];
    Drained();
    EXPECT_FALSE(t->isVisible());
    EXPECT_EQ(t->Show_Count, 0);
    lobby_form1->Sending_socket("ECHO end 0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->isVisible(); }, 10000));
    EXPECT_EQ(t->Show_Count, 1);
    // The lobby reaches the right edge of the 800-pixel offscreen screen: 25 to its left, which
    // would leave the screen; the table's frame, wider than the screen, starts at its left edge.
    ASSERT_GT(lobby_form1->frameGeometry().right() + 25, 800);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(t->frameGeometry().left(), area.left());
    EXPECT_GE(t->frameGeometry().top(), area.top());
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->isMinimized(); }, 5000));

    // After a close, a new window in the same slot hides the lobby again at its snapshot end.
    t->close();
    EXPECT_EQ(Sent(), QStringList{"CLIENT 0 leave"});
    ASSERT_TRUE(QTest::qWaitFor([] { return !lobby_form1->isMinimized(); }, 5000));
    TfrmTable* again = Open("Amber");
    ASSERT_TRUE(again);
    EXPECT_TRUE(QTest::qWaitFor([] { return lobby_form1->isMinimized(); }, 5000));
}

TEST_F(TableWindow, ResizeScalesTheTableAndKeepsFourToThree) {
    TfrmTable* t = Open("Amber", 9);
    ASSERT_TRUE(t);
    // The window with its frame may grow to the screen's size; the offscreen screen is only
    // 800 x 600.
    const QSize frame = lobby_form1->frameGeometry().size() - lobby_form1->size();
    EXPECT_EQ(t->maximumSize(), QGuiApplication::primaryScreen()->availableSize() - frame);
    EXPECT_EQ(t->minimumSize(), QSize(800, 600));
    t->setMaximumSize(2000, 1500);
    t->resize(1000, 750);
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->size() == QSize(1000, 750); }, 5000));
    EXPECT_DOUBLE_EQ(t->Width_Ratio, 1.25);
    EXPECT_DOUBLE_EQ(t->Height_Ratio, 1.25);
    EXPECT_EQ(t->Panel_buy->pos(), QPoint(340, 33));
    EXPECT_EQ(t->PanelMesa->geometry(), QRect(0, 0, 1000, 590));
    EXPECT_EQ(t->Layout.seats[0].name_label, QPoint(594, 58));
    EXPECT_EQ(t->Game().Points.Seat_Pos[0], t->Layout.Seat_Pos[0]);      // the canvas paints there
    EXPECT_EQ(t->findChild<QPushButton*>("Join9")->isVisible(), false);  // nine seats
    EXPECT_EQ(t->findChild<QPushButton*>("Join8")->isVisible(), true);

    // Too wide: the table keeps 4:3 in the middle of the window.
    t->resize(1200, 750);
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->size() == QSize(1200, 750); }, 5000));
    EXPECT_EQ(t->PanelMesa->geometry(), QRect(100, 0, 1000, 590));
    EXPECT_EQ(Current_Width, 1000);
    EXPECT_EQ(Current_Height, 750);
    EXPECT_EQ(Sent(), QStringList{});
}

TEST_F(TableWindow, StudSeatsComeFromTheTablesOwnGame) {
    lobby_form1->SelectedGame = "Texas Hold'em";  // the lobby's selection is not this table's
    TfrmTable* t = Open("Birch", 10, "7 Card Stud Hi/Lo");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Game().Game_Name, "7 Card Stud Hi/Lo");
    EXPECT_EQ(t->Stud_Shift, 30);
    EXPECT_EQ(t->Game().Max_Players, 8);
    EXPECT_EQ(t->Last_Seat, 7);
    EXPECT_TRUE(t->findChild<QPushButton*>("Join7")->isVisible());
    EXPECT_FALSE(t->findChild<QPushButton*>("Join8")->isVisible());
    EXPECT_EQ(t->Game().Points.Plate_Width, 137);
    EXPECT_EQ(t->Layout.seats[2].plate, QRect(627, 200, 137, 33));
    EXPECT_EQ(t->Layout.seats[7].plate, QRect(36, 200, 137, 33));
}

TEST_F(TableWindow, RingCloses) {
    // Not seated: no question, the leave line, the slot freed.
    TfrmTable* t = Open("Amber");
    t->close();
    EXPECT_FALSE(Question(t));
    EXPECT_EQ(Sent(), QStringList{"CLIENT 0 leave"});

    // Seated: the question; No keeps everything, Yes leaves.
    t = Open("Amber");
    t->Game().My_Seat = 3;
    t->close();
    ASSERT_TRUE(Question(t));
    EXPECT_EQ(Question(t)->lComments->text(),
              lobby_form1->GetLangText("SDoYouReallyWantToLeaveTheTable"));
    Answer(t, false);
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(t->Game().My_Seat, 3);
    EXPECT_EQ(t->Game().Table_Name, "Amber");
    EXPECT_EQ(Sent(), QStringList{});
    t->close();
    Answer(t, true);
    EXPECT_FALSE(t->isVisible());
    EXPECT_EQ(t->Game().My_Seat, 12);
    EXPECT_FALSE(t->Game().Shown_Once);
    EXPECT_EQ(Sent(), QStringList{"CLIENT 0 leave"});

    // The lobby's own close and the reconnect close ask nothing.
    for (bool reconnect : {false, true}) {
        t = Open("Amber");
        t->Game().My_Seat = 1;
        (reconnect ? t->Reconnect_Close : t->Closing) = true;
        t->close();
        EXPECT_FALSE(Question(t));
        EXPECT_EQ(Sent(), QStringList{"CLIENT 0 leave"}) << reconnect;
    }

    // "Leave Table" asks for the balance, then closes.
    t = Open("Amber");
    QTest::mouseClick(t->findChild<QPushButton*>("Standup_button1"), Qt::LeftButton);
    EXPECT_EQ(Sent(), (QStringList{"UPBAL ALL", "CLIENT 0 leave"}));

    // A close while the connection is lost sends nothing into the next session.
    t = Open("Amber");
    TSession_Probe::Set_Connection_Lost(*lobby_form1->Session, true);
    t->close();
    EXPECT_FALSE(t->isVisible());
    lobby_form1->Session->Connected();
    EXPECT_EQ(Sent(), QStringList{});
}

TEST_F(TableWindow, TournamentCloses) {
    TfrmTournament* tourn = lobby_form1->Create_TournamentWindow(0);
    tourn->Bind_Id("900");
    const auto line = [tourn](const QString& words) {
        tourn->Message_gr_Tournament(("GR 0 tournament " + words).split(' '));
    };
    auto open = [&](const char* type, bool registered) {
        TfrmTable* t = Open("T900");
        t->Game().Tourn_Index = 0;
        t->Game().Tourn_Id = "900";
        t->Game().Tourn_Type = type;
        t->Game().Tourn_Registered = registered;
        t->Game().My_Seat = 2;
        return t;
    };
    const QString unregister = lobby_form1->GetLangText("SYouAreCurrentlyRegisteredAtTheTo") +
                               "\r\n" + lobby_form1->GetLangText("SDoYouWantToUnregister");
    const QString leave = lobby_form1->GetLangText("SDoYouReallyWantToLeaveTheTable");

    // A Sit&Go before its start: unregister; No sends nothing; the lobby's close still asks.
    TfrmTable* t = open("GS", true);
    t->Closing = true;
    t->close();
    ASSERT_TRUE(Question(t));
    EXPECT_EQ(Question(t)->lComments->text(), unregister);
    Answer(t, false);
    EXPECT_EQ(Sent(), QStringList{});
    t->close();
    Answer(t, true);
    EXPECT_EQ(Sent(), (QStringList{"CLIENT 0 leave", "TOURN 0 deregister", "TOURN 0 leave"}));
    EXPECT_FALSE(t->Game().Tourn_Registered);
    EXPECT_EQ(t->Game().Tourn_Index, 0);  // a Sit&Go table keeps its tournament slot

    // Once it has started the question says so, and there is nothing to deregister.
    line("tourn start");
    t = open("GS", true);
    t->close();
    ASSERT_TRUE(Question(t));
    EXPECT_EQ(Question(t)->lComments->text(), leave);
    Answer(t, true);
    EXPECT_EQ(Sent(), (QStringList{"CLIENT 0 leave", "TOURN 0 leave"}));

    // Another tournament: leaves it while its window is hidden, not while it shows.
    t = open("GM", true);
    line("table open 5 T900");
    t->close();
    Answer(t, true);
    EXPECT_EQ(Sent(), (QStringList{"CLIENT 0 leave", "TOURN 0 leave"}));
    EXPECT_EQ(t->Game().Tourn_Index, -1);
    EXPECT_EQ(tourn->State().Tables_Opened, 0);
    tourn->show();
    t = open("GM", true);
    t->close();
    Answer(t, true);
    EXPECT_EQ(Sent(), QStringList{"CLIENT 0 leave"});

    // A tournament window already gone: only the table leaves.
    tourn->Bind_Id("closed");
    t = open("GS", true);
    line("info stats started=0");
    t->close();
    Answer(t, true);
    EXPECT_EQ(Sent(), QStringList{"CLIENT 0 leave"});
}

TEST_F(TableWindow, MemberAvatarComesThroughTheCache) {
    lobby_form1->Context().ClientConfig.Domain_name = "http://127.0.0.1:" + QString::number(server.Port("web"));
    auto* avatar = lobby_form1->findChild<QLabel*>("ImageAvatar");
    ASSERT_TRUE(avatar);
    lobby_form1->Sending_socket("ECHO member");
    ASSERT_TRUE(QTest::qWaitFor([&] { return avatar->pixmap().size() == QSize(9, 9); }, 10000));
    EXPECT_TRUE(QFile::exists(root + "tempAvatarImages/avatars/face.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.Requests("web").isEmpty(); }, 5000));
    EXPECT_EQ(server.Requests("web"), QStringList{"/images/avatars/face.png"});
}

TEST_F(TableWindow, RejoinAfterLogin) {
    TfrmTable* t = Open("Amber");
    t->Message_accepted();
    t->Game().Tourn_Index = 1;
    t->Game().Tourn_Id = "901";
    t->Message_accepted();
    EXPECT_EQ(Sent(), (QStringList{"JOIN 0 poker Amber", "TOURNJOIN 1 901", "JOIN 0 poker Amber"}));
}

}  // namespace
