// The lobby's window lists, their lookups and messages, and the routing of GR lines, on a real
// lobby form offscreen (no connection).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "client/dialogs/loading_form.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/window_registry.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "client/services/message_form.h"
#include "client/session/gr_words.h"
#include "client/table/history_form.h"
#include "client/table/table_form.h"
#include "client/tournament/tournament_form.h"
#include "platform/message_dialogs.h"
#include "platform/window_messages.h"
#include "test_folder.h"

namespace {

// Slot_Of takes a word only if it is made of one to nine ASCII digits, with no trimming and no
// sign. Ten digits are refused even where the number would still fit an int (1234567890 would), so
// the conversion cannot overflow. The last case is a digit of another script, which a general
// Unicode digit test would let through.
TEST(SlotWords, TheWholeWordIsTheSlot) {
    struct C {
        const char* word;
        std::optional<int> slot;
    };
    for (const C& c :
         {C{"0", 0}, C{"1", 1}, C{"12", 12}, C{"007", 7}, C{"999999999", 999999999},
          C{"", std::nullopt}, C{"1a", std::nullopt}, C{"a1", std::nullopt}, C{"-1", std::nullopt},
          C{"+1", std::nullopt}, C{" 1", std::nullopt}, C{"1 ", std::nullopt},
          C{"1.0", std::nullopt}, C{"1234567890", std::nullopt}, C{"\u0663", std::nullopt}})
        EXPECT_EQ(Slot_Of(QString::fromUtf8(c.word)), c.slot) << c.word;
}

// The line splits at each single blank into "GR", "1", "", "poker", "Points=12" and "k=a=b", hence
// six words and "poker" at index 3.
TEST(SlotWords, WordsAndKeyValues) {
    const QStringList w = Line_Words("GR 1  poker Points=12 k=a=b");
    ASSERT_EQ(w.size(), 6);
    EXPECT_EQ(w[2], "");  // two blanks make an empty word
    EXPECT_EQ(Word_At(w, 3), "poker");
    // An index outside the list, past the end or negative, gives an empty word, so callers need no
    // length check on short lines.
    EXPECT_EQ(Word_At(w, 6), "");
    EXPECT_EQ(Word_At(w, -1), "");
    // Keys are compared without regard to case, and the value starts after the first equals sign,
    // so later ones stay part of it.
    EXPECT_EQ(Word_Value(w, "points"), "12");
    EXPECT_EQ(Word_Value(w, "k"), "a=b");
    EXPECT_EQ(Word_Value(w, "missing"), "");
    // Blanks around the number are accepted here, while Slot_Of refuses them: the two are not
    // interchangeable.
    EXPECT_EQ(Whole_Number_Of(" 42 "), 42);
    EXPECT_EQ(Whole_Number_Of("4x"), std::nullopt);
}

// Builds a real lobby with the global forms that its code reaches by name. Tests feed it lines
// through Message_GR or post window messages, call Idle to let the queued work run, and then look
// at the window lists, the log and the message box.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Copy_Asset("files/lang_en.txt");
        // These are globals, so a value left by the previous test would leak into this one. Taking
        // the shown dialogs empties their list for the same reason.
        Joining_TableName.clear();
        Rejoin_On_Leave = false;
        platform::TakeShownDialogs();
        // The log, message and loading forms come before the lobby and are freed after it, so they
        // exist for the lobby's whole life, its destructor included.
        frmLogs = new TfrmLogs;
        Message_form = new TMessage_form;
        Form_Loading = new TForm_Loading;
        lobby = new Tlobby_form1;
        lobby_form1 = lobby;
    }
    void TearDown() override {
        delete lobby;
        lobby_form1 = nullptr;
        // One history can be in this list twice, when two tables of the same name shared it. The
        // QPointers make that harmless: the first delete turns the other entries null, and
        // deleting null does nothing.
        for (auto& h : histories) delete h.data();
        delete Form_Loading;
        Form_Loading = nullptr;
        delete Message_form;
        Message_form = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
    }
    // Lets the event loop run until nothing is pending: posted messages, the release of closed
    // windows and the deferred frees.
    static void Idle() {
        // A handler run in one round may post more work or call deleteLater, so one pass is not
        // enough. DeferredDelete events are sent explicitly because processEvents, called outside
        // a running event loop, leaves them in the queue.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Stands in for a join by the player. Joining_TableName must be set before the window is
    // created, because the history is chosen by that name during creation; Table_Name is filled in
    // afterwards by hand, as no server line does it here.
    TfrmTable* Open(const QString& name) {
        Joining_TableName = name;
        TfrmTable* t = lobby->Create_TableWindow();
        t->Game().Table_Name = name;
        histories.append(t->History_Form);
        return t;
    }
    QString Log() const { return frmLogs->MemoLog->toPlainText(); }
    // A hidden box gives a null string, which compares equal to "". A test that expects ""
    // therefore checks that no message is on screen, whatever text the label still holds.
    QString Message() const {
        return Message_form->isVisible() ? Message_form->Label1->text() : QString();
    }

    Test_Folder folder;
    Tlobby_form1* lobby = nullptr;
    QList<QPointer<TfHistory>> histories;  // they outlive the tables, as in the client
};

