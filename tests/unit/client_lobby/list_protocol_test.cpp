#include <QAbstractItemModelTester>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <climits>

#include "lobby_lists_fixture.h"
#include "platform/message_dialogs.h"

TEST_F(Lobby_Fixture, FirstBurstFillsTheListAndStartsTheLobby) {
    QTimer connection, update;
    form->Session->Timer_connection = &connection;
    form->Session->Timer_Update = &update;
    EXPECT_FALSE(form->Window->cxGridLobby->isVisibleTo(form.get()));

    Feed(Realistic_Burst());
    EXPECT_EQ(form->JvData->rowCount(), 30);
    EXPECT_EQ(form->JvTourData->rowCount(), 10);
    EXPECT_TRUE(form->Window->cxGridLobby->isVisibleTo(form.get()));
    EXPECT_TRUE(connection.isActive());
    EXPECT_TRUE(update.isActive());
    EXPECT_FALSE(form->Session->Lists.First_List);
    // The game types in the order first seen, the first one checked and filtering by it.
    QListWidget* games = form->Window->sbTypeGames;
    ASSERT_EQ(games->count(), 5);
    EXPECT_EQ(games->item(0)->text(), u"Texas Hold'em");
    EXPECT_EQ(games->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(games->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Shown_Tables().size(), 6);
    for (const QString& t : Shown_Tables())
        EXPECT_EQ(form->JvData->Row(form->JvData->Find(t)).NameOfGame, u"Texas Hold'em");
    // The grid focuses its first row and asks for its information.
    ASSERT_FALSE(lists::Current_Ring_Name(form.get()).isEmpty());
    EXPECT_EQ(sent.Game_Starting("INFO poker ").last(),
              "INFO poker " + lists::Current_Ring_Name(form.get()));

    // Later bursts leave the timers alone.
    connection.stop();
    update.stop();
    Feed(Burst({Ring("FUN", "Aurora", "1/2", "Omaha", 4, 6, 100)}));
    EXPECT_FALSE(connection.isActive());
    EXPECT_FALSE(update.isActive());
    EXPECT_EQ(games->count(), 5);
    form->Session->Timer_connection = nullptr;
    form->Session->Timer_Update = nullptr;
}

TEST_F(Lobby_Fixture, RecordsReplaceRowsAndNeverLoseOneToABadUpdate) {
    Feed(Burst({Ring("FUN", "Aurora", "1/2", "Omaha", 3, 7, 100),
                Ring("FUN", "Baltic", "1/2", "Omaha", 2, 4, 100)}));
    Feed(Burst({Ring("FUN", "Aurora", "1/2", "Omaha", 5, 5, 100)}));
    EXPECT_EQ(form->JvData->rowCount(), 2);
    EXPECT_EQ(form->JvData->Row(form->JvData->Find("Aurora")).Seated, u"05/10");

    // A broken update of a known table keeps the table as it was.
    Feed(Burst({QStringLiteral("CHANNEL POKER|FUN|Aurora|1/2|Omaha|lots|5|100|0|all"),
                QStringLiteral("CHANNEL POKER|FUN|Baltic|1/2")}));
    EXPECT_EQ(form->JvData->rowCount(), 2);
    EXPECT_EQ(form->JvData->Row(form->JvData->Find("Aurora")).Seated, u"05/10");
    EXPECT_TRUE(Log().contains("ring record with players that are not a number, dropped"));
    EXPECT_TRUE(Log().contains("ring record with 4 of 10 fields, dropped"));
    EXPECT_TRUE(platform::TakeShownDialogs().isEmpty());
    EXPECT_FALSE(form->Ring_Controls_Disabled);

    Feed(Burst({Ring("FUN", "Baltic", "1/2", "Omaha", -1, 0, 0)}));
    EXPECT_EQ(form->JvData->rowCount(), 1);
    EXPECT_EQ(form->JvData->Find("Baltic"), -1);
}

TEST_F(Lobby_Fixture, UnknownAndBrokenLinesAreLoggedNotShown) {
    Feed({QStringLiteral("HANNEL|x"), QStringLiteral("TOTAL"), QStringLiteral("WHATEVER 1 2"),
          QStringLiteral("   "), QStringLiteral("CHANNEL POKER")});
    EXPECT_TRUE(Log().contains("Uknown channel:  HANNEL"));
    EXPECT_TRUE(Log().contains("Uknown channel:  TOTAL"));
    EXPECT_TRUE(Log().contains("list line not understood, dropped"));
    EXPECT_TRUE(platform::TakeShownDialogs().isEmpty());
    EXPECT_EQ(form->JvData->rowCount(), 0);
}

TEST_F(Lobby_Fixture, TimeStampsAndUpdateRequestsAlternate) {
    Feed({QStringLiteral("TS 111")});
    EXPECT_EQ(form->Session->Lists.TS_Poker, u"111");
    form->Session->Lists.List_Kind = QStringLiteral("T");
    Feed({QStringLiteral("TS 222")});
    EXPECT_EQ(form->Session->Lists.TS_TPoker, u"222");
    EXPECT_EQ(form->Session->Lists.TS_Poker, u"111");
    EXPECT_NE(form->Window->spSkinLbReloj->text(), u"00/00/0000  00:00:00");

    Feed(Realistic_Burst());
    sent.list.clear();
    form->Session->Lists.Send_List_Update();  // ring list
    form->Session->Lists.Send_List_Update();  // its answer has not ended: nothing, the turn stays
    form->Session->Lists.Send_List_Update();
    EXPECT_EQ(sent.list, QStringList({"UPDATE poker 111"}));
    Feed({QStringLiteral("#END")});
    form->Session->Lists.Send_List_Update();  // tournament list not requested yet: nothing
    form->Session->Lists.Send_List_Update();
    EXPECT_EQ(sent.list, QStringList({"UPDATE poker 111", "UPDATE poker 111"}));
    EXPECT_EQ(form->Session->Lists.List_Kind, u"R");

    // The open ring update holds back the tournament list's turn too.
    form->Window->tabGames->setCurrentIndex(1);
    EXPECT_EQ(sent.list.last(), u"LIST t_poker");
    EXPECT_EQ(form->Session->Lists.List_Kind, u"T");
    sent.list.clear();
    form->Session->Lists.Send_List_Update();
    form->Session->Lists.Send_List_Update();
    EXPECT_TRUE(sent.list.isEmpty());
    Feed({QStringLiteral("#END")});
    form->Session->Lists.Send_List_Update();  // the tournament list's turn
    form->Session->Lists.Send_List_Update();  // open again: nothing
    Feed({QStringLiteral("#END")});
    form->Session->Lists.Send_List_Update();  // the ring view is not shown: no ring update
    EXPECT_EQ(sent.list, QStringList({"UPDATE t_poker 222"}));
    EXPECT_EQ(form->Session->Lists.List_Kind, u"T");
}

TEST_F(Lobby_Fixture, PingIsAnsweredOnlyWhileConnected) {
    Feed({QStringLiteral("PING 12:00:01")});
    sent.connected = false;
    Feed({QStringLiteral("PING 12:00:02")});
    EXPECT_EQ(sent.list, QStringList({"PONG 12:00:01"}));
}

TEST_F(Lobby_Fixture, BurstsKeepOrMoveTheSelection) {
    Feed(Realistic_Burst());
    // The player picks a table; a burst that keeps it keeps the focus on it.
    const QString picked = Shown_Tables().at(2);
    form->Window->ViewGames->setCurrentIndex(form->ViewGamesRows->index(2, 1));
    form->ViewGamesCellClick();
    EXPECT_EQ(form->Selected_Table, picked);
    Feed(Burst({Ring("FUN", "Aurora", "0.05-0.10/NL", "Texas Hold'em", 9, 1, 100)}));
    EXPECT_EQ(lists::Current_Ring_Name(form.get()), picked);
    EXPECT_TRUE(Log().contains("--------->Located, Goto " + picked));

    // A burst that removes it moves the focus to the first row.
    Feed(Burst({Ring("FUN", picked, "1/2", "Texas Hold'em", -1, 0, 0)}));
    EXPECT_EQ(lists::Current_Ring_Name(form.get()), Shown_Tables().first());
    EXPECT_TRUE(Log().contains("--------->Not located, Goto first"));
}

TEST_F(Lobby_Fixture, TournamentBurstWithoutTheSelectionAsksForTheFirst) {
    Feed(Realistic_Burst());
    form->Window->tabGames->setCurrentIndex(1);
    const QString focused = lists::Current_Tourn_Id(form.get());
    ASSERT_EQ(focused, Shown_Tournaments().first());
    sent.game.clear();
    // The burst removes the focused tournament: the first one left is focused and asked for, once.
    const TTourn_Row gone = form->JvTourData->Row(form->JvTourData->Find_Id(focused));
    Feed(Burst(
        {Tourn("FUN", focused, "0 0", gone.TypeTournament + gone.NameOfTournament, 0, -1, 0, 1)}));
    const QString first = Shown_Tournaments().first();
    EXPECT_NE(first, focused);
    EXPECT_EQ(form->Selected_Tourn, first);
    EXPECT_EQ(lists::Current_Tourn_Id(form.get()), first);
    EXPECT_TRUE(form->Session->Lists.Selection_Moved);
    EXPECT_EQ(sent.Game_Starting("TOURNINFO "), QStringList({"TOURNINFO " + first}));
    EXPECT_EQ(form->CardTournId, first);

    // An empty tournament list names nothing: no request with an empty id.
    for (const QString& id : Shown_Tournaments()) {
        const TTourn_Row& t = form->JvTourData->Row(form->JvTourData->Find_Id(id));
        Feed({Tourn("FUN", id, "0 0", t.TypeTournament + t.NameOfTournament, 0, -1, 0, 1)});
    }
    Feed({QStringLiteral("#END")});
    EXPECT_EQ(form->ViewTournamentsRows->rowCount(), 0);
    sent.game.clear();
    form->Window->tabGames->setCurrentIndex(0);
    form->Window->tabGames->setCurrentIndex(1);
    EXPECT_TRUE(sent.Game_Starting("TOURNINFO").isEmpty());
}

TEST_F(Lobby_Fixture, TournamentLocksAndTheDeferredRequest) {
    form->Session->Lists.Rest_Request = QStringLiteral("REQRESTGAMES 1 2 3 player");
    Feed(Burst({Tourn("FUN", "500", "0 0", "WSx", 1, 10, 0, 1, "39")}));
    // A guest sees new tournaments locked and sends nothing deferred.
    EXPECT_EQ(form->JvTourData->Row(form->JvTourData->Find("WS", "500")).Locked, u"Locked");
    EXPECT_TRUE(sent.Game_Starting("REQRESTGAMES").isEmpty());

    form->Context().UserName = QStringLiteral("player");
    Feed(Burst({Tourn("FUN", "501", "0 0", "WSy", 1, 10, 0, 1, "40")}));
    EXPECT_EQ(form->JvTourData->Row(form->JvTourData->Find("WS", "501")).Locked, u"Unlocked");
    EXPECT_EQ(form->JvTourData->Row(form->JvTourData->Find("WS", "500")).Locked, u"Locked");
    EXPECT_EQ(sent.Game_Starting("REQRESTGAMES"), QStringList({"REQRESTGAMES 1 2 3 player"}));
    EXPECT_FALSE(form->Session->Lists.Rest_Request_Waiting);
    EXPECT_EQ(form->Tourn_Locks.Count(), 2);

    // A known tournament clears the deferred request; a deleted one leaves the lock list.
    Feed(Burst({Tourn("FUN", "500", "0 0", "WSx", 2, 10, 0, 1, "39")}));
    EXPECT_EQ(sent.Game_Starting("REQRESTGAMES").size(), 1);
    Feed(Burst({Tourn("FUN", "500", "0 0", "WSx", 2, -1, 0, 1, "39")}));
    EXPECT_EQ(form->Tourn_Locks.Find("500"), -1);
    EXPECT_EQ(form->Tourn_Locks.Count(), 1);
    EXPECT_EQ(form->JvTourData->rowCount(), 1);
    EXPECT_FALSE(form->Tourn_List_Updating);
}

TEST_F(Lobby_Fixture, OlderProtocolReadsKindlessRecordsByTheLastRequest) {
    form->Context().Protocol_Version = QStringLiteral("4");
    Feed({QStringLiteral("CHANNEL|FUN|Aurora|1/2|Omaha|3|7|100|0|all"),
          QStringLiteral("CHANNEL POKER|FUN|Baltic|1/2|Omaha|3|7|100|0|all")});
    EXPECT_EQ(form->JvData->rowCount(), 1);
    form->Session->Lists.List_Kind = QStringLiteral("T");
    Feed({QStringLiteral("CHANNEL|FUN|77|0 0|WSx|1|10|0|1|all|0")});
    EXPECT_EQ(form->JvTourData->rowCount(), 1);
    form->Context().Protocol_Version = QStringLiteral("5");
}

TEST_F(Lobby_Fixture, QuitConnectionMakesThePlayerAGuest) {
    form->Context().UserName = QStringLiteral("player");
    Feed({QStringLiteral("QUIT connection")});
    EXPECT_EQ(form->Context().UserName, u"GUEST");
}

TEST_F(Lobby_Fixture, AnEmptyFirstListWarnsOnce) {
    Feed(Burst({}));
    auto* dialog = form->findChild<QDialog*>(QStringLiteral("EmptyGameList"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), u"Warning");
    dialog->hide();
    Feed(Burst({}));
    EXPECT_FALSE(dialog->isVisible());
}

namespace {

// The model testers' complaints while it lives (they report as warnings).
class Caught_Warnings {
public:
    Caught_Warnings() {
        lines_ = &lines;
        before_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& m) { lines_->append(m); });
    }
    ~Caught_Warnings() { qInstallMessageHandler(before_); }
    std::string Failures() const { return lines.filter("FAIL").join(u'\n').toStdString(); }
    QStringList lines;

private:
    static inline QStringList* lines_ = nullptr;
    QtMessageHandler before_;
};

}  // namespace

