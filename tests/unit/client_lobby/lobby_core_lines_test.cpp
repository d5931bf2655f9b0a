// Game lines that reach the lobby through its real game connection and drain: blind levels,
// tournament re-joins, refused joins, the accepted login's unlock, the GUID, and the
// reconnect dialog that a second loss opens again.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>

#include "client/lobby/lobby_lists.h"
#include "client/lobby/reconnect_dialog.h"
#include "client/services/local_files.h"
#include "client/session/game_dispatch.h"
#include "dispatch_fixture.h"
#include "platform/paths.h"

namespace {

class LobbyLinesTest : public DispatchTest {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        if (HasFatalFailure()) return;
        // The queues exist once the balancer named the list server.
        lobby_form1->Session->Game_Queue = std::make_unique<TLine_Queue>();
        lobby_form1->Session->Chat_Queue = std::make_unique<QStringList>();
    }
    void TearDown() override {
        lobby_form1->Session->Game_Queue.reset();
        lobby_form1->Session->Chat_Queue.reset();
        DispatchTest::TearDown();
    }
    // A line from the game server, as the socket delivers it.
    void Deliver(const QString& line) {
        peer->write((line + u'\n').toUtf8());
        peer->flush();
    }
};

TEST_F(LobbyLinesTest, BlindLevelsReachTheTournamentAndItsTables) {
    RecordingTournament* t = Add_Tournament(0, "777");
    // One table in the tournament's grid; Bay is not one of its tables.
    t->Message_gr_Tournament({"GR", "0", "tournament", "info", "table", "T1", "id=31", "players=2",
                              "name=Harbor"});
    RecordingTable* harbor = Add_Table(1);
    harbor->Game().Table_Name = "Harbor";
    RecordingTable* bay = Add_Table(0);
    bay->Game().Table_Name = "Bay";

    Deliver("TRB 0 tournament x round lvl=3 big=20.00 small=10.00 id=777");
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->lCurrBlindValue->text() == "10/20"; }, 3000));
    EXPECT_EQ(t->State().Blind_Small, "10");
    EXPECT_EQ(t->State().Blind_Big, "20");
    ASSERT_EQ(harbor->Trb_Count, 1);  // the table of the grid's row
    EXPECT_EQ(harbor->Last_Trb.value(4), "round");
    EXPECT_EQ(bay->Trb_Count, 0);
    // Without a decimal point on both, the values stay whole; the tables are not told.
    Deliver("TR 0 tournament info updateblind big=40 small=20.5 id=777");
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->lCurrBlindValue->text() == "20.5/40"; }, 3000));
    EXPECT_EQ(harbor->Trb_Count, 1);
    // Another tournament's line changes nothing here.
    Deliver("TRB 0 tournament x round lvl=4 big=80 small=40 id=778");
    // Dispatched in order: once the mark is, the line before it was.
    Deliver("ECHO done");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Log().contains(" -> ECHO done"); }, 3000));
    EXPECT_EQ(t->lCurrBlindValue->text(), "20.5/40");
}

TEST_F(LobbyLinesTest, TournamentLinesReachSlotsTenAndUpByTheWholeNumber) {
    RecordingTournament* one = Add_Tournament(1, "71");
    RecordingTournament* twelve = Add_Tournament(12, "72");
    Deliver("GR 12 tournament info tourn_name Twelve");
    Deliver("GR 1 tournament info tourn_name One");
    ASSERT_TRUE(QTest::qWaitFor([&] { return one->Lines_Count == 1; }, 3000));
    EXPECT_EQ(twelve->Lines_Count, 1);
    EXPECT_EQ(twelve->lTournNameValue->text(), "Twelve");
    EXPECT_EQ(one->lTournNameValue->text(), "One");
}

TEST_F(LobbyLinesTest, TournamentReJoinNeedsAnId) {
    Add_Tournament(1, "");
    Add_Tournament(2, "88");
    Deliver("TSEXIT 1");
    Deliver("TSEXIT 2");
    Deliver("TSENTER");
    ASSERT_TRUE(Wait_Sent("TOURNJOIN 2 88"));
    for (const QString& line : Sent())
        EXPECT_FALSE(line.startsWith("TOURNJOIN 1")) << line.toStdString();
}

TEST_F(LobbyLinesTest, RefusedJoinsDropTheirPendingNames) {
    lobby->Session->Dispatch.Routing.Note_Join(0, "Amberwood");
    Deliver("ERR: E1280");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return lobby->Session->Dispatch.Routing.No_Join_Pending(); }, 3000));
    lobby->Session->Dispatch.Routing.Note_Join(1, "Bluegill");
    Deliver("GR 1 poker ERR E0001");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return lobby->Session->Dispatch.Routing.No_Join_Pending(); }, 3000));
    lobby->Session->Dispatch.Routing.Note_Join(2, "Cobblestone");
    Deliver("GR 2 CHNOTAVAIL");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return lobby->Session->Dispatch.Routing.No_Join_Pending(); }, 3000));
    platform::TakeShownDialogs();
    // A join answered for a slot whose window then closes.
    RecordingTable* table = Add_Table(3);
    lobby->Session->Dispatch.Routing.Note_Join(3, "Driftwood");
    table->close();
    EXPECT_FALSE(lobby->Session->Dispatch.Routing.Join_Pending(3));
}

TEST_F(LobbyLinesTest, AcceptedLoginUnlocksEveryTournament) {
    lobby->Tourn_Locks.Record("5106", "39", "Locked");
    lobby->Tourn_Locks.Record("5107", "40", "Locked");
    Deliver("ACCEPTED ann 42");
    ASSERT_TRUE(Wait_Sent("UPBAL ALL"));
    EXPECT_EQ(lobby->Tourn_Locks.At(0).State, "Unlocked");
    EXPECT_EQ(lobby->Tourn_Locks.At(1).State, "Unlocked");
    // The lock groups of the server lock again and build the deferred request.
    Deliver("GR 0 tournament ulgames 42 lock=40 unlock= a b poker VZD");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lobby->Session->Lists.Rest_Request.isEmpty(); }, 3000));
    EXPECT_EQ(lobby->Session->Lists.Rest_Request, "REQRESTGAMES poker VZD 42 ann");
    EXPECT_EQ(lobby->Tourn_Locks.At(1).State, "Locked");
    EXPECT_EQ(lobby->Tourn_Locks.At(0).State, "Unlocked");
}

TEST_F(LobbyLinesTest, GuidComesFromTheIdentityFileTheStartWrote) {
    QTemporaryDir dir;
    platform::SetProgramFolder(QDir(dir.path()).absolutePath() + '/');
    Ensure_Identity_File();
    QFile f(Identity_File_Path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString guid = QString::fromLatin1(f.readAll()).trimmed();
    lobby->Session->Create_Lobby_Timers();
    lobby->Session->tmrGUID->setInterval(0);
    lobby->Session->tmrGUID->start();
    EXPECT_TRUE(Wait_Sent("GUID " + guid));
}

TEST_F(LobbyLinesTest, ASecondLossOpensANewReconnectDialog) {
    QPointer<TfrmReconnectDialog> first = new TfrmReconnectDialog(lobby);
    ASSERT_EQ(TfrmReconnectDialog::Instance(), first);
    first->close();  // freed later, but no longer the open one
    EXPECT_EQ(TfrmReconnectDialog::Instance(), nullptr);
    QPointer<TfrmReconnectDialog> second = new TfrmReconnectDialog(lobby);
    EXPECT_EQ(TfrmReconnectDialog::Instance(), second);
    second->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !first && !second; }, 3000));
}

}  // namespace