// Closing only queues a window for release; its slot stays taken until the event loop is idle.
// That keeps a slot number from meaning two windows within one handler.
TEST_F(Registry, ClosedSlotIsReusedOnlyAfterTheIdleRelease) {
    TfrmTable* a = Open("Amber");
    TfrmTable* b = Open("Birch");
    EXPECT_EQ(a->Game().Table_Index, "0");
    EXPECT_EQ(b->Game().Table_Index, "1");

    // A window opened in the same handler as a close gets another slot.
    b->close();
    // Slot 1 still holds the closed Birch, so Cedar gets 2 and the list grows to three entries.
    EXPECT_EQ(Open("Cedar")->Game().Table_Index, "2");
    Idle();
    EXPECT_FALSE(lobby->TableExists(1));

    QPointer<TfrmTable> gone = a;
    a->close();
    Idle();
    EXPECT_TRUE(gone.isNull());
    // Slots 0 and 1 are both free now, and the lowest wins. Dune fills 0, leaving two windows, in
    // slots 0 and 2, in a list that still has three entries: slots are emptied, not removed, so
    // other windows keep their numbers.
    EXPECT_EQ(lobby->First_Free_TableSlot(), 0);
    EXPECT_EQ(Open("Dune")->Game().Table_Index, "0");
    EXPECT_EQ(lobby->Get_TablesCount(), 2);
    EXPECT_EQ(lobby->ListTables.size(), 3);
}

// The release looks a queued window up in its list before it frees it. The stray table was never
// listed, so it survives Idle and the test has to delete it.
TEST_F(Registry, QueuedWindowNoLongerInItsListIsLeftAlone) {
    auto* stray = new TfrmTable;
    lobby->Queue_Closed_Table(stray);
    QPointer<TfrmTable> guard = stray;
    Idle();
    EXPECT_FALSE(guard.isNull());
    delete stray;

    TfrmTournament* t = lobby->Create_TournamentWindow();
    EXPECT_EQ(t->Tourn_Index, "0");
    QPointer<TfrmTournament> tg = t;
    lobby->Queue_Closed_Tournament(t);
    lobby->Queue_Closed_Tournament(t);  // twice: the second finds it gone
    Idle();
    EXPECT_TRUE(tg.isNull());
    EXPECT_EQ(lobby->Get_TournamentsCount(), 0);
    EXPECT_EQ(lobby->First_Free_TournamentSlot(), 0);
}

// The box is given the table as its owner, and the table is freed while the box is still open. The
// last close has no check after it: the test passes if the box does not touch the freed window.
TEST_F(Registry, FreedWindowLeavesNoPointerInTheMessageBox) {
    TfrmTable* t = Open("Amber");
    Message_form->Display_message("Error", "x", t);
    t->close();
    Idle();
    EXPECT_FALSE(lobby->TableExists(0));
    Message_form->close();  // gives the focus back to its owner, now gone
}

// A history belongs to a table name, not to a window. It outlives its table and is linked again
// when a table of that name opens.
TEST_F(Registry, SameTableNameReusesItsHistoryAndMenuItem) {
    TfrmTable* a = Open("Gold");
    TfHistory* history = a->History_Form;
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->Table_Name, "Gold");
    EXPECT_EQ(a->Hist_TableName, "Gold");
    // The menu item is found by its object name, the prefix "mnuHistory" followed by the table's
    // name. Its data is 0, which is also the history's place in ListHistories.
    QAction* item = lobby->spSkinPopupHistory->findChild<QAction*>("mnuHistoryGold");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isVisible());
    EXPECT_EQ(item->text(), "Hand history Gold");
    EXPECT_EQ(item->data().toInt(), 0);

    a->close();
    Idle();
    TfrmTable* b = Open("Gold");
    EXPECT_EQ(b->History_Form, history);
    // The reused history must follow the new window's slot, which need not be the one its first
    // table had.
    EXPECT_EQ(history->Table_Index, b->Game().Table_Index);
    EXPECT_EQ(lobby->ListHistories.size(), 1);
    EXPECT_EQ(lobby->spSkinPopupHistory->actions().size(), 2);  // the open-file item and Gold

    // "Gold Rush" starts with "Gold", so a lookup by prefix or by part of the name would hand it
    // the wrong history.
    TfrmTable* c = Open("Gold Rush");
    EXPECT_NE(c->History_Form, history);
    EXPECT_EQ(lobby->ListHistories.size(), 2);

    lobby->sbMnuHandHistClick(item);
    EXPECT_TRUE(history->isVisible());
}

