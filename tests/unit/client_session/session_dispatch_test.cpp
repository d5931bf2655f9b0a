// The game dispatch fed lines at its entry, its effects read from a recorder: no window.
#include <gtest/gtest.h>

#include <QMap>
#include <map>
#include <memory>
#include <ostream>

#include "client/services/lang_texts.h"
#include "client/session/game_dispatch.h"
#include "tests/unit/client_session/dispatch_recorder.h"

// The effects read in a failure's message.
void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace {

struct SessionDispatch : ::testing::Test {
    TRecorder fx;
    TClient_Context ctx;
    TGame_Dispatch dispatch{fx.Effects(), ctx};
    QStringList Feed(const QStringList& lines) {
        fx.seen.clear();
        for (const QString& line : lines) dispatch.Traiter_List_Message(line);
        return fx.Effects_Seen();
    }
};

QString Text(const char* key) {
    return Built_In_Lang_Text(QString::fromLatin1(key));
}

}  // namespace

TEST_F(SessionDispatch, EveryLineIsLoggedAsReceived) {
    Feed({"PING 7", "NOSUCHWORD a b"});
    EXPECT_EQ(fx.seen, QStringList({"log -> PING 7", "send PONG 7", "log -> NOSUCHWORD a b"}));
}

TEST_F(SessionDispatch, FatalLinesEndTheApplicationWithTheirTextAndStop) {
    struct Case {
        const char* line;
        QString expected;
    };
    const Case cases[] = {
        {"QUIT KICK you were kicked", "fatal error: you were kicked"},
        {"QUIT BAN banned for cheating", "fatal warning: banned for cheating"},
        {"QUIT BAN", "fatal warning:"},  // no words: an empty message
        {"QUIT GEOIP", "fatal warning:" + Text("sSProblemWithYourAccount")},
        {"QUIT New login", "fatal warning:" + Text("SMessageC008YourConnectionHasBeen")},
        {"ERR: E1222 LOGIN", "fatal warning:" + Text("SYouHaveLoggedInFromAnotherLocati")},
    };
    for (const Case& c : cases) EXPECT_EQ(Feed({c.line}), QStringList({c.expected})) << c.line;
    // E1222 without LOGIN is no fatal line; QUIT with another word neither.
    EXPECT_EQ(Feed({"ERR: E1222 OTHER", "QUIT LATER"}), QStringList());
}

TEST_F(SessionDispatch, ARepeatedAcceptedIsDroppedUntilAnotherLineReachesTheLobbysRows) {
    // PING and PONG are served before the lobby's rows: they do not reopen the gate.
    EXPECT_EQ(Feed({"ACCEPTED joe", "ACCEPTED joe", "PING 1", "ACCEPTED joe", "COMPANY OUT",
                    "ACCEPTED joe"}),
              QStringList({"accepted joe", "send PONG 1", "company ", "accepted joe"}));
    // A guest's login sets no gate.
    EXPECT_EQ(Feed({"COMPANY OUT", "ACCEPTED GUEST", "ACCEPTED GUEST"}),
              QStringList({"company ", "accepted GUEST", "accepted GUEST"}));
}

TEST_F(SessionDispatch, RowsThatStopTheLineKeepTheLaterRowsFromIt) {
    fx.Open_Table(1, "Duel");
    // A notification record without its words is logged and never stored.
    Feed({"NOTIFICATION SYSTEM 1 2 3"});
    EXPECT_TRUE(fx.Effects_Seen().isEmpty());
    EXPECT_TRUE(fx.seen.contains("log !! notification too short: NOTIFICATION SYSTEM 1 2 3 "));
    // An unreadable rating or membership time ends its line before anything is shown.
    EXPECT_EQ(Feed({"STARS a b x", "MEMBER a b x 5 pic.png", "STARS a b 42"}),
              QStringList({"stars 42"}));
    // E1280 closes the loading window, forgets the joins that opened no window, and stops.
    dispatch.Routing.Note_Join(1, "Duel");
    dispatch.Routing.Note_Join(2, "Trio");
    EXPECT_EQ(Feed({"ERR: E1280"}), QStringList({"close loading"}));
    EXPECT_TRUE(dispatch.Routing.Join_Pending(1));
    EXPECT_FALSE(dispatch.Routing.Join_Pending(2));
    // E1288 falls through to the rows after it: the box, then nothing else matches.
    EXPECT_EQ(Feed({"ERR: E1288"}).size(), 1);
    // A balance stops before the window lines; a TR line is the routing's.
    EXPECT_EQ(Feed({"BALANCE FUN=100 CRD=250 PTS=7", "TR 0 x info stats"}),
              QStringList({"balances 100 250 7", "card"}));
    EXPECT_EQ(Feed({"BALANCE FUN=1 CRD=x PTS=7"}), QStringList());
}

TEST_F(SessionDispatch, ATournamentExitAndEnterRejoinOnce) {
    fx.Open_Tourn(1, "900");
    EXPECT_EQ(Feed({"TSEXIT 1", "TSENTER", "TSENTER"}), QStringList({"send TOURNJOIN 1 900"}));
    // A slot without a window, or past the three, asks for nothing.
    EXPECT_EQ(Feed({"TSEXIT 2", "TSEXIT 3", "TSENTER"}), QStringList());
}

TEST_F(SessionDispatch, GameLinesReachTheTableOfTheirSlotAndOthersAreDroppedWithALogLine) {
    fx.Open_Table(0, "Duel");
    fx.Open_Table(3, "Trio");
    EXPECT_EQ(
        Feed({"GR 3 poker state player a=1", "GRB 0 x y", "GBO 3 poker deal 1",
              "USERPROFILEDATA 3 joe"}),
        QStringList({"table 3 gr GR 3 poker state player a=1 ", "table 0 grb GRB 0 x y ",
                     "table 3 gbo GBO 3 poker deal 1 ", "table 3 profile USERPROFILEDATA 3 joe "}));

    // Slot 12 is past the lobby's four slots, never slot 1.
    fx.Open_Table(1, "Quad");
    fx.slot_count = 4;
    EXPECT_EQ(Feed({"GRB 12 x", "GR 12 poker state player", "GBO 12 poker deal"}), QStringList());
    EXPECT_TRUE(fx.seen.contains("log !! line for no table slot dropped: GRB 12 x "));
    EXPECT_TRUE(fx.seen.contains(
        "log !! line dropped (no table window in the slot): GR 12 poker state player "));
    EXPECT_TRUE(fx.seen.contains("log !! line for no table slot dropped: GBO 12 poker deal "));
}

TEST_F(SessionDispatch, AJoinAnswerOpensAWindowUnderTheJoinedNameOrAsksTheOpenOneForTheBuyIn) {
    dispatch.Routing.Note_Join(2, "Duel");
    EXPECT_EQ(
        Feed({"GR 2 poker ok join", "GR 2 poker ok join", "GR x poker ok join"}),
        QStringList({"create table 2 Duel", "table 2 gr GR 2 poker ok join ", "table 2 buyin"}));
    EXPECT_FALSE(dispatch.Routing.Join_Pending(2));
    EXPECT_TRUE(fx.seen.contains("log !! line dropped (not a table slot): GR x poker ok join "));
    // A tournament rejoin for an id no window has opens one in the first free slot.
    EXPECT_EQ(Feed({"GR 5 tournament rejoin 900"}),
              QStringList({"send TOURNJOIN 0 900", "create tournament 0",
                           "tournament 0 gr GR 5 tournament rejoin 900 ", "my tournament 900"}));
}
