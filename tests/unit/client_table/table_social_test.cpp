// Chat, the message bar and the table's timers, notes and the profile panel of a real table
// window: a real lobby against the test server, whose scenario sends any line the test names
// ("ECHO line ...") through the socket, the drain and the dispatch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBrush>
#include <QCursor>
#include <QDesktopServices>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/lobby/window_registry.h"
#include "client/services/config.h"
#include "client/services/game_options_record.h"
#include "client/services/logs_form.h"
#include "client/table/history_form.h"
#include "client/table/notes_form.h"
#include "client/table/player_notes.h"
#include "client/table/profile_panel.h"
#include "client/table/table_canvas.h"
#include "client/table/table_form.h"
#include "client/table/table_paint.h"
#include "common/users_file.h"
#include "lobby_start.h"
#include "platform/message_dialogs.h"
#include "platform/window_place.h"
#include "platform/paths.h"
#include "test_server_process.h"

namespace {

const char kGame[] =
    "ignore PING .*\nignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore UPBAL ALL\n"
    "on ECHO open (?P<slot>\\d+) (?P<room>\\S+)(?P<extra>.*)\n"
    "reply GR ${slot} poker ok join\n"
    "reply GR ${slot} poker state room ruleset=\"Texas Hold'em\" room=${room} players=3 "
    "currency=FUN dealer=2 pot=0 timer=0${extra}\n"
    "reply GR ${slot} poker state rules max_player=6 has_blind=1 watching=2\n"
    "reply GR ${slot} poker state player seat=1 name=Jonas balance=10000 out= bet= folded= "
    "allin= country=- avatar=no_avatar level=0 key=7001 rank=null\n"
    "reply GR ${slot} poker state player seat=4 name=Marta balance=8000 out= bet= folded= "
    "allin= country=- avatar=no_avatar level=0 key=7004 rank=null\n"
    "reply GR ${slot} poker state player seat=7 name=Pia balance=8000 out= bet= folded= "
    "allin= country=- avatar=no_avatar level=0 key=7007 rank=null\n"
    "reply GR ${slot} poker state end\n"
    "on ECHO line (?P<text>.+)\n"
    "reply ${text}\n"
    "expect PROTOCOL 4\nexpect PROMOINFO\n"
    "stay-open\n";

class TableSocial : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).absolutePath() + "/client/";
        QDir().mkpath(root + "files");
        QDir().mkpath(root + "images");
        for (const char* file : {"Config.Dat", "lang_en.txt"})
            QFile::copy(QStringLiteral(ZENTAK_ASSETS_FILES) + '/' + file, root + "files/" + file);
        QFile::copy(QStringLiteral(ZENTAK_CLIENT_DIR) + "/images/info.png",
                    root + "images/info.png");
        ASSERT_TRUE(Write_Users_File(root + "files/users.dat", {"upd=1"}));
        QFile notes(root + "files/Notes.txt");
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("jonas|calls too much\r\nPia|x\r\n");
        notes.close();
        ASSERT_TRUE(server.Start(dir.path(),
                                 {{"balancer", kBalancer}, {"list", kQuietList}, {"game", kGame}}));
        oldCwd = Start_Lobby_In(root, server.Port("balancer"));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return server.All("game").contains("PROMOINFO"); }, 20000));
        lobby_form1->Context().Max_Tables = 4;
        lobby_form1->Session->Connected();
        lobby_form1->Context().UserName = "Marta";
        lobby_form1->Context().ScreenName = "Marta";
    }

    void TearDown() override {
        lobby_form1->Context().UserName = "GUEST";
        lobby_form1->Context().ScreenName.clear();
        lobby_form1->Session->Connected();
        lobby_form1->Free_Notes_Forms();
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
        QDir::setCurrent(oldCwd);
    }

    // extra: more words of the snapshot's room line.
    TfrmTable* Open(const QString& room, const QString& extra = QString()) {
        Joining_TableName = room;
        lobby_form1->Sending_socket("ECHO open 0 " + room + extra);
        [&] {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return lobby_form1->TableExists(0) && lobby_form1->ListTables[0]->isVisible();
                },
                10000));
        }();
        TfrmTable* t = lobby_form1->TableExists(0) ? lobby_form1->ListTables[0].data() : nullptr;
        Sent();
        return t;
    }

    // A line from the server, handled before this returns.
    void Line(const QString& text) {
        const int before = Handled();
        lobby_form1->Sending_socket("ECHO line " + text);
        lobby_form1->Sending_socket("ECHO line GR 0 poker marker");
        // The marker is handled after the line.
        [&] { ASSERT_TRUE(QTest::qWaitFor([&] { return Handled() > before; }, 10000)); }();
    }
    int Handled() const {
        return lobby_form1->TableExists(0) ? lobby_form1->ListTables[0]->Lines_Count : 0;
    }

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
                !l.startsWith("POPUPINFO") && !l.startsWith("ECHO") && l != "UPBAL ALL")
                lines << l;
        }
        seen = all.indexOf(mark) + 1;
        return lines;
    }

    // The notes window that is open (closed ones wait for their deletion).
    static TNotes_form* Open_Notes(int* count = nullptr) {
        TNotes_form* found = nullptr;
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* notes = qobject_cast<TNotes_form*>(w); notes && !notes->Stored()) {
                found = notes;
                ++n;
            }
        if (count) *count = n;
        return found;
    }

    static QStringList Row(QAbstractItemModel* m, int r) {
        QStringList values;
        for (int c = 0; c < m->columnCount(); ++c) values << m->index(r, c).data().toString();
        return values;
    }

    QTemporaryDir dir;
    QString root, oldCwd;
    Test_Server server;
    int marks = 0;
    qsizetype seen = 0;
};