// Index lookups answer -1 without a word, while Get_TableByIndex and Get_TableByName show a dialog
// on a miss. Names are compared whole and with regard to case.
TEST_F(Registry, LookupsAreExactAndTellThePlayerOfMissingTables) {
    Open("Amber");
    EXPECT_EQ(lobby->Get_TableIndex("Amber"), 0);
    EXPECT_EQ(lobby->Get_TableIndex("amber"), -1);
    EXPECT_EQ(lobby->Get_TableIndex("Amb"), -1);
    EXPECT_NE(lobby->Get_TableByName("Amber"), nullptr);
    EXPECT_TRUE(platform::TakeShownDialogs().isEmpty());

    EXPECT_EQ(lobby->Get_TableByIndex(3), nullptr);
    EXPECT_EQ(lobby->Get_TableByIndex(-1), nullptr);
    EXPECT_EQ(lobby->Get_TableByName("Birch"), nullptr);
    // The dialogs are collected in the order shown, one for each failed lookup. Taking them
    // empties the list, so the check at the end of the test sees only what the tournament lookups
    // add.
    EXPECT_EQ(platform::TakeShownDialogs(),
              QStringList({"Table 3 is closed.", "Table -1 is closed.",
                           "Unable to find the table Birch."}));

    TfrmTournament* t = lobby->Create_TournamentWindow();
    t->Bind_Id("77");
    EXPECT_EQ(lobby->Get_TournamentIndex("77"), 0);
    EXPECT_EQ(lobby->Get_TournamentIndex("7"), -1);
    // Unlike its table counterpart, the tournament lookup returns null without a dialog.
    EXPECT_EQ(lobby->Get_TournamentByIndex(1), nullptr);
    EXPECT_TRUE(lobby->TournamentExists(0));
    EXPECT_TRUE(platform::TakeShownDialogs().isEmpty());
}

// Messages are posted, not sent, so nothing changes until Idle runs. Each step checks one message
// number and the meaning of its first parameter.
TEST_F(Registry, WindowMessages) {
    TfrmTable* table = Open("Amber");
    table->show();
    lobby->show();
    lobby->setWindowState(Qt::WindowMinimized);

    // With 0 or 2 the lobby is not restored while a table is visible; 1 restores it regardless of
    // tables.
    platform::PostMessage(lobby, WM_SHOW_LOBBY, 0, 0);
    platform::PostMessage(lobby, WM_SHOW_LOBBY, 2, 0);
    Idle();
    EXPECT_TRUE(lobby->isMinimized());  // a table shows: the lobby stays down
    platform::PostMessage(lobby, WM_SHOW_LOBBY, 1, 0);
    Idle();
    EXPECT_FALSE(lobby->isMinimized());
    platform::PostMessage(lobby, WM_HIDE_LOBBY, 0, 0);
    Idle();
    EXPECT_TRUE(lobby->isMinimized());

    // The window is asked for in slot 1 by number, which leaves slot 0 empty for the next message.
    TfrmTournament* t = lobby->Create_TournamentWindow(1);
    EXPECT_EQ(t->Tourn_Index, "1");
    platform::PostMessage(lobby, WM_CLOSE_TOURN_LOBBY, 0, 0);  // empty slot
    // Two to the power of 40 is far past the end of the list. Neither this nor the empty slot may
    // reach the window in slot 1.
    platform::PostMessage(lobby, WM_CLOSE_TOURN_LOBBY, quintptr(1) << 40, 0);
    Idle();
    EXPECT_FALSE(t->Closed_From_Lobby);
    t->show();
    t->close();  // the window posts its own slot
    Idle();
    // A closed tournament window is kept, unlike a table: it is still there after Idle, only
    // marked, and showing it again clears the mark.
    EXPECT_TRUE(t->Closed_From_Lobby);
    t->show();
    EXPECT_FALSE(t->Closed_From_Lobby);

    // WM_ENABLE and WM_ENABLE_WINDOW are different messages. The first leaves the disabled table
    // as it is; only the second enables it, even though its parameters are zero.
    table->setEnabled(false);
    platform::PostMessage(table, WM_ENABLE, 0, 0);
    Idle();
    EXPECT_FALSE(table->isEnabled());
    platform::PostMessage(table, WM_ENABLE_WINDOW, 0, 0);
    Idle();
    EXPECT_TRUE(table->isEnabled());
}

// Slots 0, 1 and 12 are chosen on purpose. If only the first digit were read, the line for 12
// would land in window 1, which would then count two lines.
TEST_F(Registry, LinesReachTheWindowOfTheirWholeSlot) {
    // Slots 0 to 12 need thirteen windows, so the limit is set before they are opened.
    lobby_form1->Context().Max_Tables = 13;
    QList<TfrmTable*> tables;
    for (int i = 0; i <= 12; ++i) tables.append(Open(QString("T%1").arg(i)));
    lobby->Message_GR("GR 0 poker state player a=1");
    lobby->Message_GR("GR 1 poker state player a=2");
    lobby->Message_GR("GR 12 poker state player a=3");
    EXPECT_EQ(tables[0]->Last_Line, "GR 0 poker state player a=1");
    EXPECT_EQ(tables[0]->Lines_Count, 1);
    EXPECT_EQ(tables[1]->Last_Line, "GR 1 poker state player a=2");
    EXPECT_EQ(tables[1]->Lines_Count, 1);
    EXPECT_EQ(tables[12]->Last_Line, "GR 12 poker state player a=3");
    EXPECT_EQ(tables[12]->Lines_Count, 1);

    // A malformed slot, an empty one (two blanks), one past the last window and a negative one are
    // each logged with the full line and dropped. None may fall back to slot 0.
    for (const char* bad : {"GR 1x poker state player", "GR  poker state player",
                            "GR 13 poker state player", "GR -1 poker state player"}) {
        lobby->Message_GR(bad);
        EXPECT_TRUE(Log().contains(QString("): ") + bad)) << bad;
    }
    // The refused lines must not have reached any window: just the three addressed ones have
    // counted a line.
    for (int i = 0; i <= 12; ++i)
        EXPECT_EQ(tables[i]->Lines_Count, i == 0 || i == 1 || i == 12 ? 1 : 0) << i;
}