// A burst's new rows reach the grid in one insert, told at the latest when anyone reads the
// data set or the event loop turns; the data set and the grid's view keep the models' contract
// throughout (rowCount always what their signals said), and the grid ends in the order a row
// at a time gave.
TEST_F(Lobby_Fixture, ABurstsNewRowsReachTheGridInOneInsertThatRowCountAgreesWith) {
    Feed(Realistic_Burst());
    Caught_Warnings warnings;
    QAbstractItemModelTester data(form->JvData,
                                  QAbstractItemModelTester::FailureReportingMode::Warning);
    QAbstractItemModelTester view(form->ViewGamesRows,
                                  QAbstractItemModelTester::FailureReportingMode::Warning);
    QList<std::pair<int, int>> inserts;
    QObject::connect(form->JvData, &QAbstractItemModel::rowsInserted, form.get(),
                     [&](const QModelIndex&, int first, int last) {
                         inserts.append({first, last});
                     });

    QStringList records;
    for (int i = 0; i < 40; ++i)
        records << Ring("FUN", QStringLiteral("New%1").arg(i), "0.05-0.10/NL", "Texas Hold'em",
                        i % 7, 9 - i % 7, 100 + i);
    // Shown rows change in the same burst: one leaves the filter, one changes its place.
    const QString first = Shown_Tables().first();
    records.insert(20, Ring("FUN", first, "0.05-0.10/NL", "Omaha", 1, 5, 100));
    Feed({QStringLiteral("TOTAL")});
    Feed(records.mid(0, 10));
    EXPECT_TRUE(inserts.isEmpty());
    EXPECT_EQ(form->JvData->rowCount(), 40);  // read at once: told at once
    EXPECT_EQ(inserts, (QList<std::pair<int, int>>{{30, 39}}));
    Feed(records.mid(10, 15));
    QApplication::processEvents();  // a turn of the event loop inside the burst
    Feed(records.mid(25));
    Feed({QStringLiteral("#END")});
    // The turn ended that burst; the records after it made a second one.
    EXPECT_EQ(inserts, (QList<std::pair<int, int>>{{30, 39}, {40, 49}, {50, 53}, {54, 69}}));
    EXPECT_EQ(form->JvData->rowCount(), 70);

    // The grid: every Texas Hold'em table, by players, high to low, ties in arrival order.
    QStringList expected;
    QList<int> rows;
    for (int r = 0; r < form->JvData->rowCount(); ++r)
        if (form->JvData->Row(r).NameOfGame == u"Texas Hold'em") rows << r;
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        return form->JvData->Row(a).PlayersTable > form->JvData->Row(b).PlayersTable;
    });
    for (int r : rows) expected << form->JvData->Row(r).NameOfTable;
    EXPECT_FALSE(expected.contains(first));
    EXPECT_EQ(Shown_Tables(), expected);
    EXPECT_EQ(warnings.Failures(), "");
}