TEST_F(TableSocial, ChatAndDealerRowsNewestFirstWithTheirHistoryMirrors) {
    TfrmTable* t = Open("Amber");
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->History_Form);
    // A second history item whose name only begins with this table's name stays hidden.
    QAction* other = lobby_form1->spSkinPopupHistory->addAction("Amber Room");
    other->setObjectName("mnuHistoryAmber Room");
    other->setVisible(false);
    QAction* mine = lobby_form1->spSkinPopupHistory->findChild<QAction*>("mnuHistoryAmber");
    if (!mine)
        for (QAction* a : lobby_form1->spSkinPopupHistory->actions())
            if (a->objectName() == "mnuHistoryAmber") mine = a;
    ASSERT_TRUE(mine);
    EXPECT_FALSE(mine->isVisible());

    // The sender is the text before the first colon; everything after it is the comment.
    Line("CHAT 0 Jonas: hi: <b>there</b>");
    ASSERT_EQ(t->ViewChat->rowCount(), 1);
    EXPECT_EQ(Row(t->ViewChat, 0), (QStringList{"", "Jonas", "", " hi: <b>there</b>", "1"}));
    EXPECT_TRUE(mine->isVisible());
    EXPECT_FALSE(other->isVisible());

    // A bet with the dealer's lines on: a dealer row with its play counted once.
    lobby_form1->Context().GameOptions[2] = "of";
    lobby_form1->Context().GameOptions[7] = "of";
    Line("GRB 0 poker bet 1 500");
    ASSERT_EQ(t->ViewChat->rowCount(), 2);
    const QStringList dealer = Row(t->ViewChat, 0);
    EXPECT_EQ(dealer[0], "Dealer");
    EXPECT_EQ(dealer[1], "Jonas");
    EXPECT_FALSE(dealer[2].isEmpty());
    EXPECT_EQ(dealer[4], "2");
    EXPECT_EQ(Row(t->ViewChat, 1)[1], "Jonas");  // the chat row went down

    const THistorySet set = t->History_Form->History_Set();
    ASSERT_EQ(set.Chat.size(), 1);
    EXPECT_EQ(set.Chat[0].Comment, " hi: <b>there</b>");
    ASSERT_EQ(set.Hands.size(), 1);
    EXPECT_EQ(set.Hands[0].Dealer, "Dealer");
    ASSERT_EQ(set.Stats.size(), 1);
    EXPECT_EQ(set.Stats[0].PlayerHistory, "Jonas");
    EXPECT_EQ(set.Stats[0].Quantity, 1);
    // The grid shows no play column: the verb reads in the comment.
    EXPECT_TRUE(dealer[3].startsWith(dealer[2].trimmed() + ' ')) << dealer[3].toStdString();

    // A long name stays whole and a long line wraps.
    Line("CHAT 0 FoldingFrenzy77: a line long enough to need two rows of the narrow chat grid");
    auto* grid = t->findChild<QTableView*>("cxGridChat");
    ASSERT_TRUE(grid);
    EXPECT_GE(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance("FoldingFrenzy77"));
    EXPECT_GE(grid->rowHeight(0), 2 * grid->fontMetrics().height());

    // Hidden players' chat does not reach the table.
    lobby_form1->Context().GameOptions[3] = "on";
    Line("CHAT 0 Jonas: hidden");
    EXPECT_EQ(t->ViewChat->rowCount(), 3);
    lobby_form1->Context().GameOptions = Default_Game_Options();
}