// For a table the server picks the slot. The list is filled up to it with empty entries, so slot 3
// makes a list of four, with 0 to 2 still free.
TEST_F(Registry, OkJoinCreatesTheWindowInTheNamedSlot) {
    lobby->Message_GR("GR 3 poker ok join");
    ASSERT_EQ(lobby->ListTables.size(), 4);
    ASSERT_TRUE(lobby->TableExists(3));
    TfrmTable* t = lobby->ListTables[3];
    EXPECT_EQ(t->Game().Table_Index, "3");
    EXPECT_EQ(lobby->First_Free_TableSlot(), 0);

    lobby->Message_GR("GR 3 poker ok join");  // the slot holds a window: it asks for the buy-in
    EXPECT_EQ(t->Buyin_Requests, 1);
    EXPECT_EQ(lobby->Get_TablesCount(), 1);

    // Both lines are dropped before a window is made. The slot limit also keeps a large number
    // from growing the list to that length.
    lobby->Message_GR("GR 53 poker ok join");  // past every slot the settings allow
    lobby->Message_GR("GR x poker ok join");
    EXPECT_EQ(lobby->Get_TablesCount(), 1);
    EXPECT_EQ(Log().count("dropped"), 2);
}

// The remembered entries have the form slot=name. An answer names just its slot, so each name has
// to be found by slot, not by the order of the answers.
TEST_F(Registry, RejoinedTablesAreLinkedToTheirOwnHistories) {
    // A lost connection remembered two tables; their answers come back in either order.
    lobby->ReconnectTables = QStringList{"0=Amber", "1=Birch"};
    lobby->Rejoin_Tables();
    // Rejoin_Tables uses the list up at once, yet the names must stay known to the lobby until the
    // answers arrive.
    EXPECT_FALSE(lobby->ReconnectTables.has_value());
    // A name left over from some other join must not be taken for a rejoined table. If it were,
    // both histories would be called "Other".
    Joining_TableName = "Other";
    lobby->Message_GR("GR 1 poker ok join");
    lobby->Message_GR("GR 0 poker ok join");
    ASSERT_TRUE(lobby->TableExists(0) && lobby->TableExists(1));
    histories << lobby->ListTables[0]->History_Form << lobby->ListTables[1]->History_Form;
    EXPECT_EQ(lobby->ListTables[0]->Hist_TableName, "Amber");
    EXPECT_EQ(lobby->ListTables[1]->Hist_TableName, "Birch");
    EXPECT_EQ(lobby->ListTables[1]->History_Form->Table_Name, "Birch");
}

// "ok join" creates the table hidden; "state end" says its first state is complete and asks for
// the show. Showing it then closes the loading window and minimizes the lobby.
TEST_F(Registry, StateEndShowsTheTableOnceClosesLoadingAndHidesTheLobby) {
    lobby->show();
    Form_Loading->show();
    lobby->Message_GR("GR 0 poker ok join");
    TfrmTable* t = lobby->ListTables[0];
    histories << t->History_Form;
    EXPECT_FALSE(t->isVisible());
    lobby->Message_GR("GR 0 poker state end");
    // Shown at the end of the turn.
    Idle();
    EXPECT_TRUE(t->isVisible());
    EXPECT_FALSE(Form_Loading->isVisible());
    Idle();
    EXPECT_TRUE(lobby->isMinimized());
}

// The show is only queued by the line, so a window closed before the turn ends must drop it.
// Otherwise it would flash up on screen and hide the lobby for nothing.
TEST_F(Registry, WindowsOpenedAndClosedInOneTurnAreNeverShown) {
    // Counts the shows of table and tournament windows.
    struct Shows : QObject {
        int count = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            // Installed on the application, the filter sees the events of every object. Child
            // widgets get Show events too, so the casts keep only the windows themselves;
            // returning false lets each event go on to its receiver.
            if (e->type() == QEvent::Show &&
                (dynamic_cast<TfrmTable*>(o) || dynamic_cast<TfrmTournament*>(o)))
                ++count;
            return false;
        }
    } shows;
    qApp->installEventFilter(&shows);
    lobby->show();
    lobby->Message_GR("GR 0 poker ok join");
    QPointer<TfrmTable> table = lobby->ListTables[0].data();
    histories << table->History_Form;
    lobby->Message_GR("GR 0 poker state end");
    table->close();
    lobby->Message_GR("GR 3 tournament ok join 901");
    QPointer<TfrmTournament> tournament = lobby->ListTournaments[3].data();
    lobby->Message_GR("GR 3 tournament info rules a=1");
    tournament->close();
    Idle();
    EXPECT_EQ(shows.count, 0);
    // The lobby is minimized by a table being shown, and none was.
    EXPECT_FALSE(lobby->isMinimized());
    // Left open, the next ones show at the end of their turn, once each.
    lobby->Message_GR("GR 1 poker ok join");
    TfrmTable* open = lobby->ListTables[1];
    histories << open->History_Form;
    lobby->Message_GR("GR 1 poker state end");
    lobby->Message_GR("GR 4 tournament ok join 902");
    TfrmTournament* shown = lobby->ListTournaments[4];
    lobby->Message_GR("GR 4 tournament info rules a=1");
    EXPECT_FALSE(open->isVisible());
    EXPECT_FALSE(shown->isVisible());
    Idle();
    EXPECT_TRUE(open->isVisible());
    EXPECT_TRUE(shown->isVisible());
    // One show for the table and one for the tournament; a second show of either would make it
    // three or more.
    EXPECT_EQ(shows.count, 2);
    qApp->removeEventFilter(&shows);
}