// Through the list drain, a burst too long for one slice reaches the grid a slice at a time: one
// insert per event-loop turn at most, each following the last, rowCount always what the views
// were told, and the grid placed by the order and the filter once the burst ends.
TEST_F(Lobby_Fixture, ABurstAcrossDrainSlicesReachesTheGridOneInsertPerTurn) {
    Feed(Realistic_Burst());
    Caught_Warnings warnings;
    {
        QAbstractItemModelTester data(form->JvData,
                                      QAbstractItemModelTester::FailureReportingMode::Warning);
        QAbstractItemModelTester view(form->ViewGamesRows,
                                      QAbstractItemModelTester::FailureReportingMode::Warning);
        QList<std::pair<int, int>> inserts;
        QObject::connect(form->JvData, &QAbstractItemModel::rowsInserted, form.get(),
                         [&](const QModelIndex&, int first, int last) {
                             inserts.append({first, last});
                         });
        constexpr int kRecords = 3500;
        form->Session->List_Queue << QStringLiteral("TOTAL");
        for (int i = 0; i < kRecords; ++i)
            form->Session->List_Queue
                << Ring("FUN", QStringLiteral("Flood%1").arg(i), "0.05-0.10/NL", "Texas Hold'em",
                        i % 9, 9 - i % 9, 100 + i);
        form->Session->List_Queue << QStringLiteral("#END");
        form->Session->Launch_Traiter_socket_Lobby();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return form->Session->List_Queue.isEmpty() &&
                       !form->Session->List_Drain_Pending() && !form->ViewGamesRows->In_Burst();
            },
            20000));
        EXPECT_EQ(form->JvData->rowCount(), 30 + kRecords);
        ASSERT_FALSE(inserts.isEmpty());
        EXPECT_GT(inserts.size(), 1);  // the grid grew while the burst still came in
        EXPECT_LT(inserts.size(), kRecords / 10);
        int next = 30;
        for (const auto& [first, last] : inserts) {
            EXPECT_EQ(first, next);
            next = last + 1;
        }
        EXPECT_EQ(next, 30 + kRecords);
        const QStringList shown = Shown_Tables();
        int players = INT_MAX;
        for (const QString& t : shown) {
            const TRing_Row& row = form->JvData->Row(form->JvData->Find(t));
            EXPECT_EQ(row.NameOfGame, u"Texas Hold'em");
            EXPECT_LE(row.PlayersTable, players);
            players = row.PlayersTable;
        }
        EXPECT_EQ(shown.size(), 6 + kRecords);
    }
    EXPECT_EQ(warnings.Failures(), "");
}