TEST_F(TableSocial, ChatGridKeepsItsNewestRowsInColourEachSizedAtItsOwnWidths) {
    TfrmTable* t = Open("Amber");
    ASSERT_TRUE(t);
    auto* grid = t->findChild<QTableView*>("cxGridChat");
    ASSERT_TRUE(grid);
    QAbstractItemModel* m = grid->model();
    // A row fits its text whatever rows with the same texts were sized at before.
    const auto fits = [&] {
        const int h = grid->rowHeight(0);
        grid->resizeRowToContents(0);
        return grid->rowHeight(0) == h;
    };
    const QString text = "Al: a line long enough to need two rows of the narrow chat grid";
    Line("CHAT 0 " + text);
    EXPECT_TRUE(fits());
    const int wide = grid->rowHeight(0);
    grid->setColumnWidth(1, grid->width() - 80);  // the text's column narrows
    grid->setColumnWidth(3, 80);
    Line("CHAT 0 " + text);
    EXPECT_TRUE(fits());
    EXPECT_GT(grid->rowHeight(0), wide);
    QFont big = grid->font();
    big.setPointSize(big.pointSize() * 2);
    grid->setFont(big);
    Line("CHAT 0 " + text);
    EXPECT_TRUE(fits());

    // Dealer rows in their colour, chat rows plain; each cell's tip is the whole line.
    lobby_form1->Context().GameOptions[2] = "of";
    lobby_form1->Context().GameOptions[7] = "of";
    Line("GRB 0 poker bet 1 500");
    lobby_form1->Context().GameOptions = Default_Game_Options();
    ASSERT_EQ(m->index(0, 0).data().toString(), "Dealer");
    EXPECT_EQ(m->index(0, 1).data(Qt::ForegroundRole).value<QBrush>().color(),
              QColor(0xff, 0xd5, 0x4f));
    EXPECT_FALSE(m->index(1, 1).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(m->index(1, 3).data(Qt::ToolTipRole).toString(), text.mid(text.indexOf(':') + 1));

    // A flood keeps the newest rows, numbered on from the row before.
    const int before = m->rowCount();
    for (int i = 1; i <= kChat_Rows_Kept; ++i)
        lobby_form1->Sending_socket("ECHO line CHAT 0 Bo: n" + QString::number(i));
    const QString last = " n" + QString::number(kChat_Rows_Kept);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m->index(0, 3).data().toString() == last; }, 20000));
    ASSERT_EQ(m->rowCount(), kChat_Rows_Kept);
    EXPECT_EQ(m->index(0, 4).data().toInt(), before + kChat_Rows_Kept);
    EXPECT_EQ(m->index(kChat_Rows_Kept - 1, 3).data().toString(), " n1");
    EXPECT_EQ(m->index(kChat_Rows_Kept - 1, 4).data().toInt(), before + 1);
}

TEST_F(TableSocial, ADealerFloodReachesTheChatGridOncePerDrainSliceEveryRowInItsPlace) {
    TfrmTable* t = Open("Amber");
    ASSERT_TRUE(t);
    auto* grid = t->findChild<QTableView*>("cxGridChat");
    ASSERT_TRUE(grid);
    QAbstractItemModel* m = grid->model();
    lobby_form1->Context().GameOptions[2] = "of";
    lobby_form1->Context().GameOptions[7] = "of";
    Line("GRB 0 poker bet 1 500");
    // The hand history's hidden grid takes the same rows.
    ASSERT_TRUE(t->History_Form);
    QAbstractItemModel* hands = t->History_Form->cxGridChat->model();
    const int firstHand = t->History_Form->History_Set().Hands.last().IdOrder;
    ASSERT_TRUE(QTest::qWaitFor([&] { return hands->index(0, 4).data().toInt() == firstHand; }));
    const int first = m->index(0, 4).data().toInt();
    int inserts = 0, handInserts = 0;
    QObject::connect(m, &QAbstractItemModel::rowsInserted, grid, [&] { ++inserts; });
    QObject::connect(hands, &QAbstractItemModel::rowsInserted, grid, [&] { ++handInserts; });
    const int slices = lobby_form1->Session->Game_Drain_Slices;
    constexpr int kLines = 300;
    for (int k = 1; k <= kLines; ++k)
        lobby_form1->Sending_socket("ECHO line GRB 0 poker bet 1 500");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return m->index(0, 4).data().toInt() == first + kLines &&
                   hands->index(0, 4).data().toInt() == firstHand + kLines;
        },
        20000));
    lobby_form1->Context().GameOptions = Default_Game_Options();
    // One insert at most per slice of the drain, none per line; the rows as one by one.
    const int drained = lobby_form1->Session->Game_Drain_Slices - slices;
    for (const int n : {inserts, handInserts}) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, drained);
        EXPECT_LT(n, kLines);
    }
    ASSERT_EQ(m->rowCount(), first + kLines);  // numbered from 1, none dropped yet
    for (int r = 0; r <= kLines; ++r) {
        ASSERT_EQ(m->index(r, 4).data().toInt(), first + kLines - r) << r;
        ASSERT_EQ(m->index(r, 0).data().toString(), "Dealer") << r;
        ASSERT_EQ(hands->index(r, 4).data().toInt(), firstHand + kLines - r) << r;
        ASSERT_EQ(hands->index(r, 0).data().toString(), "Dealer") << r;
    }
    EXPECT_EQ(t->History_Form->ViewHistoryFooter->text(),
              QStringLiteral("Play = %1").arg(hands->rowCount()));
    // Each new row sized to its text at the widths shown.
    for (int r : {0, kLines / 2, kLines - 1}) {
        const int h = grid->rowHeight(r);
        grid->resizeRowToContents(r);
        EXPECT_EQ(grid->rowHeight(r), h) << r;
    }
}

