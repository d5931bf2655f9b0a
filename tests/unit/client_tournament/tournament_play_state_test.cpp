// Seating, results and requirements of a tournament's state, fed line by line with no
// window: the player's own assign line in each of its cases, the counts and names of tables,
// the texts of places, ties and prizes, and the requirement lists.
#include <gtest/gtest.h>

#include "tourn_recorder.h"

#include <QMap>
#include <vector>

namespace {

// Language texts as the shipped English file has them; other keys stay keys.
struct Texts_Recorder : TTourn_Recorder {
    // The %s are filled in order. In the congratulation they take the name, the finishing words,
    // the place and the prize, and the finishing words bring their own leading blank, which is why
    // none follows the comma.
    QMap<QString, QString> texts{
        {"STourHasFinished", "has finished in position"},
        {"STourYouHaveFinished", "you have finished in position"},
        {"STourIsTiedAtPosition", "is tied at position"},
        {"STourYouAreTiedAtPosition", "you are tied at position"},
        {"STourWinning", ", winning"},
        {"STourCongratulationYouWon", "Congratulations %s,%s%s! You won %s"},
        {"STourSorryYouLostAllYourChips",
         "Sorry %s, you have lost all your chips. You finished in position %s"},
        {"STourAwardSAndS", "%s and %s"},
        {"STourHasBeenExchangeForTotal", "%s. %s exchanged for %s%s%s, in all %s%s%s"},
        {"STourHasBeenExchangeFor", "exchanged for"},
        {"SFirstTourWon", "Congratulations to %s, the winner! %s takes first place and wins %s"},
    };
    // An unknown key comes back as itself, so a text missing from the map shows up by its key in a
    // failed comparison.
    QString Text(const QString& key) override { return texts.value(key, key); }
};

// A state and the recorder that stands in for its windows. fx is declared before s because s takes
// its address when built, and it also outlives s on destruction. Tourn_Type is left for the test
// to set.
struct Tourn {
    Texts_Recorder fx;
    TTournament_State s{&fx};
    Tourn() {
        s.Tourn_Index = QStringLiteral("0");
        s.Tourn_Id = QStringLiteral("5101");
    }
    // The line is handled before the call returns, so a test can check the recorder right after it
    // without waiting.
    void Line(const QString& rest) { s.Message_gr_Tournament(Tourn_Line(rest)); }
};

// An assign line names a table by number. The state looks up the name it learned from "table
// open", then uses the window with that name or joins the table in a free slot. In the first case
// 11 is North-1, open in slot 1, so the seat goes to slot 1 and no JOIN is sent.
TEST(TournamentSeating, TheAssignLineInEachOfItsCases) {
    struct Case {
        const char* name;
        const char* type;
        QMap<int, QString> open;  // table windows already open: slot -> server name
        const char* line;
        QStringList sent;
        // box expects a message to the player, dropped expects the line to be refused with a log
        // entry. The table limit gives a box without a log: the line was valid, there was just no
        // room.
        bool box, dropped;
        // A seat_slot of -1 means that no window may get a seat, and then seat is not looked at.
        int seat_slot, seat;  // the window that got the seat, and the seat
    };
    const Case cases[] = {
        {"window open", "WM", {{1, "North-1"}}, "assign table 11 seat 4",
         {"CLIENT 1 leave"}, false, false, 1, 4},
        {"no window yet", "WM", {}, "assign table 11 seat 4",
         {"JOIN 0 poker North-1", "ECHO 1540 AutoJoin"}, false, false, 0, 4},
        {"table limit", "WM", {{0, "A"}, {1, "B"}}, "assign table 11 seat 4", {}, true, false, -1,
         0},
        {"sit and go", "GS", {{2, "North-1"}}, "assign table 11 seat 0", {"CLIENT 2 leave"}, false,
         false, 2, 0},
        // A Sit&Go whose window is gone, a table nobody announced, a seat past the last.
        {"sit and go without its window", "GS", {}, "assign table 11 seat 0", {}, false, true, -1,
         0},
        {"unknown table", "WM", {}, "assign table 99 seat 4", {}, false, true, -1, 0},
        {"seat out of range", "WM", {}, "assign table 11 seat 10", {}, false, true, -1, 0},
        {"seat not a number", "WM", {}, "assign table 11 seat x", {}, false, true, -1, 0},
    };
    for (const Case& c : cases) {
        Tourn t;
        t.s.Tourn_Type = QString::fromLatin1(c.type);
        t.Line("table open 11 North-1");
        for (auto it = c.open.begin(); it != c.open.end(); ++it) {
            t.fx.tables[it.key()] = it.value();
            t.fx.ours[it.key()] = true;
        }
        // Whatever the set-up lines sent is thrown away, so the comparison sees the answer to the
        // assign line alone.
        t.fx.sent.clear();
        t.Line(QString::fromLatin1(c.line));
        EXPECT_EQ(t.fx.sent, c.sent) << c.name;
        EXPECT_EQ(!t.fx.boxes.isEmpty(), c.box) << c.name;
        EXPECT_EQ(t.s.Last_Dropped, c.dropped) << c.name;
        EXPECT_EQ(t.fx.logs.isEmpty(), !c.dropped) << c.name;
        if (c.seat_slot >= 0) {
            // The default -1 keeps a missing seat apart from seat 0, which is a valid seat in the
            // Sit&Go case.
            EXPECT_EQ(t.fx.seats.value(c.seat_slot, -1), c.seat) << c.name;
            EXPECT_EQ(t.s.Table_Index, c.seat_slot) << c.name;
        } else {
            EXPECT_TRUE(t.fx.seats.isEmpty()) << c.name;
        }
    }
}

TEST(TournamentSeating, TablesAreCountedOnceAndKeepTheirOwnNames) {
    Tourn t;
    t.s.Tourn_Type = QStringLiteral("WM");
    // An info table line told twice is one table.
    t.Line("info table 1 id=11 players=9 name=North-1");
    t.Line("info table 1 id=11 players=8 name=North-1");
    // The second line changes the players from 9 to 8 but has the same id, so it updates the table
    // and the count stays 1.
    EXPECT_EQ(t.s.Tables_Opened, 1);
    // Tables open and close: each row keeps the server's name for its table.
    Tourn u;
    u.s.Tourn_Type = QStringLiteral("WM");
    u.Line("table open 11 North-1");
    u.Line("table open 12 North-2");
    u.Line("table close 11");
    u.Line("table open 13 North-3");
    QStringList names;
    for (const TTables_Row& r : u.s.Tables_Rows) names << r.Name;
    // Closing 11 moves North-2 up to the first row, and table 13 then fills the second as North-3.
    // A name made from the row's place would call it North-2 again.
    EXPECT_EQ(names, (QStringList{"North-2", "North-3"}));
    // Three opened less one closed: the count goes down with a close.
    EXPECT_EQ(u.s.Tables_Opened, 2);
}

TEST(TournamentSeating, ASitAndGoJoinsTheTableItsLineNames) {
    Tourn t;
    t.s.Tourn_Type = QStringLiteral("GS");
    t.fx.tables[0] = QStringLiteral("Old-1");  // that one is open already
    t.Line("info table 1 id=11 players=3 name=Old-1");
    t.Line("info table 2 id=12 players=0 name=New-2");
    // Old-1 already has a window, so its line sends nothing. New-2 has none and takes slot 1, the
    // first free one after slot 0.
    EXPECT_EQ(t.fx.sent, (QStringList{"JOIN 1 poker New-2", "ECHO 1395"}));
    EXPECT_EQ(t.s.Table_Index, 1);
}

TEST(TournamentSeating, OnlyLinesNamingThePlayerFinishThePlayer) {
    Tourn t;
    t.s.Tourn_Type = QStringLiteral("WM");
    t.Line("table open 11 North-1");
    t.fx.tables[0] = QStringLiteral("North-1");
    t.fx.ours[0] = true;
    t.fx.seats[0] = 3;
    t.s.Table_Index = 0;
    // Like Marta's lines below, these have no chips and a final place at the same table; name and
    // seat set them apart. Marta is the recorder's own player, in seat 3.
    t.Line("info player id=11 seat=5 chips=0 name=Other position=7");
    t.Line("winnings Other 7 0");
    EXPECT_FALSE(t.s.Finished);
    EXPECT_FALSE(t.s.Is_Out);
    t.Line("info player id=11 seat=3 chips=0 name=Marta position=6");
    t.Line("winnings Marta 6 0");
    EXPECT_TRUE(t.s.Finished);
    EXPECT_TRUE(t.s.Is_Out);
}

// A result comes in several lines: position gives the place, prize lines add awards or cashed
// prizes, and winnings closes it and produces the texts. Amounts are in cents, so 12345 reads
// $123.45. The player's own bar is marked E when nothing was won and S otherwise, while the
// dealer's line is written for every player.
TEST(TournamentResults, PlacesTiesAndPrizesInTheBarAndTheDealersLines) {
    struct Case {
        const char* name;
        QStringList lines;  // before the winnings line
        const char* winnings;
        const char* bar;   // the player's own bar, or empty
        const char* chat;  // the dealer's line
    };
    const Case cases[] = {
        {"lost all", {"position Marta 3"}, "winnings Marta 3 0",
         "0|E|Sorry Marta, you have lost all your chips. You finished in position 3",
         "0|Marta| has finished in position 3"},
        {"money", {"position Marta 1"}, "winnings Marta 1 12345",
         "0|S|Congratulations Marta, you have finished in position 1! You won $123.45",
         "0|Marta| has finished in position 1, winning $123.45"},
        {"award only", {"position Marta 1", "prize award Marta Seat to Final"},
         "winnings Marta 1 0",
         "0|S|Congratulations Marta, you have finished in position 1! You won Seat to Final ",
         "0|Marta| has finished in position 1, winning Seat to Final "},
        {"money and award", {"position Marta 1", "prize award Marta Seat"},
         "winnings Marta 1 500", "0|S|Congratulations Marta, you have finished in position 1! You won $5.00 and Seat ",
         "0|Marta| has finished in position 1, winning $5.00 and Seat "},
        // Cashed prizes add up in cents: 0.10 + 0.20 is 0.30, never 0.30000000000000004.
        {"money and cashed", {"position Marta 2", "prize cashed Marta 10 Gold_Chip"},
         "winnings Marta 2 20",
         "0|S|Congratulations Marta, you have finished in position 2! You won $0.20.  Gold_Chip "
         "exchanged for $0.10, in all $0.30",
         "0|Marta| has finished in position 2, winning $0.20.  Gold_Chip exchanged for $0.10, in "
         "all $0.30"},
        {"cashed only", {"position Marta 2", "prize cashed Marta 150 Gold_Chip"},
         "winnings Marta 2 0",
         "0|S|Congratulations Marta, you have finished in position 2! You won .  Gold_Chip "
         "exchanged for $1.50",
         "0|Marta| has finished in position 2"},
        {"another player", {"position Nadia 4"}, "winnings Nadia 4 0", "",
         "0|Nadia| has finished in position 4"},
    };
    for (const Case& c : cases) {
        Tourn t;
        t.s.Tourn_Type = QStringLiteral("WM");
        t.fx.tables[0] = QStringLiteral("North-1");
        t.fx.ours[0] = true;
        // Both players are known before any result; position=0 stands for no place yet.
        t.Line("info player id=11 seat=3 chips=100 name=Marta position=0");
        t.Line("info player id=11 seat=4 chips=100 name=Nadia position=0");
        for (const QString& l : c.lines) t.Line(l);
        t.Line(QString::fromLatin1(c.winnings));
        // Joining the entries checks their number too: no bar gives an empty string, and a second
        // one would add a slash.
        EXPECT_EQ(t.fx.bars.join(u'/'), QString::fromUtf8(c.bar)) << c.name;
        EXPECT_EQ(t.fx.chats.join(u'/'), QString::fromUtf8(c.chat)) << c.name;
        // The winnings line uses up the pending prizes. A flag left set would carry this player's
        // award into the next player's text.
        EXPECT_FALSE(t.s.Award_Pending || t.s.Cashed_Pending) << c.name;
    }
}

TEST(TournamentResults, ATieOfTwoNamesTwoTiedPlacesThenFinishedOnes) {
    Tourn t;
    t.s.Tourn_Type = QStringLiteral("WM");
    t.fx.tables[0] = QStringLiteral("North-1");
    t.fx.ours[0] = true;
    for (const char* n : {"A", "B", "C"})
        t.Line(QStringLiteral("info player id=11 seat=1 chips=0 name=%1 position=0").arg(n));
    // The tie covers the next two results: A and B use it up, so C is reported as finished
    // although no line ends the tie.
    t.Line("tie 2");
    t.Line("position A 5");
    t.Line("winnings A 5 0");
    t.Line("position B 6");
    t.Line("winnings B 6 0");
    t.Line("position C 4");
    t.Line("winnings C 4 0");
    EXPECT_EQ(t.fx.chats, (QStringList{"0|A| is tied at position 5", "0|B| is tied at position 6",
                                       "0|C| has finished in position 4"}));
}

TEST(TournamentResults, EveryWinningsLineHasItsOwnPrizeText) {
    Tourn t;
    t.s.Tourn_Type = QStringLiteral("WM");
    t.fx.tables[0] = QStringLiteral("North-1");
    t.fx.ours[0] = true;
    t.Line("winnings Nadia 2 5000");
    EXPECT_EQ(t.s.Prize_Text, "$50.00");
    t.Line("winnings Olga 3 0");
    // Olga won nothing, and the text is emptied instead of keeping Nadia's $50.00.
    EXPECT_EQ(t.s.Prize_Text, "");
    // The close names the winner's own prize, none here.
    t.Line("tourn close");
    // The close takes name and prize from the last winnings line, here Olga's. Her empty prize
    // leaves the sentence ending in a blank.
    EXPECT_EQ(t.s.Close_Message,
              "Congratulations to Olga, the winner! Olga takes first place and wins ");
}

TEST(TournamentResults, APositionLineTakesTheNamedRowBeforeABlankOne) {
    Tourn t;
    t.s.Tourn_Type = QStringLiteral("WM");
    // A row without a name, then Nadia's own.
    t.Line("info player id=11 seat=9 chips=0 name= position=0");
    t.Line("register chips=100 name=Nadia");
    // The blank row stands first, so a search that took the first row that fits would give it to
    // Nadia and leave her with two rows. The exact name is looked for first.
    t.Line("position Nadia 4");
    t.Line("position Olga 5");
    // An ASSERT, as the checks below index both rows. The size also shows that Olga got no third
    // row.
    ASSERT_EQ(t.s.Finish_Rows.size(), 2u);
    EXPECT_EQ(t.s.Finish_Rows[1].Name, "Nadia");
    EXPECT_EQ(t.s.Finish_Rows[1].Position, 4);
    // The blank row was given to the player who had none, with the name.
    EXPECT_EQ(t.s.Finish_Rows[0].Name, "Olga");
    EXPECT_EQ(t.s.Finish_Rows[0].Position, 5);
}

// The order differs from that of a position line: here a blank row wins over the row that already
// has the name. Nadia therefore appears twice after the first line, and the test fixes this as the
// expected result.
TEST(TournamentSeating, APlayerLineTakesTheFirstBlankFinishingRowAheadOfItsOwnOrANewOne) {
    Tourn t;
    t.s.Tourn_Type = QStringLiteral("WM");
    t.Line("register chips=100 name=");
    t.Line("register chips=100 name=Nadia");
    t.Line("register chips=100 name=");
    struct Case {
        const char* line;
        std::vector<QString> rows;
    };
    // The cases build on each other. The rows start as blank, Nadia, blank; Nadia's line fills the
    // first, Pia's the last, and Quinn's adds a fourth. Quinn's second line finds no blank row and
    // updates her own, so the number stays at four.
    const Case cases[] = {
        // A blank row ahead of the player's own is taken first.
        {"info player id=11 seat=1 chips=90 name=Nadia position=0", {"Nadia", "Nadia", ""}},
        // A player without a row takes the first blank one left.
        {"info player id=11 seat=2 chips=80 name=Pia position=0", {"Nadia", "Nadia", "Pia"}},
        // With none left the player gets a new row.
        {"info player id=11 seat=3 chips=70 name=Quinn position=0",
         {"Nadia", "Nadia", "Pia", "Quinn"}},
        {"info player id=11 seat=3 chips=60 name=Quinn position=0",
         {"Nadia", "Nadia", "Pia", "Quinn"}},
    };
    // One state serves all cases, so their order matters and a failure can carry over into the
    // later ones.
    for (const Case& c : cases) {
        t.Line(QString::fromLatin1(c.line));
        std::vector<QString> rows;
        for (const auto& r : t.s.Finish_Rows) rows.push_back(r.Name);
        EXPECT_EQ(rows, c.rows) << c.line;
    }
}

TEST(TournamentResults, TheCountdownStopsAtTheCloseEvenWhileAResultIsShown) {
    // Reports a result as being on display at any table, which keeps the close from putting its
    // own bar over it.
    struct Shown_Recorder : Texts_Recorder {
        bool Result_Shown(int) override { return true; }
    };
    Shown_Recorder fx;
    TTournament_State s{&fx};
    s.Tourn_Type = QStringLiteral("WM");
    fx.tables[0] = QStringLiteral("North-1");
    fx.ours[0] = true;
    // The countdown is kept twice, as the recorder's running timer and as the state's flag. Both
    // start as on, so the checks prove that the close turned them off.
    fx.count_down = true;
    s.Count_Down_On = true;
    s.Message_gr_Tournament(Tourn_Line("tourn close"));
    EXPECT_FALSE(fx.count_down);
    EXPECT_FALSE(s.Count_Down_On);
    EXPECT_TRUE(fx.bars.isEmpty());  // the player's own result stays
}

// The filler puts the arguments in as text, in order, whatever kind the placeholder names. With
// six %s and four arguments the last two stay as %s; with a single one the other arguments are
// left out. %d and %x take the name and the finishing words, %% gives one percent sign, a huge
// precision has no effect, and a lone % stays as it is.
TEST(TournamentResults, AWrongPlaceholderInALanguageTextGivesAWrongTextNotACrash) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Congratulations %s", "Congratulations Marta"},  // fewer placeholders than arguments
        {"%s %s %s %s %s %s", "Marta  you have finished in position  1 $5.00 %s %s"},  // more
        {"%d%%%x%s", "Marta% you have finished in position 1"},  // wrong kinds
        {"%.99999999s!", "Marta!"},
        {"%", "%"},
    };
    for (const auto& c : cases) {
        Tourn t;
        // Text() looks the key up at each call, so replacing it after the state was built still
        // takes effect.
        t.fx.texts["STourCongratulationYouWon"] = QString::fromLatin1(c.text);
        t.s.Tourn_Type = QStringLiteral("WM");
        t.fx.tables[0] = QStringLiteral("North-1");
        t.fx.ours[0] = true;
        t.Line("info player id=11 seat=3 chips=100 name=Marta position=1");
        t.Line("winnings Marta 1 500");
        EXPECT_EQ(t.fx.bars.join(u'/'), QStringLiteral("0|S|") + QString::fromLatin1(c.shown))
            << c.text;
    }
}

