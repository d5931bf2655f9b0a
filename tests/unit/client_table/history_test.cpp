// The hand-history windows: the three-file set, the pivot, the history window driven through its
// controls and the lobby's history menu, the table's message box and the last-hand window.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QtEndian>

#include "client/dialogs/loading_form.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/window_registry.h"
#include "client/services/logs_form.h"
#include "client/services/message_form.h"
#include "client/table/hand_history_file.h"
#include "client/table/history_form.h"
#include "client/table/history_pivot.h"
#include "client/table/msg_table.h"
#include "client/table/table_form.h"
#include "client/table/window_history_form.h"
#include "client_lobby/test_folder.h"
#include "platform/file_dialogs.h"

namespace {

// The rows hold what a line-based text file could lose: a tab, a line break, a backslash, markup,
// empty fields, letters beyond ASCII and a chat text with a leading space. A loader that trimmed
// or split carelessly would fail the comparison. The damage cases below also lean on this content,
// so changing it can disarm them.
THistorySet Sample_Set() {
    THistorySet s;
    s.Hands = {{"Dealer", "Ann", "bet", "Ann bets $2.00", 1},
               {"Dealer", "Björn", "", "<b>Björn</b> wins\tthe pot\nof $4 \\ 牌局", 2},
               {"", "Ann", "", "Ann shows [Ah Kd]", 3}};
    s.Stats = {{"Ann", "bet", 1}, {"Björn", "call", 1}, {"Ann", "bet", 2}};
    s.Chat = {{"", "Ann:", "", " hi: there", 1}, {"", "Björn:", "", "¡hola!", 2}};
    return s;
}

void Expect_Same(const THistorySet& a, const THistorySet& b) {
    EXPECT_EQ(a.Hands, b.Hands);
    EXPECT_EQ(a.Stats, b.Stats);
    EXPECT_EQ(a.Chat, b.Chat);
}

QByteArray Read(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // ASSERT leaves this helper alone, not the calling test. The file closes on return, so the
    // bytes are on disk before the caller loads them.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(HistoryFiles, SaveAndLoadKeepEveryRowAndField) {
    Test_Folder folder;
    const QString f = folder.Path("x.hnd");
    QString error;
    ASSERT_TRUE(Save_History_Set(f, Sample_Set(), &error)) << error.toStdString();
    // The set is three files that share one name: x.hnd for the hands, x.hnd2 for the stats and
    // x.hnd3 for the chat.
    for (const char* suffix : {"", "2", "3"}) EXPECT_TRUE(QFileInfo::exists(f + suffix)) << suffix;
    // No partly written file may stay behind after a successful save.
    EXPECT_FALSE(QDir(folder.Path(".")).entryList(QDir::Files).join(' ').contains(".part"));
    const auto loaded = Load_History_Set(f, &error);
    ASSERT_TRUE(loaded) << error.toStdString();
    Expect_Same(*loaded, Sample_Set());

    // A missing third file leaves the chat empty.
    QFile::remove(f + "3");
    const auto noChat = Load_History_Set(f, &error);
    ASSERT_TRUE(noChat);
    EXPECT_EQ(noChat->Hands, Sample_Set().Hands);
    EXPECT_EQ(noChat->Stats, Sample_Set().Stats);
    EXPECT_TRUE(noChat->Chat.isEmpty());
}

TEST(HistoryFiles, FilesThatDoNotBelongTogetherOrAreDamagedAreRefused) {
    Test_Folder folder;
    const QString a = folder.Path("a.hnd"), b = folder.Path("b.hnd");
    ASSERT_TRUE(Save_History_Set(a, Sample_Set(), nullptr));
    // The second save is a sound but empty set, so its files can be refused beside a's only
    // because they belong to a different save.
    ASSERT_TRUE(Save_History_Set(b, THistorySet{}, nullptr));
    const QByteArray hands = Read(a);
    struct C {
        const char* what;
        QString file;
        QByteArray bytes;
    };
    // Each damaged copy is made by replacing bytes of a good file. If the format changes and a
    // pattern is no longer found, the copy stays good, the load succeeds and the case fails, so
    // these patterns must follow the format.
    QByteArray newer = hands;
    newer.replace("ZentakHandHistory 1 ", "ZentakHandHistory 2 ");
    QByteArray miscounted = hands;
    // The sample has three hands; the count now claims four.
    miscounted.replace("\n3\n", "\n4\n");
    QByteArray badUtf8 = hands;
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8. The space after \xfe is needed, since
    // the b and e of "bets" would otherwise be read as further hex digits.
    badUtf8.replace("Ann bets", "\xff\xfe bets");
    QByteArray badEscape = hands;
    // The line break in the second hand is stored as a backslash and an n; here it becomes an
    // escape the reader does not know.
    badEscape.replace("\\n", "\\q");
    for (const C& c :
         {C{"stats of another save", a + "2", Read(b + "2")},
          C{"chat of another save", a + "3", Read(b + "3")},
          C{"stats file in the hands' place", a, Read(a + "2")}, C{"a newer format", a, newer},
          C{"cut short", a, hands.left(hands.size() / 2)}, C{"wrong count", a, miscounted},
          C{"not UTF-8", a, badUtf8}, C{"unknown escape", a, badEscape},
          C{"empty", a, QByteArray()}}) {
        // Every case starts from a whole set again, because the case before it overwrote one of
        // the files.
        ASSERT_TRUE(Save_History_Set(a, Sample_Set(), nullptr));
        Write(c.file, c.bytes);
        QString error;
        EXPECT_FALSE(Load_History_Set(a, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(HistoryFiles, AFailedSaveReplacesNoOldFile) {
    Test_Folder folder;
    const QString f = folder.Path("keep.hnd");
    ASSERT_TRUE(Save_History_Set(f, Sample_Set(), nullptr));
    const QByteArray before = Read(f);
    QDir().mkpath(f + "3.dir");
    QString error;
    // The third file's place is taken by a folder: nothing of the set changes.
    ASSERT_TRUE(QFile::remove(f + "3"));
    ASSERT_TRUE(QDir().rename(f + "3.dir", f + "3"));
    EXPECT_FALSE(Save_History_Set(f, THistorySet{}, &error));
    EXPECT_FALSE(error.isEmpty());
    // The hands file comes first in the set, yet it must keep its old bytes when the third file
    // cannot be written. A save that replaced the files one by one as it went would fail here.
    EXPECT_EQ(Read(f), before);
}

TEST(HistoryPivot, QuantitiesAndPercentagesOfRowAndColumn) {
    const THistoryPivot p = Pivot_Of({{"Ann", "bet", 1},
                                      {"Ann", "bet", 2},
                                      {"Ann", "call", 1},
                                      {"Bob", "bet", 1},
                                      {"Bob", "fold", 3}});
    EXPECT_EQ(p.Players, QStringList({"Ann", "Bob"}));
    EXPECT_EQ(p.Plays, QStringList({"bet", "call", "fold"}));
    // Rows are plays and columns are players, so this is the bet row: Ann's 1 + 2 and Bob's 1.
    EXPECT_EQ(p.Quantity[0], QList<qint64>({3, 1}));
    // The counts are summed, not the records: 1 + 2 + 1 + 1 + 3.
    EXPECT_EQ(p.Total, 8);
    EXPECT_DOUBLE_EQ(p.Percent_Row(0, 0), 75.0);     // Ann's share of the bets
    // Ann has 3 bets and 1 call, which happens to give the same 75% as her share of the 4 bets.
    // Bob's column tells the two apart: 1 bet among 4 plays is 25%.
    EXPECT_DOUBLE_EQ(p.Percent_Column(0, 0), 75.0);  // bets among Ann's plays
    EXPECT_DOUBLE_EQ(p.Percent_Column(0, 1), 25.0);
    EXPECT_DOUBLE_EQ(p.Percent_Row(1, 1), 0.0);  // Bob never called
    EXPECT_DOUBLE_EQ(p.Percent_Row(2, 1), 100.0);
    // No records must give an empty pivot, without a division by a zero total.
    EXPECT_TRUE(Pivot_Of({}).Plays.isEmpty());
}

TEST(HistoryColumns, FittingFillsTheGridAndNeverMakesAWidthNegative) {
    QStandardItemModel model(1, 4);
    QTableView view;
    view.setModel(&model);
    view.setColumnHidden(3, true);
    for (int c = 0; c < 3; ++c) view.setColumnWidth(c, 100);
    // Three visible columns of 100 cannot fit in 20 pixels, so sharing out the space would go
    // below zero without a lower bound. The hidden fourth column is left out of the checks.
    view.resize(20, 100);
    FitGridColumns(&view, &view);
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(view.columnWidth(c), view.horizontalHeader()->minimumSectionSize()) << c;
    view.resize(1000, 100);
    // Taken after the narrow fit, so the comparison shows that the columns also grow again when
    // there is room.
    const int before = view.columnWidth(0);
    FitGridColumns(&view, &view);
    EXPECT_GT(view.columnWidth(0), before);
}

// The windows on a real lobby form offscreen, with the lobby's history menu.
class HistoryWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The language file is put in the test's own folder before the lobby is built; later tests
        // compare shown texts with the lobby's GetLangText.
        folder.Copy_Asset("files/lang_en.txt");
        // Empties the record of shown dialogs, so that a test finds only its own there.
        platform::TakeShownFileDialogs();
        frmLogs = new TfrmLogs;
        Message_form = new TMessage_form;
        Form_Loading = new TForm_Loading;
        lobby = new Tlobby_form1;
        lobby_form1 = lobby;
        fHistory = new TfHistory;
    }
    void TearDown() override {
        // Open message boxes go first, then the histories, the lobby and the forms made before it.
        // topLevelWidgets returns a list of its own, so deleting a box does not disturb the loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<TfrmMsgTable*>(w)) delete box;
        for (auto& h : lobby->ListHistories) delete h.data();
        delete fHistory;
        // The globals are cleared after each delete, so nothing that runs between tests finds a
        // dangling pointer.
        fHistory = nullptr;
        delete lobby;
        lobby_form1 = nullptr;
        delete Form_Loading;
        Form_Loading = nullptr;
        delete Message_form;
        Message_form = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
    }
    template <typename T>
    static T* Find(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(name);
        // An ASSERT cannot be used in a function that returns a value. A missing widget is
        // therefore reported by name and null is still returned.
        EXPECT_TRUE(c) << name;
        return c;
    }
    static void Click(QWidget* w, const char* name) {
        QTest::mouseClick(Find<QPushButton>(w, name), Qt::LeftButton);
    }
    static QString Cell(QTableView* v, int row, int column) {
        // Reads through the view's model by its row numbers, so row 0 is the top line of an
        // unsorted header.
        return v->model()->index(row, column).data().toString();
    }
    TfHistory* Live(const QString& name) {
        // Create_TableWindow takes no argument; the name has to be in this global before the call.
        Joining_TableName = name;
        TfrmTable* t = lobby->Create_TableWindow();
        tables << t;
        return t->History_Form;
    }
    // Three hand rows, two counted plays and two chat rows, oldest first. The second hand row
    // carries markup and a non-Latin character for the save and export tests.
    void Feed(TfHistory* h) {
        h->Add_ViewHistory_Row("Dealer", "Ann", "bet", "Ann bets $2.00");
        h->Add_setHistory("Ann", "bet");
        h->Add_ViewHistory_Row("Dealer", "Björn", "call", "<i>Björn</i> calls $2.00 牌");
        h->Add_setHistory("Björn", "call");
        h->Add_ViewHistory_Row("", "Ann", "", "Ann wins $4.00");
        h->Add_ViewChat_Row("", "Ann:", "", " gg");
        h->Add_ViewChat_Row("", "Björn:", "", " thanks");
    }
    QAction* Open_Item() const { return lobby->sbMnuHandHist; }
    TfrmMsgTable* Box() const {
        // Hidden boxes are passed over, so null means that no message is on screen.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<TfrmMsgTable*>(w); box && box->isVisible()) return box;
        return nullptr;
    }
    ~HistoryWindow() override {
        // This runs after TearDown has deleted the lobby. A table that is already gone has left
        // its QPointer null, and deleting null does nothing.
        for (auto& t : tables) delete t.data();
    }

    Test_Folder folder;
    Tlobby_form1* lobby = nullptr;
    QList<QPointer<TfrmTable>> tables;
};

TEST_F(HistoryWindow, RowsShowNewestFirstWithTheFooterAndTheChatTab) {
    TfHistory* h = Live("Gold");
    h->show();
    EXPECT_EQ(h->windowTitle(), "Instant hand history");
    EXPECT_EQ(h->parentWidget(), nullptr);  // its own task-bar entry
    Feed(h);
    QTableView* hands = Find<QTableView>(h, "cxGridChat");
    EXPECT_EQ(Cell(hands, 0, 3), "Ann wins $4.00");
    EXPECT_EQ(Cell(hands, 2, 3), "Ann bets $2.00");
    // Column 4 holds the row's number. It is hidden, yet tests still read it through the model.
    EXPECT_TRUE(hands->isColumnHidden(4));
    // Three rows, with the count padded to two digits.
    EXPECT_EQ(Find<QLabel>(h, "ViewHistoryFooter")->text(), "Play = 03");

    QTabWidget* tabs = Find<QTabWidget>(h, "PageControl1");
    EXPECT_EQ(tabs->currentIndex(), 0);
    // A real click in the middle of the third tab, so the tab bar's own handling is part of the
    // test.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
    ASSERT_EQ(tabs->currentIndex(), 2);
    QTableView* chat = Find<QTableView>(h, "cxGridChatText");
    EXPECT_TRUE(chat->isVisible());
    EXPECT_EQ(Cell(chat, 0, 1), "Björn:");
    EXPECT_EQ(Cell(chat, 1, 3), " gg");
    EXPECT_EQ(chat->editTriggers(), QAbstractItemView::NoEditTriggers);

    Click(h, "JvSpeedButton1");
    EXPECT_FALSE(h->isVisible());
}

TEST_F(HistoryWindow, RowsQueuedTurnByTurnStayInOrderLongAfterTheOldestWentAndCameAgain) {
    // A long flood: the rows' store is used again many times over as the oldest go.
    TfHistory* h = Live("Gold");
    QTableView* hands = Find<QTableView>(h, "cxGridChat");
    int added = 0;
    // Batches of very different sizes make the trimming fall at different points of the store. The
    // text of each row is its running number, which lets every later check be worked out from
    // added.
    for (const int batch : {1, 700, 3000, 4999, 5000, 5001, 6000, 2500, 1, 4000}) {
        for (int i = 0; i < batch; ++i)
            h->Queue_ViewHistory_Row("Dealer", "Ann", "bet", QString::number(++added));
        // Queued rows appear later, from the event loop. The wait ends when the newest number has
        // reached the top row.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Cell(hands, 0, 4) == QString::number(added); }))
            << batch;
        const int rows = hands->model()->rowCount();
        // Old rows go in lumps: the grid may run over the limit by up to a tenth before it is cut
        // back, but it never drops below the limit once that many rows were added.
        ASSERT_GE(rows, std::min(added, kHistory_Rows_Kept)) << batch;
        ASSERT_LE(rows, kHistory_Rows_Kept + kHistory_Rows_Kept / 10) << batch;
        // Counting down from the top, row r must show added - r, so a gap, a repeat or a swapped
        // pair fails at its exact row.
        for (int r = 0; r < rows; ++r)
            ASSERT_EQ(Cell(hands, r, 3), QString::number(added - r)) << batch << " row " << r;
        const THistorySet set = h->History_Set();
        ASSERT_EQ(set.Hands.size(), rows);
        // The set runs the other way, oldest first. Its first number is added - rows + 1 and its
        // last is added.
        for (int i = 0; i < rows; ++i)
            ASSERT_EQ(set.Hands[i].IdOrder, added - rows + 1 + i) << batch << " row " << i;
    }
}

TEST_F(HistoryWindow, GridsKeepTheNewestRowsAndShowASavedSetByItsNumbers) {
    TfHistory* h = Live("Gold");
    // One row more than the overrun allows, which forces a cut back to exactly the limit. With a
    // limit of 1000 this would be 1101 rows, and the oldest one left would be number 102.
    const int added = kHistory_Rows_Kept + kHistory_Rows_Kept / 10 + 1;
    for (int i = 1; i <= added; ++i)
        h->Add_ViewHistory_Row("Dealer", "Ann", "bet", QString::number(i));
    // The chat has no such overrun here: one row over its limit already drops the oldest, so "2"
    // is at the bottom.
    for (int i = 1; i <= kChat_Rows_Kept + 1; ++i)
        h->Add_ViewChat_Row("", "Ann:", "", QString::number(i));
    QTableView* hands = Find<QTableView>(h, "cxGridChat");
    ASSERT_EQ(hands->model()->rowCount(), kHistory_Rows_Kept);
    EXPECT_EQ(Cell(hands, 0, 3), QString::number(added));
    EXPECT_EQ(Cell(hands, 0, 4), QString::number(added));
    EXPECT_EQ(Cell(hands, kHistory_Rows_Kept - 1, 3),
              QString::number(added - kHistory_Rows_Kept + 1));
    EXPECT_EQ(Find<QLabel>(h, "ViewHistoryFooter")->text(),
              QString("Play = %1").arg(kHistory_Rows_Kept));
    QTableView* chat = Find<QTableView>(h, "cxGridChatText");
    ASSERT_EQ(chat->model()->rowCount(), kChat_Rows_Kept);
    EXPECT_EQ(Cell(chat, 0, 3), QString::number(kChat_Rows_Kept + 1));
    EXPECT_EQ(Cell(chat, kChat_Rows_Kept - 1, 3), "2");
    const THistorySet kept = h->History_Set();
    ASSERT_EQ(kept.Hands.size(), kHistory_Rows_Kept);
    EXPECT_EQ(kept.Hands.first().IdOrder, added - kHistory_Rows_Kept + 1);  // insertion order

    // A set whose numbers are out of order (written by hand) shows by its numbers, and is
    // saved again in the order it was read; the next row is numbered after the last read.
    THistorySet odd;
    odd.Hands = {{"", "a", "", "a", 2}, {"", "b", "", "b", 1}, {"", "c", "", "c", 3}};
    h->Set_History_Set(odd);
    ASSERT_EQ(hands->model()->rowCount(), 3);
    // Sorted by number from the top, 3, 2, 1 gives c, a, b, although the set was given as a, b, c.
    EXPECT_EQ(Cell(hands, 0, 3), "c");
    EXPECT_EQ(Cell(hands, 1, 3), "a");
    EXPECT_EQ(Cell(hands, 2, 3), "b");
    EXPECT_EQ(h->History_Set().Hands, odd.Hands);
    h->Add_ViewHistory_Row("", "d", "", "d");
    EXPECT_EQ(Cell(hands, 0, 3), "d");
    // Numbering goes on from the loaded rows, so the new row gets 3 + 1 and goes on top.
    EXPECT_EQ(Cell(hands, 0, 4), "4");
    EXPECT_EQ(Cell(hands, 3, 3), "b");
    // Setting a set replaces all three parts; this one has no chat, so the earlier chat rows are
    // gone.
    EXPECT_EQ(chat->model()->rowCount(), 0);
}

TEST_F(HistoryWindow, StatsTabShowsThePivotAndItsChart) {
    TfHistory* h = Live("Gold");
    h->show();
    h->Add_setHistory("Ann", "bet");
    h->Add_setHistory("Ann", "bet");
    h->Add_setHistory("Ann", "bet");
    h->Add_setHistory("Bob", "bet");
    h->Add_setHistory("Ann", "fold");
    // A long session counts each (player, play) in one record, as the pivot sums them.
    const QList<THistoryStat> folded = {{"Ann", "bet", 3}, {"Bob", "bet", 1}, {"Ann", "fold", 1}};
    EXPECT_EQ(h->History_Set().Stats, folded);
    QTabWidget* tabs = Find<QTabWidget>(h, "PageControl1");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    // Lets pending events run before the grid is read.
    QCoreApplication::processEvents();
    QTableView* pivot = Find<QTableView>(h, "cxDBPivotGrid1");
    QAbstractItemModel* m = pivot->model();
    ASSERT_EQ(m->rowCount(), 3);  // bet, fold, the grand total
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Play");
    // Column 0 is the play, then each player has three columns: Ann has 1 to 3 and Bob has 4 to 6.
    // The totals start at 7.
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Ann\nQuantity (Absolute)");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Ann\nPercent (Row)");
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "Ann\nPercent (Column)");
    EXPECT_EQ(Cell(pivot, 0, 0), "bet");
    EXPECT_EQ(Cell(pivot, 0, 1), "3");
    // Ann made 3 of the 4 bets. The next column is also 75% because bets are 3 of her own 4 plays.
    EXPECT_EQ(Cell(pivot, 0, 2), "75.00%");
    EXPECT_EQ(Cell(pivot, 0, 3), "75.00%");
    EXPECT_EQ(Cell(pivot, 0, 6), "100.00%");  // Bob's one play is a bet
    // All plays together, 3 + 1 + 1.
    EXPECT_EQ(Cell(pivot, 2, 7), "5");        // grand total
    auto* chart = Find<QChartView>(h, "cxGrid1ChartView1")->chart();
    ASSERT_EQ(chart->series().size(), 1);
    auto* bars = qobject_cast<QBarSeries*>(chart->series()[0]);
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->count(), 2);  // one set per player
}