TEST_F(TableSocial, EnterSendsOneLineInTwoSecondsAndNeverThePlaceholder) {
    TfrmTable* t = Open("Amber");
    ASSERT_TRUE(t);
    QLineEdit* edit = t->findChild<QLineEdit*>("Edit_chat_new");
    QPushButton* send = t->findChild<QPushButton*>("Send_button");
    ASSERT_TRUE(edit && send);
    ASSERT_FALSE(t->Chat_Placeholder.isEmpty());
    EXPECT_EQ(edit->text(), t->Chat_Placeholder);
    // The untouched placeholder and a blank text send nothing.
    QTest::mouseClick(send, Qt::LeftButton);
    edit->setText("   ");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Sent(), QStringList{});
    EXPECT_TRUE(send->isVisible());

    // Entering the edit clears only the placeholder.
    edit->setText(t->Chat_Placeholder);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(edit, &in);
    EXPECT_EQ(edit->text(), "");
    edit->setText("typed");
    QApplication::sendEvent(edit, &in);
    EXPECT_EQ(edit->text(), "typed");

    edit->setText("hello\tall");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), "");
    EXPECT_FALSE(send->isVisible());
    edit->setText("again");
    QTest::keyClick(edit, Qt::Key_Return);  // within the 2 seconds: ignored
    EXPECT_EQ(Sent(), QStringList{"CHAT 0 hello all"});
    EXPECT_EQ(edit->text(), "again");
    ASSERT_TRUE(QTest::qWaitFor([&] { return send->isVisible(); }, 3000));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Sent(), QStringList{"CHAT 0 again"});
}