// In a type=GS tournament the "info table" line itself makes the lobby open the table. Here the
// order of the windows matters as well: the table has to end up above its tournament.
TEST_F(Registry, ASitAndGoTableComesToTheFrontOnlyAtTheEndOfItsTurn) {
    struct Shows : QObject {
        QList<QObject*> shown;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Show && dynamic_cast<TfrmTable*>(o)) shown << o;
            return false;
        }
    } shows;
    qApp->installEventFilter(&shows);
    lobby->show();
    lobby->Message_GR("GR 3 tournament ok join 901");
    lobby->Message_GR("GR 3 tournament info rules type=GS");
    // The lobby picks the table's slot itself, so the test finds the window by its name and by the
    // tournament slot it belongs to. Later lines are then built from its Table_Index.
    const auto table_of = [&](const QString& name) -> TfrmTable* {
        for (const auto& t : lobby->ListTables)
            if (t && t->Game().Table_Name == name && t->Game().Tourn_Index == 3) return t;
        return nullptr;
    };
    lobby->Message_GR("GR 3 tournament info table 1 id=1 players=2 name=T1");
    QPointer<TfrmTable> closed = table_of("T1");
    ASSERT_TRUE(closed);
    histories << closed->History_Form;
    lobby->Message_GR("GR " + closed->Game().Table_Index + " poker state end");
    EXPECT_FALSE(closed->isVisible());
    closed->close();
    Idle();
    EXPECT_TRUE(shows.shown.isEmpty());

    // Left open, it shows once, in front of its tournament's window.
    lobby->Message_GR("GR 3 tournament info table 2 id=2 players=2 name=T2");
    TfrmTable* open = table_of("T2");
    ASSERT_TRUE(open);
    histories << open->History_Form;
    lobby->Message_GR("GR " + open->Game().Table_Index + " poker state end");
    EXPECT_FALSE(open->isVisible());
    Idle();
    EXPECT_TRUE(open->isVisible());
    // Equality with a list of one proves both that the table was shown and that it was not shown
    // twice.
    EXPECT_EQ(shows.shown, QList<QObject*>{open});
    EXPECT_EQ(QApplication::activeWindow(), open);
    qApp->removeEventFilter(&shows);
}

// A rejoin goes by tournament id, not by slot: the line says 5, but the new window is in slot 0.
// The other tournament lines go by their slot.
TEST_F(Registry, TournamentLines) {
    // rejoin for an id no window has: a new window in the first free slot
    lobby->Message_GR("GR 5 tournament rejoin 900");
    ASSERT_TRUE(lobby->TournamentExists(0));
    TfrmTournament* t = lobby->ListTournaments[0];
    EXPECT_EQ(t->Lines_Count, 1);
    EXPECT_TRUE(lobby->Card_Refresh);
    EXPECT_EQ(lobby->My_Tournaments(), QStringList{"Tournament #900"});
    EXPECT_EQ(t->Tourn_Id(), "900");                    // taken on creation
    lobby->Message_GR("GR 5 tournament rejoin 900");  // the same window again
    EXPECT_EQ(lobby->Get_TournamentsCount(), 1);
    EXPECT_EQ(t->Lines_Count, 2);
    EXPECT_EQ(lobby->My_Tournaments().size(), 1);
    // The trailing blank gives a sixth-word-free line in effect: the id word is there but empty,
    // and it is logged instead of opening a window without an id.
    lobby->Message_GR("GR 5 tournament rejoin ");
    EXPECT_TRUE(Log().contains("no tournament id"));

    // ok join names its slot as a whole number
    lobby->Message_GR("GR 11 tournament ok join 901");
    ASSERT_TRUE(lobby->TournamentExists(11));
    EXPECT_EQ(lobby->ListTournaments[11]->Tourn_Index, "11");
    lobby->Message_GR("GR 11 tournament info rules a=1");
    lobby->Message_GR("GR 1 tournament info rules a=1");
    // Window 11 counted its "ok join" and its rules. The line for slot 1 reached neither it nor
    // window 0, although 11 starts with the same digit.
    EXPECT_EQ(lobby->ListTournaments[11]->Lines_Count, 2);
    EXPECT_EQ(t->Lines_Count, 2);
    EXPECT_TRUE(Log().contains("no tournament window in the slot): GR 1 tournament"));
}