TEST_F(HistoryWindow, OpacitySliderStartsAt230ReachesOpaqueAndStopsAtAVisibleMinimum) {
    TfHistory* h = Live("Gold");
    h->show();
    QSlider* bar = Find<QSlider>(h, "TrackBar1");
    EXPECT_EQ(bar->value(), 230);
    // 230 of 255 is about 0.902. The tolerance allows for the rounding of a stored opacity.
    EXPECT_NEAR(h->windowOpacity(), 230 / 255.0, 0.01);
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_End);
    EXPECT_EQ(bar->value(), 255);
    EXPECT_DOUBLE_EQ(h->windowOpacity(), 1.0);
    QTest::keyClick(bar, Qt::Key_Home);
    EXPECT_EQ(bar->value(), TfHistory::Min_Opacity);
    // The lowest slider value must stay above 51 of 255, or the user could lose sight of the
    // window.
    EXPECT_GT(h->windowOpacity(), 0.2);
}

TEST_F(HistoryWindow, SaveThenLoadFromTheLobbyMenuOpensAnArchiveWindow) {
    // The table name holds characters that file systems refuse. The suggested name below must drop
    // the slash, colon and angle brackets, which leaves "Gold 1".
    TfHistory* h = Live("Go/ld: <1>");
    h->show();
    Feed(h);
    const QString f = folder.Path("gold.hnd");
    // The answer has to be queued before the click, since the dialog takes it as it opens.
    platform::ScriptFileNames({f});
    Click(h, "btnSave");
    const QStringList shown = platform::TakeShownFileDialogs();
    ASSERT_EQ(shown.size(), 1);
    // A dialog is recorded as its kind, its filter and the suggested name, parted by bars. The
    // check stops at the bracket and leaves the rest of the name open.
    EXPECT_TRUE(shown[0].startsWith("save|File (*.hnd)|*.hnd|Table Gold 1 ("))
        << shown[0].toStdString();
    ASSERT_TRUE(QFileInfo::exists(f + "3"));
    const int before = int(lobby->ListHistories.size());
    const int items = int(lobby->spSkinPopupHistory->actions().size());

    platform::ScriptFileNames({f});
    Open_Item()->trigger();
    EXPECT_EQ(platform::TakeShownFileDialogs(), QStringList({"open|File (*.hnd)|*.hnd|"}));
    ASSERT_EQ(lobby->ListHistories.size(), before + 1);
    TfHistory* archive = lobby->ListHistories.last();
    EXPECT_TRUE(archive->isVisible());
    EXPECT_TRUE(archive->Archive);
    EXPECT_EQ(archive->Table_Name, "ABCDE");
    EXPECT_EQ(archive->windowTitle(), "Past hand history: gold.hnd");
    // An archive can be read and closed, but not saved, loaded over or exported.
    for (const char* b : {"btnSave", "btnLoad", "btnExport"})
        EXPECT_FALSE(Find<QPushButton>(archive, b)->isVisible()) << b;
    EXPECT_TRUE(Find<QPushButton>(archive, "JvSpeedButton1")->isVisible());
    Expect_Same(archive->History_Set(), h->History_Set());
    EXPECT_EQ(Cell(Find<QTableView>(archive, "cxGridChat"), 0, 3), "Ann wins $4.00");

    const QList<QAction*> actions = lobby->spSkinPopupHistory->actions();
    ASSERT_EQ(actions.size(), items + 1);
    QAction* item = actions.last();
    EXPECT_EQ(item->text(), "Past hand history: gold.hnd");
    EXPECT_TRUE(item->isVisible());
    // The menu item carries the archive's index in ListHistories. The archive was appended, so
    // that index is the size from before.
    EXPECT_EQ(item->data().toInt(), before);
    archive->hide();
    // Choosing the item shows the existing window again after it was hidden.
    item->trigger();
    EXPECT_TRUE(archive->isVisible());

    // A live table of the archive's name gets a history of its own.
    EXPECT_NE(Live("ABCDE"), archive);
}