TEST_F(TableSocial, CountdownBarTicksOnTheLobbysClockAndXHidesTheBar) {
    TfrmTable* t = Open("Amber");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->Game().My_Seat, 4);
    QWidget* bar = t->findChild<QWidget*>("PanelMsgTable");
    QLabel* label = t->findChild<QLabel*>("LabelMsgTable");
    ASSERT_TRUE(bar && label);
    Line("GRB 0 poker timer start 4");
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(label->text(), "This game will start in 4 seconds");
    EXPECT_FALSE(t->findChild<QPushButton*>("BtnCloseTableMsg")->isVisible());
    EXPECT_GE(bar->height(), 28);
    // The lobby's turn pointer runs it down, one second a step.
    QStringList shown;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (bar->isVisible() && (shown.isEmpty() || shown.last() != label->text()))
                shown << label->text();
            return !bar->isVisible();
        },
        8000));
    EXPECT_EQ(shown,
              (QStringList{"This game will start in 4 seconds", "This game will start in 3 seconds",
                           "This game will start in 2 seconds", "This game will start in 1 seconds",
                           "This game will start in 0 seconds"}));
    EXPECT_FALSE(t->Game().Countdown_On);

    // A hint of two lines lies along the table area's lower edge: no plate and none of the
    // player's cards under it.
    const int lineWidth = t->width() - 80;  // the label's width beside the icon and the X
    const QString twoLines(int(1.5 * lineWidth / label->fontMetrics().horizontalAdvance('w')), 'w');
    t->Display_MsgTable("I", "%s", false, 10, {twoLines});
    ASSERT_EQ(label->height(), 2 * label->fontMetrics().height());
    const QRect barRect(t->PanelMesa->mapFrom(t, bar->pos()), bar->size());
    EXPECT_EQ(barRect.bottom(), t->PanelMesa->height() - 1);
    for (int seat = 0; seat < t->Game().Max_Players; ++seat)
        EXPECT_FALSE(barRect.intersects(Seat_Items(t->Game().Points, seat).Plate)) << seat;
    for (const TCard& card : t->Game().Player(t->Game().My_Seat).Cards)
        EXPECT_FALSE(barRect.intersects(QRect(card.Pos, card.Size))) << card.Pos.y();

    // A bar with its close button: "X" hides it at once and stops its timer.
    t->Display_MsgTable("W", "%s", false, 10, {QString(400, 'w')});
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->height(), 28);  // two lines of text
    QTest::mouseClick(t->findChild<QPushButton*>("BtnCloseTableMsg"), Qt::LeftButton);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(t->TimerMsgTable->isActive());
    // A missing picture still shows the bar.
    t->Display_MsgTable("E", "broken", true, 1);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(TableSocial, CountdownActsOnEverySecondTickOfAStoppedClock) {
    TfrmTable* t = Open("Amber");
    ASSERT_TRUE(t);
    lobby_form1->Timer_pointeur->stop();  // the test steps the lobby's clock itself
    Line("GRB 0 poker timer start 5");
    ASSERT_TRUE(t->Game().Countdown_On);
    QLabel* label = t->findChild<QLabel*>("LabelMsgTable");
    for (int left = 4; left >= 0; --left) {
        t->Tick_StartCountdown();  // the half second between
        EXPECT_EQ(t->Game().Countdown_Seconds, left + 1);
        t->Tick_StartCountdown();
        EXPECT_EQ(label->text(), QString("This game will start in %1 seconds").arg(left));
        EXPECT_EQ(t->MsgTable_Seconds, left);
    }
    t->Tick_StartCountdown();
    t->Tick_StartCountdown();
    EXPECT_FALSE(t->Game().Countdown_On);
    EXPECT_FALSE(t->PanelMsgTable->isVisible());
}

TEST_F(TableSocial, OwnTurnGaugeRunsOnTheSeatTimerAndThePointerRaisesOncePerTurn) {
    TfrmTable* t = Open("Amber");
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->WalkerTimer->isActive());
    Line("GRB 0 poker stage bet 4");
    Line("GRB 0 poker turn 0 4");
    const TPlayer& me = t->Game().Player(4);
    EXPECT_EQ(me.Gauge_Max, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return me.Gauge_Value == 3; }, 5000));
    EXPECT_TRUE(t->Game().Get_OnTurn());
    // Another window has the focus: the pointer counts, and raises the table once this turn.
    lobby_form1->showNormal();
    lobby_form1->activateWindow();
    if (!QTest::qWaitFor([&] { return !t->isActiveWindow(); }, 2000))
        GTEST_SKIP() << "the platform keeps the table active";
    const int before = t->Pointer_Count;
    t->Timer_pointeurTimer();
    EXPECT_EQ(t->Raised_Turn_Tick, t->Game().Turn_Tick);
    EXPECT_FALSE(t->Game().Turn_Frame_Visible);
    t->Timer_pointeurTimer();
    EXPECT_EQ(t->Pointer_Count, before + 2);
    EXPECT_FALSE(t->isActiveWindow());  // the focus stays where the player typed
}

TEST_F(TableSocial, InactivityTimeOutLeavesTheTableAndSaysWhy) {
    TfrmTable* t = Open("Amber");
    ASSERT_TRUE(t);
    Line("GRB 0 poker out 4 1");
    ASSERT_TRUE(t->Timer_out->isActive());
    EXPECT_EQ(t->Timer_out->interval(), 1800000);
    Line("GRB 0 poker out 4 0");
    EXPECT_FALSE(t->Timer_out->isActive());
    Line("GRB 0 poker out 4 1");
    ASSERT_TRUE(t->Timer_out->isActive());
    platform::TakeShownDialogs();
    platform::ScriptAnswers({platform::kOk});
    t->Timer_out->setInterval(50);  // the 30 minutes, shortened
    t->Timer_out->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t || !t->isVisible(); }, 5000));
    EXPECT_EQ(Sent(), QStringList{"CLIENT 0 leave"});
    ASSERT_TRUE(QTest::qWaitFor([] { return !platform::TakeShownDialogs().isEmpty(); }, 3000));
}