// The same kind means opposite things in the two lists: exclusionary blocks in list a and enables
// in list b, and inclusionary the reverse. So gold from a and new_players from b both end up
// enabling, as "Gold , New players", with list a first.
TEST(TournamentRequirements, ReasonsOfBothListsAreSortedIntoBlockingAndEnabling) {
    struct Case {
        const char* lists;
        const char* blocking;
        const char* enabling;
        bool membership;
    };
    const Case cases[] = {
        {"a=1:vip_players:exclusionary b=", "Vip players", "", false},
        {"a=1:gold:inclusionary b=2:new_players:exclusionary", "", "Gold , New players", false},
        // The second list's non-exclusionary kinds block, with blanks for "_" and a capital.
        {"a= b=3:needs_membership:inclusionary", "Needs membership", "", true},
        {"a=1:x:exclusionary,,2:y:exclusionary b=", "X , Y", "", false},
        // Items without their parts are skipped.
        {"a=broken,5:,7 b=", "", "", false},
    };
    for (const Case& c : cases) {
        Tourn t;
        t.Line(QStringLiteral("LOCKED_MSG ") + QString::fromLatin1(c.lists));
        // The panel counts as shown even when every item was skipped and both texts are empty, as
        // in the last case.
        EXPECT_TRUE(t.s.Requirements_Shown) << c.lists;
        EXPECT_EQ(t.s.Exclus_Text, QString::fromLatin1(c.blocking)) << c.lists;
        EXPECT_EQ(t.s.Inclus_Text, QString::fromLatin1(c.enabling)) << c.lists;
        EXPECT_EQ(t.s.Membership_Hint, c.membership) << c.lists;
    }
}

}  // namespace