TEST_F(HistoryWindow, AFailedLoadRegistersNothingAndSaysTheFileIsDamaged) {
    const QString f = folder.Path("bad.hnd");
    Write(f, "not a history\n");
    const int before = int(lobby->ListHistories.size());
    const int items = int(lobby->spSkinPopupHistory->actions().size());
    platform::ScriptFileNames({f});
    Open_Item()->trigger();
    // A refused file must leave neither a list entry nor a menu item, as the items point into the
    // list by index.
    EXPECT_EQ(lobby->ListHistories.size(), before);
    EXPECT_EQ(lobby->spSkinPopupHistory->actions().size(), items);
    TfrmMsgTable* box = Box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), "Error");
    EXPECT_EQ(box->lComments->text(), lobby->GetLangText("sCorruptedInfo"));
    // The box is modal, yet the trigger above has already returned, so it does not block its
    // caller.
    EXPECT_TRUE(box->isModal());
    QTest::mouseClick(box->spSkinButton3, Qt::LeftButton);
    // A deferred delete waits for the event loop. Sending it here removes the closed box at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Box());

    // Cancelling the dialog does nothing at all.
    platform::ScriptFileNames({QString()});
    Open_Item()->trigger();
    EXPECT_EQ(lobby->ListHistories.size(), before);
    EXPECT_FALSE(Box());
}