TEST_F(TableSocial, ExpiryClockAndNoGameTimerFollowTheTablesLines) {
    TfrmTable* t = Open("Amber", " expire=2");
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->Timer_Expire->isActive());
    QLabel* clock = t->findChild<QLabel*>("Label_Expire2");
    ASSERT_TRUE(clock && clock->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->text() == " 00:00:01 "; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t->Timer_Expire->isActive(); }, 3000));
    EXPECT_EQ(clock->text(), " 00:00:00 ");
    for (int i = 0; i < kSeats; ++i) EXPECT_FALSE(t->Join_Buttons[i]->isVisible()) << i;

    // A hand's start line starts the no-game clean-up; its ante stage stops it.
    Line("GRB 0 poker start");
    EXPECT_TRUE(t->Timer_NoGame->isActive());
    Line("GRB 0 poker stage ante 20");
    EXPECT_FALSE(t->Timer_NoGame->isActive());
    Line("GRB 0 poker start");
    t->Game().Player(1).Cards[0].Show();
    t->Timer_NoGame->setInterval(50);  // the 10 seconds, shortened
    t->Timer_NoGame->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t->Timer_NoGame->isActive(); }, 3000));
    EXPECT_FALSE(t->Game().Player(1).Cards[0].Visible);
}

TEST_F(TableSocial, NotesOpenFromTheSeatAndRoundTripThroughTheFile) {
    TfrmTable* t = Open("Amber");
    ASSERT_TRUE(t);
    // The note of "jonas" in the file belongs to the seat's "Jonas".
    EXPECT_FALSE(t->Game().Player(1).Note_Visible);  // the icon takes the exact name
    const TSeat_Items items = Seat_Items(t->Game().Points, 1);
    QTest::mouseClick(t->PanelMesa, Qt::RightButton, {}, items.Name.center());
    TNotes_form* notes = Open_Notes();
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->windowTitle(), " Notes for Jonas");
    EXPECT_EQ(notes->Memo1->toPlainText(), "calls too much");
    // At the seat's name, moved inside the screen where it does not fit there.
    const QPoint spot = t->PanelMesa->mapToGlobal(items.Name.topLeft() + QPoint(20, 20));
    EXPECT_EQ(notes->pos(), platform::Fit_Inside(QRect(spot, notes->frameGeometry().size()),
                                                 notes->screen()->availableGeometry()));
    // Twice: the same window.
    QTest::mouseClick(t->PanelMesa, Qt::RightButton, {}, items.Plate.bottomRight() - QPoint(2, 2));
    int open = 0;
    EXPECT_EQ(Open_Notes(&open), notes);
    EXPECT_EQ(open, 1);

    notes->Memo1->setPlainText("calls too much   \nbluffs | on the river\n<i>third</i>");
    notes->close();
    QFile f(root + "files/Notes.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        f.readAll(),
        "Pia|x\r\nJonas|calls too much\r\nJonas|bluffs | on the river\r\nJonas|<i>third</i>\r\n");
    f.close();
    EXPECT_TRUE(t->Game().Player(1).Note_Visible);
    EXPECT_EQ(t->Seat_ToolTip(items.Note.center()),
              "calls too much   \nbluffs | on the river\n<i>third</i>");

    // An open note survives a lost connection: taking the windows away saves it, and the
    // notes read again after the balancer still hold it.
    QTest::mouseDClick(t->PanelMesa, Qt::LeftButton, {}, items.Note.center());
    notes = Open_Notes();
    ASSERT_TRUE(notes);
    notes->Memo1->setPlainText("edited before the loss");
    lobby_form1->Free_Notes_Forms();
    lobby_form1->Read_notes();
    EXPECT_EQ(Notes_List, (QStringList{"Pia|x", "Jonas|edited before the loss"}));

    // A cleared memo removes the note and its icon.
    QTest::mouseClick(t->PanelMesa, Qt::RightButton, {}, items.Name.center());
    notes = Open_Notes();
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->Memo1->toPlainText(), "edited before the loss");
    notes->Memo1->clear();
    notes->close();
    EXPECT_EQ(Notes_List, QStringList{"Pia|x"});
    EXPECT_FALSE(t->Game().Player(1).Note_Visible);
    // The note icon of Pia came with her seat.
    EXPECT_TRUE(t->Game().Player(7).Note_Visible);
}