// The server may reuse slot 0 while the left window still sits in it. The new window has to take
// the slot at once, and the later release must free the old window without emptying the slot.
TEST_F(Registry, AJoinAnsweredWhileItsLeftWindowWaitsForItsReleaseOpensANewOne) {
    lobby->Message_GR("GR 0 tournament ok join 5201");
    ASSERT_TRUE(lobby->TournamentExists(0));
    QPointer<TfrmTournament> left = lobby->ListTournaments[0].data();
    // Left and closed: its release waits for the idle turn, while the join the player's
    // login asked for is answered in the same turn.
    lobby->Queue_Closed_Tournament(left);
    lobby->Message_GR("GR 0 tournament ok join 5201");
    lobby->Message_GR("GR 0 tournament info rules a=1");
    Idle();
    EXPECT_TRUE(left.isNull());
    ASSERT_TRUE(lobby->TournamentExists(0));
    EXPECT_EQ(lobby->ListTournaments[0]->Tourn_Id(), "5201");
    // Both lines sent after the close were counted by the new window, none by the one on its way
    // out.
    EXPECT_EQ(lobby->ListTournaments[0]->Lines_Count, 2);
    EXPECT_FALSE(Log().contains("no tournament window in the slot"));
}

// Windows can be opened by a rejoin, by a tournament's "ok join" and by a table's "ok join". Each
// path has to check the limit itself.
TEST_F(Registry, EveryWindowPathKeepsTheLimits) {
    // One id, many rejoins: one window, one slot.
    for (int k = 0; k < 200; ++k) lobby->Message_GR("GR 0 tournament rejoin 9001");
    EXPECT_EQ(lobby->Get_TournamentsCount(), 1);
    lobby_form1->Context().Max_Tournaments = 3;
    // Id 9001 already takes one of the three places, so ids 0 and 1 open windows and the other
    // eight are refused.
    for (int k = 0; k < 10; ++k) lobby->Message_GR(QString("GR 0 tournament rejoin %1").arg(k));
    EXPECT_EQ(lobby->Get_TournamentsCount(), 3);
    lobby->Message_GR("GR 4 tournament ok join 77");
    EXPECT_EQ(lobby->Get_TournamentsCount(), 3);
    EXPECT_TRUE(Log().contains("as many tournament windows open as allowed): GR 4 tournament"));

    lobby_form1->Context().Max_Tables = 2;
    // Slots 0 and 1 open; 2, 3 and 4 are refused because two tables are already there.
    for (int slot = 0; slot < 5; ++slot)
        lobby->Message_GR(QString("GR %1 poker ok join").arg(slot));
    EXPECT_EQ(lobby->Get_TablesCount(), 2);
    EXPECT_TRUE(Log().contains("as many table windows open as allowed): GR 2 poker ok join"));
    for (const auto& t : lobby->ListTables)
        if (t) histories << t->History_Form;
}

// On a refusal the lobby closes the loading window, removes the tournament's row and passes the
// line on to its window. The id for the row comes from the window in the named slot.
TEST_F(Registry, TournamentRefusals) {
    TfrmTournament* t = lobby->Create_TournamentWindow();
    t->Bind_Id("900");
    lobby->Add_MyTournament({}, "900");
    // This id begins with the other one, so it shows that the row is removed by exact id.
    lobby->Add_MyTournament({}, "9000");
    Form_Loading->show();
    lobby->Message_GR("GR 0 tournament ERR E7000");
    EXPECT_FALSE(Form_Loading->isVisible());
    EXPECT_EQ(Message(), "Thank you! This tournament has ended");
    EXPECT_EQ(lobby->My_Tournaments(), QStringList{"Tournament #9000"});
    EXPECT_EQ(t->Lines_Count, 1);  // still passed on

    // A slot word that is not a number is no slot at all: slot 0's window is left alone.
    lobby->Add_MyTournament({}, "900");
    Form_Loading->show();
    lobby->Message_GR("GR zz tournament ERR E7027");
    EXPECT_FALSE(Form_Loading->isVisible());
    EXPECT_EQ(lobby->My_Tournaments().size(), 2);
    EXPECT_EQ(t->Lines_Count, 1);

    t->Show_Requirements(true);
    // The code is recognized although another letter follows it. This refusal also hides the
    // reasons that were on display.
    lobby->Message_GR("GR 0 tournament ERR E7029x");
    // The form is never shown here, so isVisible would be false in any case. isVisibleTo asks
    // whether the label would show along with its panel.
    EXPECT_FALSE(t->lbExclusReasons->isVisibleTo(t->spSkinPanelMsg));
    EXPECT_EQ(lobby->My_Tournaments(), QStringList{"Tournament #9000"});
}