TEST_F(HistoryWindow, AFailedSaveSaysItCouldNotSave) {
    TfHistory* h = Live("Gold");
    h->show();
    Feed(h);
    // The parent folders do not exist, so the files cannot be created.
    platform::ScriptFileNames({folder.Path("no/such/folder/x.hnd")});
    Click(h, "btnSave");
    ASSERT_TRUE(Message_form->isVisible());
    EXPECT_EQ(Message_form->Label1->text(), "The hand history could not be saved.");
    // A failed save must not be reported with the text for a damaged file.
    EXPECT_NE(Message_form->Label1->text(), lobby->GetLangText("sCorruptedInfo"));
    Message_form->close();
}

// The entries of a zip archive, enough to read back what the export wrote.
QMap<QString, QByteArray> Unzip(const QByteArray& zip) {
    QMap<QString, QByteArray> out;
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(zip.constData() + at); };
    // The closing record is searched from the end, since the same bytes could also occur earlier
    // in packed data. It is at least 22 bytes long; without a complete one the result is empty.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > zip.size()) return out;
    qsizetype at = u32(end + 16);
    // Walks the central directory, which lists each entry with its sizes and the offset of its
    // data. An entry has 46 fixed bytes before its name.
    for (int i = 0, n = u16(end + 10); i < n && at + 46 <= zip.size(); ++i) {
        const quint16 method = u16(at + 10);
        const quint32 packed = u32(at + 20), size = u32(at + 24);
        const quint16 nameLen = u16(at + 28), extra = u16(at + 30), comment = u16(at + 32);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLen));
        const qsizetype local = u32(at + 42);
        // The name and extra lengths are read again from the local header, because its extra field
        // may differ in length from the one in the directory.
        const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
        QByteArray bytes = zip.mid(data, packed);
        // Method 8 is deflate. The bytes of other entries are taken as they stand.
        if (method == 8) {
            // Sized in advance from the directory, as inflate writes into this buffer in a single
            // call.
            QByteArray plain(size, '\0');
            z_stream z{};
            // A negative window size means raw deflate data. Zip entries have no zlib header, and
            // inflate would reject them without this.
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(bytes.data());
            z.avail_in = uInt(bytes.size());
            z.next_out = reinterpret_cast<Bytef*>(plain.data());
            z.avail_out = uInt(plain.size());
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
            bytes = plain;
        }
        out.insert(name, bytes);
        // For "xl/workbook.xml" with no extra field or comment, the step is 46 + 15 = 61 bytes.
        at += 46 + nameLen + extra + comment;
    }
    return out;
}