TEST_F(TableSocial, AvatarClickAsksForTheProfileAndTheAnswerFillsThePanel) {
    TfrmTable* t = Open("Amber");
    ASSERT_TRUE(t);
    QWidget* panel = t->findChild<QWidget*>("spSkinPanelProfile");
    ASSERT_TRUE(panel);
    // An empty seat's avatar: nothing.
    QTest::mouseClick(t->PanelMesa, Qt::LeftButton, {},
                      Seat_Items(t->Game().Points, 2).Avatar.center());
    EXPECT_FALSE(panel->isVisible());

    QRect avatar = Seat_Items(t->Game().Points, 7).Avatar;
    QTest::mouseClick(t->PanelMesa, Qt::LeftButton, {}, avatar.center());
    EXPECT_EQ(Sent(), QStringList{"USERPROFILE 0 7007"});
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(t->findChild<QLabel*>("LbPointsProfile")->text(), "Loading");
    avatar.moveTopLeft(t->PanelMesa->mapTo(t, avatar.topLeft()));
    EXPECT_EQ(panel->x() + panel->width() / 2, avatar.left());  // seats 5..9: the left edge
    EXPECT_EQ(panel->y(), avatar.top() - panel->height() / 2);

    // A broken answer changes nothing; a good one fills the panel.
    Line("USERPROFILEDATA 0 7007 40 2000 x 1000");
    EXPECT_EQ(t->findChild<QLabel*>("LbPointsProfile")->text(), "Loading");
    Line("USERPROFILEDATA 0 7007 150 2000 1500 1000");
    EXPECT_EQ(t->findChild<QLabel*>("LbPlayerProfile")->text(), "Pia");
    EXPECT_EQ(t->findChild<QLabel*>("LbPointsProfile")->text(), "1500 pts.");
    EXPECT_EQ(t->findChild<QProgressBar*>("GaugeStarsProfile")->value(), 99);
    auto* rank = t->findChild<QProgressBar*>("GaugeRankProfile");
    EXPECT_EQ(rank->maximum(), 1000);
    EXPECT_EQ(rank->value(), 500);
    // 34 stars of 100 as the panel shows them: the first star filled, the last one empty.
    Line("USERPROFILEDATA 0 7007 34 2000 1500 1000");
    auto* stars = t->findChild<QLabel*>("ImgStars");
    ASSERT_TRUE(stars);
    const QImage shown = panel->grab().toImage();
    const QPoint origin = stars->geometry().topLeft();
    EXPECT_EQ(shown.pixelColor(origin + QPoint(11, 10)), QColor(Qt::yellow));
    EXPECT_NE(shown.pixelColor(origin + QPoint(91, 10)), QColor(Qt::yellow));
    EXPECT_NE(shown.pixelColor(origin + QPoint(91, 10)), QColor(Qt::black));
    EXPECT_TRUE(t->TimerUserProfile->isActive());
    t->TimerUserProfile->setInterval(100);  // the 5 seconds, shortened for the hide
    t->TimerUserProfile->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 3000));

    // A seat that leaves takes its key: a late answer for it shows nothing.
    Line("GRB 0 poker leave Pia 7");
    EXPECT_TRUE(t->Game().Player(7).Profile_Key.isEmpty());

    // The rank picture grows while the mouse is on it.
    const QRect rest = Seat_Items(t->Game().Points, 1).Rank;
    auto move = [&](QPoint at) {
        QMouseEvent e(QEvent::MouseMove, at, t->PanelMesa->mapToGlobal(at), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(t->PanelMesa, &e);
    };
    move(rest.center());
    EXPECT_TRUE(t->Game().Player(1).Rank_Large);
    move(Rank_Rect(Seat_Items(t->Game().Points, 1).Avatar, true).topLeft() + QPoint(1, 1));
    EXPECT_TRUE(t->Game().Player(1).Rank_Large);  // still on the enlarged picture
    move(QPoint(2, 2));
    EXPECT_FALSE(t->Game().Player(1).Rank_Large);
}

// Stands in for the shell's browser.
class TBrowser : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