// The same line is handled differently depending on whether its slot holds a window: with one, the
// table deals with it silently; without one, the lobby tells the player.
TEST_F(Registry, LobbyHandledTableLines) {
    lobby->Message_GR("GR 4 CHNOTAVAIL");
    EXPECT_EQ(Message(), "That table is not currently available.");
    // The box is closed so that the next empty Message() shows that no new text came up.
    Message_form->close();
    TfrmTable* t = Open("Amber");
    lobby->Message_GR("GR 0 CHNOTAVAIL");
    EXPECT_TRUE(t->Not_Available);
    EXPECT_EQ(Message(), "");

    // A refusal for a table window is the window's; for a slot without one the lobby's.
    lobby->Message_GR("GR 0 poker ERR x6202y");
    EXPECT_EQ(Message(), "");
    // Only the refusal was counted; CHNOTAVAIL set the flag without counting as a line of the
    // table.
    EXPECT_EQ(t->Lines_Count, 1);
    lobby->Message_GR("GR 4 poker ERR x6202y");
    EXPECT_EQ(Message(), lobby->GetLangText("SAnErrorOccuredWhenTryingToCreate"));
}

// The lobby finds the gauge and labels by object name, so children made here under those names are
// enough.
TEST_F(Registry, RankGauge) {
    auto* gauge = new QProgressBar(lobby);
    gauge->setObjectName("GaugRank");
    auto* points = new QLabel(lobby);
    points->setObjectName("LbPoints");
    auto* rank = new QLabel(lobby);
    rank->setObjectName("LbRank");

    lobby->Message_GR(
        "GR 0 poker user_points previous_rank_points=100 next_rank_points=200 points=250");
    EXPECT_EQ(points->text(), "250 pts.");
    EXPECT_EQ(gauge->toolTip(), "250 pts.");
    EXPECT_EQ(gauge->maximum(), 100);
    // 250 lies 150 above the lower bound of a span of 100, and 50 lies below it. The gauge is held
    // at 99 and 1 instead of running full or empty; 130 gives the plain 30.
    EXPECT_EQ(gauge->value(), 99);
    lobby->Message_GR(
        "GR 0 poker user_points previous_rank_points=100 next_rank_points=200 points=50");
    EXPECT_EQ(gauge->value(), 1);
    lobby->Message_GR(
        "GR 0 poker user_points previous_rank_points=100 next_rank_points=200 points=130");
    EXPECT_EQ(gauge->value(), 30);
    // Equal bounds leave a span of zero, which must not be divided by. The gauge then stands at
    // 99, even with points far below the bound.
    lobby->Message_GR(
        "GR 0 poker player_rank rank_name=gold_star previous_rank_points=300 next_rank_points=300 "
        "points=1");
    // The global keeps the rank as it was sent; the label shows it with a blank for the underscore
    // and a capital first letter.
    EXPECT_EQ(Rank_Name, "gold_star");
    EXPECT_EQ(rank->text(), "Gold star");
    EXPECT_EQ(gauge->maximum(), 100);
    EXPECT_EQ(gauge->value(), 99);
    lobby->Message_GR(
        "GR 0 poker player_rank rank_name=null previous_rank_points=1 next_rank_points=2 points=x");
    EXPECT_EQ(rank->text(), "No rank");
    EXPECT_TRUE(Log().contains("rank points are not numbers"));
}

// Rows carry a prefix before the name, and removal compares the whole name. An empty name or a
// part such as "Rush" therefore removes nothing.
TEST_F(Registry, RoomRowsAreRemovedByTheirExactName) {
    lobby->Add_MyRoom("Gold Rush");
    lobby->Add_MyRoom("Gold");
    lobby->Remove_MyRoom("Gold");
    EXPECT_EQ(lobby->My_Rooms(), QStringList{"Room #Gold Rush"});
    lobby->Remove_MyRoom("");
    lobby->Remove_MyRoom("Rush");
    EXPECT_EQ(lobby->My_Rooms(), QStringList{"Room #Gold Rush"});

    // A table that closes takes its row with it.
    TfrmTable* t = Open("Gold Rush");
    t->close();
    // There is no Idle before these checks: the row and the table's name are gone as soon as the
    // window closes, while the window itself still waits for its release.
    EXPECT_TRUE(lobby->My_Rooms().isEmpty());
    EXPECT_TRUE(t->Game().Table_Name.isEmpty());

    // The id comes from the words of a line, here the last one, or from the second argument when
    // there are no words. Adding 12 again makes no second row.
    lobby->Add_MyTournament({"GR", "0", "tournament", "ok", "12"});
    lobby->Add_MyTournament({}, "123");
    lobby->Add_MyTournament({}, "12");
    EXPECT_EQ(lobby->My_Tournaments(), QStringList({"Tournament #12", "Tournament #123"}));
    lobby->Remove_MyTournament("12");
    EXPECT_EQ(lobby->My_Tournaments(), QStringList{"Tournament #123"});
    lobby->Clear_MyTournaments();
    EXPECT_TRUE(lobby->My_Tournaments().isEmpty());
}