TEST_F(HistoryWindow, ExportWritesASpreadsheetOfTheVisibleColumnsNewestFirst) {
    TfHistory* h = Live("Gold");
    h->show();
    Feed(h);
    // The name is given without a suffix; the export has to add ".xlsx".
    platform::ScriptFileNames({folder.Path("hands")});
    Click(h, "btnExport");
    EXPECT_EQ(platform::TakeShownFileDialogs(), QStringList({"save|Excel (*.xlsx)|*.xlsx|"}));
    const QByteArray xlsx = Read(folder.Path("hands.xlsx"));
    ASSERT_TRUE(xlsx.startsWith("PK"));
    const auto entries = Unzip(xlsx);
    ASSERT_TRUE(entries.contains("xl/worksheets/sheet1.xml"))
        << entries.keys().join(' ').toStdString();
    const QString strings = QString::fromUtf8(entries.value("xl/sharedStrings.xml"));
    // With the brackets of the surrounding tags the whole cell text must match, not a part of some
    // longer text.
    for (const char* caption : {"Dealer", "Player", "Game", "Comments"})
        EXPECT_TRUE(strings.contains(QString(">") + caption + "<")) << caption;
    // The caption of a column that is not visible must not be exported.
    EXPECT_FALSE(strings.contains(">Nro<"));
    // Markup typed into a comment has to be escaped, or it would break the sheet's XML.
    EXPECT_TRUE(strings.contains("&lt;i&gt;Björn&lt;/i&gt; calls $2.00 牌"));
    // The shared texts are listed as the rows first use them, so their order shows that the newest
    // row was written first.
    EXPECT_LT(strings.indexOf("Ann wins $4.00"), strings.indexOf("Ann bets $2.00"));
    const QString sheet = QString::fromUtf8(entries.value("xl/worksheets/sheet1.xml"));
    EXPECT_EQ(sheet.count("<row "), 4);  // the captions and three rows
}