TEST_F(TableSocial, AvatarMenuOpensThePageOnlyWhenChosenAndTheProfileHidesOnLeave) {
    TfrmTable* t = Open("Amber");
    ASSERT_TRUE(t);
    lobby_form1->Context().ClientConfig.Domain_name = "https://club.example";
    lobby_form1->Context().ClientUrls.PageAvatarsLink = "/avatars.aspx";
    TBrowser browser;
    QDesktopServices::setUrlHandler("https", &browser, "open");
    const QPoint avatar = Seat_Items(t->Game().Points, 7).Avatar.center();
    QTest::mouseClick(t->PanelMesa, Qt::RightButton, {}, avatar);
    auto* menu = t->findChild<QMenu*>("spSkinPopupAvatarMenu");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    EXPECT_EQ(Sent(), QStringList{});  // no notes, no profile request
    menu->close();  // closed without a choice: no page
    EXPECT_TRUE(browser.urls.isEmpty());
    QTest::mouseClick(t->PanelMesa, Qt::RightButton, {}, avatar);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    menu->findChild<QAction*>("YourPictureHere")->trigger();
    ASSERT_EQ(browser.urls.size(), 1);
    EXPECT_EQ(browser.urls[0].toString(), "https://club.example/avatars.aspx");
    // Only web pages reach the shell.
    lobby_form1->Context().ClientConfig.Domain_name = "file:///etc";
    menu->findChild<QAction*>("YourPictureHere")->trigger();
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(browser.urls.size(), 1);

    // The profile panel hides once the cursor is out of it, not while it is inside.
    QWidget* panel = t->findChild<QWidget*>("spSkinPanelProfile");
    QTest::mouseClick(t->PanelMesa, Qt::LeftButton, {}, avatar);
    ASSERT_TRUE(panel->isVisible());
    QEvent leave(QEvent::Leave);
    QCursor::setPos(panel->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(panel, &leave);
    EXPECT_TRUE(panel->isVisible());
    QCursor::setPos(panel->mapToGlobal(QPoint(panel->width(), 5)));  // on the edge: outside
    QApplication::sendEvent(panel, &leave);
    EXPECT_FALSE(panel->isVisible());
}

}  // namespace

namespace {

TEST(TableChatE2E, BotsChatAndThePlayersChatComesBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QDir(dir.path()).absolutePath() + "/client/";
    ASSERT_TRUE(Make_Client_Folder(root));
    const QString scenarios =
        QStringLiteral(ZENTAK_TEST_SERVER).section('/', 0, -2) + "/scenarios/";
    const char game[] =
        "ignore PING .*\nignore INFO .*\nignore GUID .*\nignore POPUPINFO\n"
        "expect PROTOCOL 4\nexpect PROMOINFO\nstay-open\n";
    Test_Server server;
    ASSERT_TRUE(server.Start(
        dir.path(), {{"balancer", kBalancer}, {"list", kQuietList}, {"game", game}}, {}, {},
        {"--dealer", "game", "--tables", scenarios + "demo_list.txt", "--tables",
         scenarios + "demo_game.txt", "--seed", "7", "--bot-pause", "0", "--hand-pause", "1",
         "--start-delay", "1", "--bot-chat", "0.3"}));
    const QString oldCwd = Start_Lobby_In(root, server.Port("balancer"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.All("game").contains("PROMOINFO"); }, 20000));
    lobby_form1->Context().Max_Tables = 4;

    lobby_form1->Sending_socket("JOIN 0 poker Jasperglen");
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return lobby_form1->TableExists(0) && lobby_form1->ListTables[0]->isVisible(); },
        10000));
    TfrmTable* t = lobby_form1->ListTables[0];
    auto chatRows = [&](const QString& player) {
        QStringList comments;
        for (int r = 0; r < t->ViewChat->rowCount(); ++r)
            if (t->ViewChat->index(r, 0).data().toString().isEmpty() &&
                t->ViewChat->index(r, 1).data().toString() == player)
                comments << t->ViewChat->index(r, 3).data().toString();
        return comments;
    };
    // A bot of the table says something: a chat row under a seated bot's name.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (int i = 0; i < kChairs; ++i)
                if (!t->Game().Player(i).Name.isEmpty() &&
                    !chatRows(t->Game().Player(i).Name).isEmpty())
                    return true;
            return false;
        },
        10000));
    ASSERT_TRUE(t->History_Form);
    EXPECT_FALSE(t->History_Form->History_Set().Chat.isEmpty());

    // The player's own line goes out once and comes back from the table under the name the
    // server knows.
    QLineEdit* edit = t->findChild<QLineEdit*>("Edit_chat_new");
    ASSERT_TRUE(edit);
    edit->setText("hello table");
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chatRows("GUEST").isEmpty(); }, 10000));
    EXPECT_EQ(chatRows("GUEST"), QStringList{" hello table"});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.All("game").count("CHAT 0 hello table") > 0; }, 5000));
    EXPECT_EQ(server.All("game").count("CHAT 0 hello table"), 1);

    delete lobby_form1;
    lobby_form1 = nullptr;
    delete frmLogs;
    frmLogs = nullptr;
    QDir::setCurrent(oldCwd);
}

}  // namespace

#include "table_social_test.moc"