// An id is listed only if it has both a row and an open window of type GM. 2 has the wrong type, 3
// has no window and 4 has no row, which leaves 1.
TEST_F(Registry, OpenGMTournaments) {
    for (const char* id : {"1", "2", "3"}) lobby->Add_MyTournament({}, id);
    TfrmTournament* a = lobby->Create_TournamentWindow();
    a->Bind_Id("1");
    a->Message_gr_Tournament({"GR", "0", "tournament", "info", "rules", "type=GM"});
    TfrmTournament* b = lobby->Create_TournamentWindow();
    b->Bind_Id("2");
    b->Message_gr_Tournament({"GR", "0", "tournament", "info", "rules", "type=GS"});
    TfrmTournament* c = lobby->Create_TournamentWindow();
    c->Bind_Id("4");
    c->Message_gr_Tournament({"GR", "0", "tournament", "info", "rules", "type=GM"});  // no row of its own
    EXPECT_EQ(lobby->Get_OpenGMTournaments(), QStringList{"1"});
}

// Closing for a reconnect stores slot and name of each open table, then closes it with a mark.
// Cedar was closed by the player before the loss, so it must not come back.
TEST_F(Registry, LostConnectionClosesTheTablesOnceAndRemembersThem) {
    TfrmTable* a = Open("Amber");
    TfrmTable* b = Open("Birch");
    TfrmTable* closed = Open("Cedar");
    closed->close();  // already waiting for its release
    lobby->Close_TablesForReconnect();
    ASSERT_TRUE(lobby->ReconnectTables.has_value());
    EXPECT_EQ(*lobby->ReconnectTables, QStringList({"0=Amber", "1=Birch"}));
    EXPECT_TRUE(a->Reconnect_Close && b->Reconnect_Close);
    Idle();
    EXPECT_EQ(lobby->Get_TablesCount(), 0);

    // A second loss before the next login keeps the first list.
    Open("Dune");
    lobby->Close_TablesForReconnect();
    EXPECT_EQ(*lobby->ReconnectTables, QStringList({"0=Amber", "1=Birch"}));
    lobby->Rejoin_Tables();
    EXPECT_FALSE(lobby->ReconnectTables.has_value());

    // No table open: an empty list, and it is gone after the login as well.
    Idle();
    // Dune is still in slot 0 after the second loss: while a list is being kept, the call closes
    // nothing. The test closes it by hand to get to a lobby without tables.
    lobby->ListTables[0]->close();
    Idle();
    lobby->Close_TablesForReconnect();
    // An empty list is not the same as no list: it records that a connection was lost while no
    // table was open.
    EXPECT_TRUE(lobby->ReconnectTables->isEmpty());
    lobby->Rejoin_Tables();
    EXPECT_FALSE(lobby->ReconnectTables.has_value());
}

// Lines cut off after each word must neither crash the lobby nor open or lose a window. The slot
// of eleven digits is longer than Slot_Of accepts, and the last line has a non-ASCII letter in the
// slot's place.
TEST_F(Registry, ShortAndOddLinesAreHarmless) {
    TfrmTable* t = Open("Amber");
    lobby->Create_TournamentWindow();
    for (const char* line :
         {"", "GR", "GR 0", "GR 0 poker", "GR 0 poker ok", "GR 0 tournament", "GR 0 tournament ERR",
          "GR 0 tournament ERR E7", "TR", "TRB 0 poker", "GR 0 CHNOTAVAIL", "GR 0 poker ERR",
          "GR 0 poker user_points", "GR 0 tournament rejoin", "GR 99999999999 poker ok join",
          "GR 0 poker ok leave", "GR \xc3\xa9 poker ok join"})
        lobby->Message_GR(QString::fromUtf8(line));
    EXPECT_EQ(lobby->Get_TablesCount(), 1);
    EXPECT_EQ(lobby->Get_TournamentsCount(), 1);
    EXPECT_TRUE(lobby->TableExists(0));
    // The five are "GR 0 poker", "GR 0 poker ok", "TRB 0 poker", "GR 0 poker ERR" and "GR 0 poker
    // ok leave".
    EXPECT_EQ(t->Lines_Count, 5);  // the poker lines of slot 0 but the rank one
}

// The connection is checked before anything else is touched, so a refused join leaves no row
// behind and no loading window waiting for an answer.
TEST_F(Registry, JoinWithoutAConnectionIsRefused) {
    Tlobby_form1::TJoin_Row row;
    row.NameOfTable = "Amber";
    lobby->Join_buttonClick(0, row);
    EXPECT_EQ(Message(),
              "Your connection to the server has been lost. Please check your internet "
              "connection and try again.");
    EXPECT_TRUE(lobby->My_Rooms().isEmpty());
    EXPECT_FALSE(Form_Loading->isVisible());
}

}  // namespace

TEST_F(Registry, AConnectReportOfADownListConnectionWarnsInTheMessageBox) {
    lobby->Session->ClientLobby =
        std::make_unique<TmidClient>(lobby->Session, 0);  // never connected
    // The report carries the handle of the connection it is about, so the new client has to be in
    // place before its handle is read and posted.
    platform::PostMessage(lobby->Session, WM_SOCKET_CONNECT, lobby->Session->ClientLobby->Handle(),
                          0);
    Idle();
    // The program's own box, which returns at once: no modal dialog was opened.
    EXPECT_EQ(Message(), lobby->GetLangText("SMessageYourConnectionHasBeen"));
    EXPECT_TRUE(platform::TakeShownDialogs().isEmpty());
    EXPECT_FALSE(lobby_form1->Session->List_Ever_Connected());
}