TEST(TableMessageBox, KindsChooseIconsAndButtons) {
    struct C {
        TfrmMsgTable::Kind kind;
        const char* caption;
        bool ask;
    };
    for (const C& c :
         {C{TfrmMsgTable::Kind::YesNo, "Warning", true}, C{TfrmMsgTable::Kind::Ok, "Error", false},
          C{TfrmMsgTable::Kind::Ok, "Information", false}}) {
        // Held by a QPointer, so the end of the loop can see that the box deleted itself.
        QPointer<TfrmMsgTable> box = Show_Table_Message(c.kind, c.caption, "text", nullptr);
        EXPECT_EQ(box->windowTitle(), c.caption);
        EXPECT_EQ(box->Image1->isVisible(), c.ask) << c.caption;
        // The two icons exclude each other, as do the Yes and No pair and the single OK button.
        EXPECT_EQ(box->Image2->isVisible(), !c.ask) << c.caption;
        EXPECT_EQ(box->spSkinButton1->isVisible(), c.ask) << c.caption;
        EXPECT_EQ(box->spSkinButton2->isVisible(), c.ask) << c.caption;
        EXPECT_EQ(box->spSkinButton3->isVisible(), !c.ask) << c.caption;
        EXPECT_EQ(box->spSkinButton1->text(), "&Yes");
        bool answer = false, answered = false;
        // The lambda refers to locals of this pass. That holds because the box is deleted before
        // the pass ends.
        QObject::connect(box, &TfrmMsgTable::Answered, [&](bool yes) {
            answered = true;
            answer = yes;
        });
        QTest::mouseClick(c.ask ? box->spSkinButton1 : box->spSkinButton3, Qt::LeftButton);
        EXPECT_TRUE(answered);
        // Yes answers true and OK answers false, so the expected answer equals c.ask.
        EXPECT_EQ(answer, c.ask);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(box.isNull());
    }
}

TEST(LastHandWindow, SavesThePictureAsJpegThenOffersTheShare) {
    Test_Folder folder;
    TfrmWindowHistory w;
    EXPECT_EQ(w.windowTitle(), "Last hand");
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    w.Picture_Taken();
    w.Show_Last_Hand(picture, "Gold: 2/4", "Hold'em");
    EXPECT_TRUE(w.btnSave->isVisible());
    EXPECT_FALSE(w.spSkinBtnShare->isVisible());

    // A cancelled dialog changes nothing.
    platform::TakeShownFileDialogs();
    platform::ScriptFileNames({QString()});
    QTest::mouseClick(w.btnSave, Qt::LeftButton);
    const QStringList shown = platform::TakeShownFileDialogs();
    ASSERT_EQ(shown.size(), 1);
    // The title "Gold: 2/4" loses its colon and slash in the suggested file name. What follows the
    // underscore is left unchecked.
    EXPECT_TRUE(shown[0].startsWith("save|File (*.jpg)|*.jpg|LastHand_TableGold 24_"))
        << shown[0].toStdString();
    EXPECT_TRUE(w.btnSave->isVisible());

    platform::ScriptFileNames({folder.Path("shot")});
    QTest::mouseClick(w.btnSave, Qt::LeftButton);
    QImage back;
    // Naming the format makes the load fail if the file holds another kind of image under a .jpg
    // name. Only the size is compared below, since JPEG does not keep exact pixels.
    ASSERT_TRUE(back.load(folder.Path("shot.jpg"), "JPG"));
    EXPECT_EQ(back.size(), picture.size());
    EXPECT_EQ(w.Saved_File_Path, folder.Path("shot.jpg"));
    EXPECT_FALSE(w.btnSave->isVisible());
    EXPECT_TRUE(w.spSkinBtnShare->isVisible());
    EXPECT_FALSE(w.spSkinBtnShare->isEnabled());  // until the share popup plugs in

    int shares = 0;
    // The handler is static and so shared by all these windows. It captures locals of this test by
    // reference, which is why it is cleared at the end.
    TfrmWindowHistory::Share_Handler = [&](TfrmWindowHistory& from) {
        EXPECT_EQ(from.Saved_File_Path, folder.Path("shot.jpg"));
        ++shares;
    };
    // A further hand's end leaves the shown window as it is; its next showing offers Save.
    w.Picture_Taken();
    EXPECT_TRUE(w.spSkinBtnShare->isVisible());
    EXPECT_FALSE(w.btnSave->isVisible());
    // Showing a hand again brings back Save and hides Share until this picture has been saved too.
    w.Show_Last_Hand(picture, "Gold: 2/4", "Hold'em");
    EXPECT_TRUE(w.btnSave->isVisible());
    EXPECT_FALSE(w.spSkinBtnShare->isVisible());
    platform::ScriptFileNames({folder.Path("shot2.jpg")});
    QTest::mouseClick(w.btnSave, Qt::LeftButton);
    // The second save happens with a handler in place, so Share can now be used.
    ASSERT_TRUE(w.spSkinBtnShare->isEnabled());
    // Set back to the first file to show that the handler gets the window itself and reads the
    // path at the moment of the click.
    w.Saved_File_Path = folder.Path("shot.jpg");
    QTest::mouseClick(w.spSkinBtnShare, Qt::LeftButton);
    EXPECT_EQ(shares, 1);
    TfrmWindowHistory::Share_Handler = nullptr;
}

}  // namespace
