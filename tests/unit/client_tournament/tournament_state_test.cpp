// The tournament's state without a window: the dispatcher's flow, the error table, the join
// button's rule and the information lines, fed as the lobby hands lines over.
#include <gtest/gtest.h>

#include "tourn_recorder.h"

namespace {

// Fixture built afresh for each case, so flags, rows and recorded calls from one line can't leak
// into the next. A test feeds lines through Line(), then reads the outcome in two places: the
// state's own fields and labels, and what the recorder noted.
struct Tourn {
    TTourn_Recorder fx;
    // Keep fx declared above s: members are built in declaration order and destroyed in reverse,
    // so the recorder outlives the state that is given its address.
    TTournament_State s{&fx};
    Tourn() { s.Tourn_Index = QStringLiteral("0"); }
    // Tourn_Line supplies the leading words, so tests write only what follows them. Counting from
    // 0, the first word given here is word 3: in "x cancel", the "cancel" is word 4.
    void Line(const QString& rest) { s.Message_gr_Tournament(Tourn_Line(rest)); }
    QString Label(TLabel l) const { return s.Label(l).Text; }
};

// Three results are checked per line: the handlers run, in order, whether the closing steps were
// reached, and whether the line was dropped.
TEST(TournamentDispatch, LinesRunTheirHandlersInOrderAndEndAsTheTableSays) {
    struct Case {
        // Handler names come from the dispatcher's table and need not repeat the line: "info
        // seating" runs "seating" and "house x" runs "house".
        const char* line;
        QStringList handlers;
        bool closing;
    };
    const Case cases[] = {
        {"info tourn_desc Deep<br/> <br/>stack", {"info tourn_desc"}, true},
        {"info stats players_registered=3", {"info stats"}, false},
        {"info rules type=WM", {"info rules"}, false},
        // Chips skips the rest: word 4 "abort" would match the abort test.
        {"chips abort 500", {"chips"}, true},
        {"seat timer 30", {"seat timer"}, true},
        {"break start 60", {"break start"}, true},
        {"rejoin 55", {"rejoin"}, true},
        {"info seating", {"seating"}, true},
        {"table close 5", {"table close"}, true},
        {"tourn close", {"tourn close"}, true},
        {"tourn start", {"tourn start"}, true},
        {"position Nadia 4", {"position"}, true},
        {"tie 2", {"tie"}, true},
        {"info pot pool=1000", {"info pot"}, true},
        {"payout end", {"payout end"}, true},
        {"payout entry start=1 end=1 cut=5000", {"payout entry"}, false},
        {"house x", {"house"}, true},
        {"nothing we know", {}, true},
        // Too short for its handler: dropped, never half handled.
        {"info table T1", {}, false},
        {"info player id=1", {}, false},
    };
    for (const Case& c : cases) {
        Tourn t;
        t.Line(QString::fromLatin1(c.line));
        EXPECT_EQ(t.s.Last_Handlers, c.handlers) << c.line;
        EXPECT_EQ(t.s.Last_Closing, c.closing) << c.line;
        // Dropped means that no handler ran and the closing steps were not reached either.
        // "nothing we know" runs no handler but still closes, so it is not dropped, while "info
        // table T1" is.
        EXPECT_EQ(t.s.Last_Dropped, c.handlers.isEmpty() && !c.closing) << c.line;
    }
    // Pins the size of the dispatch table, so adding or removing an entry must be matched here,
    // ideally with a case above.
    EXPECT_EQ(TTournament_State::Tests().size(), 50u);
}

TEST(TournamentDispatch, CancelClosesAtTheEndOfItsLineAndBreakNextWaitsForLeft) {
    Tourn t;
    // Registration, id and the list entry "77" are set up first, so that the cancel has something
    // to remove. With an empty list the isEmpty() check below would prove nothing.
    t.s.Registered = true;
    t.s.Tourn_Id = QStringLiteral("77");
    t.fx.my_tournaments = {"77"};
    t.Line("x cancel");
    EXPECT_TRUE(t.fx.closed);
    EXPECT_TRUE(t.fx.my_tournaments.isEmpty());
    EXPECT_EQ(t.Label(TLabel::Label_tourn_Left), "tour_tourn_cancelled");
    EXPECT_TRUE(t.s.Has_Left);

    Tourn u;
    u.Line("x abort");
    EXPECT_FALSE(u.fx.closed);  // an abort leaves the window open
    // Both flags are set by hand. With Has_Left true, "break next" runs no handler, and On_Break
    // keeps its value.
    u.s.On_Break = true;
    u.s.Has_Left = true;
    u.Line("break next");
    EXPECT_TRUE(u.s.On_Break);
    EXPECT_TRUE(u.s.Last_Handlers.isEmpty());
}

TEST(TournamentDispatch, ErrorTable) {
    struct Case {
        const char* code;
        const char* type;
        bool ourTable;
        // The three places an error can appear: box is "kind|text" for a message box, panel is the
        // text of Label_Error_buy, and table is "slot|text" for an error shown at a table. Each
        // row fills exactly one, and the empty ones assert that nothing appeared there.
        QString box, panel, table;
        bool hand;
    };
    // The trailing blank is part of the expected text. The line ends in "0 No seats left", so the
    // message starts after the "0" and comes out with a blank after its last word.
    const QString text = QStringLiteral("No seats left ");
    const Case cases[] = {
        {"E7046", "WM", false, "Error|SInfoPrivateTournament", {}, {}, false},
        {"E7040", "WM", true, {}, text, {}, false},
        {"E7040", "GS", true, {}, {}, "1|" + text, false},
        {"E5212", "WM", false, {}, "SYourAccountDoesNotHavePermission", {}, false},
        {"E7008", "WM", false, {}, text, {}, false},
        {"E7026", "WM", false, "Error|SYouhaveAlreadyRegister", {}, {}, false},
        {"E7027", "WM", false, "Error|SRegisteredManyTimes", {}, {}, false},
        {"E7022", "WM", false, {}, text, {}, false},
        {"E5203", "WM", false, "Error|SYouHaveToLoginBeforeJoiningAnyTo", {}, {}, false},
        {"E7042", "WM", false, "Error|SThisTournamentRequiresAPassToEnt", {}, {}, false},
        {"E7000", "WM", false, "Information|SThisTournamentHasEnded", {}, {}, false},
        {"E7024", "WM", false, "Warning|" + text, {}, {}, false},
        // A Sit&Go's E7024 and any unknown code show their text where the player looks.
        {"E7024", "GS", true, {}, {}, "1|" + text, false},
        {"E7024", "GS", false, {}, text, {}, false},
        {"E6010", "WM", false, {}, "SYouHaveInsufficientFundsPleaseGo", {}, true},
        {"E9999", "WM", false, {}, text, {}, false},
    };
    for (const Case& c : cases) {
        Tourn t;
        t.s.Tourn_Type = QString::fromLatin1(c.type);
        // Slot 1 must both hold a table and be marked as ours, with Table_Index pointing at it.
        // That is where the "1|" in the expected table errors comes from.
        if (c.ourTable) {
            t.fx.tables[1] = QStringLiteral("T1");
            t.fx.ours[1] = true;
            t.s.Table_Index = 1;
        }
        // The code is sent with an extra "x", as in "E7046x", and must still be recognised.
        // Comparing the whole word for equality would break these rows.
        t.Line(QStringLiteral("ERR %1x 0 No seats left").arg(QLatin1String(c.code)));
        const QString what = QString::fromLatin1(c.code) + u' ' + QLatin1String(c.type);
        // value(0) gives an empty string when nothing was recorded, so rows without a box need no
        // separate branch.
        EXPECT_EQ(t.fx.boxes.value(0), c.box) << what.toStdString();
        EXPECT_EQ(t.s.Error_Panel_Visible, !c.panel.isEmpty()) << what.toStdString();
        if (!c.panel.isEmpty()) {
            EXPECT_EQ(t.Label(TLabel::Label_Error_buy), c.panel) << what.toStdString();
        }
        EXPECT_EQ(t.fx.buy_errors.value(0), c.table) << what.toStdString();
        EXPECT_EQ(t.s.Error_Hand_Cursor, c.hand) << what.toStdString();
        EXPECT_FALSE(t.s.Last_Closing);  // error lines never reach the closing steps
    }
    // E7040 with its own panel brings this tournament's table forward first; slot 0 of
    // another tournament, or no table (-1), is never touched.
    Tourn t;
    t.s.Tourn_Type = QStringLiteral("WM");
    t.fx.tables[0] = QStringLiteral("Ring");
    t.s.Table_Index = 0;
    t.Line("ERR E7040 0 x");
    EXPECT_TRUE(t.fx.sent.isEmpty());
    // Ownership is the one thing changed between two identical lines, so it alone decides whether
    // the table is brought forward.
    t.fx.ours[0] = true;
    t.Line("ERR E7040 0 x");
    EXPECT_EQ(t.fx.sent, QStringList{"(bring 0)"});
}

TEST(TournamentDispatch, AFinishedTournamentClosesItsTablesThenItself) {
    Tourn t;
    // Slot 0 is occupied but has no entry in ours, which makes it the table that must survive the
    // closing.
    t.fx.tables = {{0, "Ring"}, {1, "T1"}};
    t.fx.ours = {{1, true}};
    t.Line("tourn close");
    EXPECT_TRUE(t.s.Has_Left);
    // The timer is stepped by hand, so the test doesn't wait. The first call closes nothing, the
    // second closes our tables, the third leaves the window open and the fourth closes it.
    t.s.TimerCloseTournamentTimer();
    EXPECT_EQ(t.fx.tables.size(), 2);  // ten seconds in, the tables go
    t.s.TimerCloseTournamentTimer();
    EXPECT_EQ(t.fx.tables.keys(), QList<int>{0});  // another tournament's table stays
    t.s.TimerCloseTournamentTimer();
    EXPECT_FALSE(t.fx.closed);
    t.s.TimerCloseTournamentTimer();
    EXPECT_TRUE(t.fx.closed);
}

TEST(TournamentJoinButton, TruthTable) {
    struct Case {
        // out is whether the player has really finished, while outCase is the argument passed to
        // Refresh_Join_Button. They vary separately: started and registered with outCase false
        // shows Join when out is false, but no button when out is true.
        bool started, registered, out, outCase;
        bool registerShown, joinShown;
        const char* caption;
    };
    const Case cases[] = {
        {false, false, false, true, true, false, ""},
        {false, true, true, true, true, false, ""},
        {true, false, false, false, false, true, "Watch"},
        {true, true, false, false, false, true, "Join"},
        {true, true, true, false, false, false, "Join"},  // visibility left as it was
        {true, true, true, true, false, true, "Watch"},
        {true, false, true, true, false, true, "Watch"},
    };
    for (const Case& c : cases) {
        Tourn t;
        t.s.Started = c.started;
        t.s.Registered = c.registered;
        // The player counts as out once a line gives his own screen name a finishing position,
        // here Marta in place 7.
        if (c.out) t.Line("info player id=1 seat=2 chips=0 name=Marta position=7");
        // Is_Out has to be current before the refresh, because the button rule depends on it as
        // well as on its argument.
        t.s.Is_Out = t.s.FinIfOut();
        EXPECT_EQ(t.s.Is_Out, c.out);
        t.s.Refresh_Join_Button(c.outCase);
        const auto what = testing::Message() << c.started << c.registered << c.out << c.outCase;
        EXPECT_EQ(t.s.Register_Visible, c.registerShown) << what;
        EXPECT_EQ(t.s.Join_Visible, c.joinShown) << what;
        EXPECT_EQ(t.s.Join_Caption, QLatin1String(c.caption)) << what;
    }
    // Spanish and Portuguese have their own captions. For "lang_pg" and "lang_ch" the caption
    // stays empty, and the null QString expected here compares equal to an empty one.
    for (const char* lang : {"lang_es", "lang_pt", "lang_pg", "lang_ch"}) {
        Tourn t;
        t.fx.lang = QString::fromLatin1(lang);
        t.s.Started = true;
        t.s.Refresh_Join_Button(true);
        const QString expected = t.fx.lang == u"lang_es"   ? QStringLiteral("Ver")
                                 : t.fx.lang == u"lang_pt" ? QStringLiteral("Observar")
                                                           : QString();
        EXPECT_EQ(t.s.Join_Caption, expected) << lang;
    }
    // "Me" is the confirmed screen name, never the login name.
    Tourn t;
    // Position 3 would make Marta out, but this row bears another name, so it must not count as
    // the player's own.
    t.Line("info player id=1 seat=2 chips=0 name=marta_login position=3");
    EXPECT_FALSE(t.s.FinIfOut());
}

TEST(TournamentInfo, RulesAreReadWholeWhateverTheOrder) {
    struct Case {
        const char* words;
        const char* buyin;
    };
    // Amounts arrive in hundredths, so 150 reads 1.50. The first two rows differ only in word
    // order, which fails if the price is formatted before the currency has been read.
    const Case cases[] = {
        {"currency=BON buyin=150", "1.50 Points"},
        {"buyin=150 currency=BON", "1.50 Points"},
        {"buyin=150 currency=XJQ", "1.50J"},
        {"currency=USD buyin=150", "$1.50"},
        {"buyin=150 currency=CRD", "$1.50"},
        {"max_players=ten buyin=2500 fee=250", "$25.00"},  // a bad value drops that key only
    };
    for (const Case& c : cases) {
        Tourn t;
        // The type comes last on purpose: the window must become visible even though the type
        // follows the amounts.
        t.Line(QStringLiteral("info rules ") + QLatin1String(c.words) + QStringLiteral(" type=WM"));
        EXPECT_EQ(t.Label(TLabel::Label_Buyin), QLatin1String(c.buyin)) << c.words;
        EXPECT_TRUE(t.fx.visible) << c.words;
    }
    Tourn t;
    // The total is buy-in plus fee, 2500 + 250 = 2750, and underscores in the stakes become
    // blanks. The unreadable max_players leaves one log entry and doesn't stop the keys after it.
    t.Line("info rules max_players=ten buyin=2500 fee=250 config_stakes=100/200_NL");
    EXPECT_EQ(t.s.Tourn_Total, 2750);
    EXPECT_EQ(t.s.Tourn_Stakes, "100/200 NL");
    EXPECT_EQ(t.fx.logs.size(), 1);
    EXPECT_TRUE(t.fx.logs[0].contains("max_players")) << t.fx.logs[0].toStdString();

    // A Sit&Go's window stays hidden; a "GM" counts its missing players, never below 0.
    Tourn gs;
    gs.Line("info rules type=GS");
    EXPECT_FALSE(gs.fx.visible);
    Tourn gm;
    // The count comes from the stats line and the size from the rules line: 10 - 7 = 3 missing.
    // Later 12 registered against 10 would give -2, which is held at 0.
    gm.Line("info stats players_registered=7");
    gm.Line("info rules type=GM max_players=10 min_players=2");
    EXPECT_EQ(gm.Label(TLabel::lbTournStartValue), "STourWatingFor 3 Players");
    EXPECT_EQ(gm.Label(TLabel::lbPlayersRequiredValue), "10");
    gm.Line("info stats players_registered=12");
    gm.Line("info rules type=GM max_players=10");
    EXPECT_EQ(gm.Label(TLabel::lbTournStartValue), "STourWatingFor 0 Players");
    // Once started, the label no longer counts players, even for a rules line that carries no
    // max_players.
    gm.s.Started = true;
    gm.Line("info rules type=GM");
    EXPECT_EQ(gm.Label(TLabel::lbTournStartValue), "STourStarted");

    // Rules before stats: the count of the stats replaces the one the rules had.
    Tourn late;
    late.Line("info rules type=GM max_players=18");
    EXPECT_EQ(late.Label(TLabel::lbTournStartValue), "STourWatingFor 18 Players");
    // 18 - 11 = 7. The start=0 would blank this label for an unscheduled tournament, but for a
    // "GM" the waiting text takes precedence.
    late.Line("info stats players_registered=11 start=0");
    EXPECT_EQ(late.Label(TLabel::lbTournStartValue), "STourWatingFor 7 Players");
    late.Line("info stats players_registered=18 started=1");
    EXPECT_EQ(late.Label(TLabel::lbTournStartValue), "STourStarted");
}

TEST(TournamentInfo, StatsCountDownFromTheServersClockInEitherOrder) {
    // 1090061 - 1000000 = 90061 seconds, which is 86400 + 3600 + 60 + 1, so every unit shows a 1.
    // The start lies twice as far off. With cur_time last, the countdowns must wait until the
    // whole line has been read.
    for (const char* order : {"cur_time=1000000 reg_open=1090061 start=1180122",
                              "reg_open=1090061 start=1180122 cur_time=1000000"}) {
        Tourn t;
        // The bias shifts displayed times only: 1090061 is 13 Jan 14:47 UTC, and taking away -3600
        // gives 15:47. Countdowns subtract one server time from another, so the bias plays no part
        // in them.
        t.fx.bias = -3600;  // the server's times are an hour behind local time
        t.Line(QStringLiteral("info stats ") + QLatin1String(order) +
               QStringLiteral(" players_registered=5 players_playing=4 tables_created=2"));
        EXPECT_EQ(t.Label(TLabel::Label_reg_left), "(1 d 01 h 01 m 01 s)") << order;
        EXPECT_TRUE(t.s.Label(TLabel::Label_reg_left).Visible);
        EXPECT_EQ(t.Label(TLabel::Label_tourn_Left), "(2 d 02 h 02 m 02 s)") << order;
        EXPECT_EQ(t.Label(TLabel::lbRegistrationStartValue), "13 Jan 1970  15:47") << order;
        EXPECT_EQ(t.Label(TLabel::lbPlayerRegisteredValue), "5");
        EXPECT_EQ(t.Label(TLabel::lbTablesOpenedValue), "2");
        EXPECT_TRUE(t.fx.count_down);
        // Each tick of the clock counts down.
        t.s.Count_Down_Tick(QStringLiteral("12:00"));
        EXPECT_EQ(t.Label(TLabel::Label_reg_left), "(1 d 01 h 01 m 00 s)");
        EXPECT_EQ(t.Label(TLabel::lbCurrentTimeValue), "12:00");
    }
    // The rules line's own countdown form.
    Tourn r;
    // The clock must come first, since the rules line has no cur_time of its own. The same 90061
    // seconds then appear without the seconds part.
    r.Line("info stats cur_time=1000000");
    r.Line("info rules reg_open=1090061");
    EXPECT_EQ(r.Label(TLabel::Label_reg_left), "(1 days 01h 01m)");

    // A zero time is not scheduled; started shows who plays.
    Tourn z;
    z.Line("info stats cur_time=1000000 start=0 reg_open=0 players_playing=6 started=1");
    EXPECT_EQ(z.Label(TLabel::lbTournStartValue), "");
    EXPECT_FALSE(z.s.Label(TLabel::Label_tourn_Left).Visible);
    EXPECT_TRUE(z.s.Started);
    EXPECT_EQ(z.Label(TLabel::lbPlayingValue), "6");
    EXPECT_TRUE(z.s.Label(TLabel::lbPlaying).Visible);

    // Word 18 names the tournament: another id leaves everything as it was; 18 words do not
    // compare.
    Tourn id;
    id.s.Tourn_Id = QStringLiteral("77");
    QString line = QStringLiteral("info stats players_registered=9");
    // Filler keys bear their own word index, 6 to 17, counted from 0. This puts the tourn_id
    // appended below at word 18, while the bare line has just 18 words and so carries no id to
    // compare.
    for (int w = 6; w < 18; ++w) line += QStringLiteral(" k%1=").arg(w);
    id.Line(line);
    EXPECT_EQ(id.Label(TLabel::lbPlayerRegisteredValue), "9");
    // replace() changes line itself, whereas + builds a new string. The next call therefore sends
    // "=10" too, without the id 78, and differs only in the matching id.
    id.Line(line.replace("=9", "=10") + QStringLiteral(" tourn_id=78"));
    EXPECT_EQ(id.Label(TLabel::lbPlayerRegisteredValue), "9");
    id.Line(line + QStringLiteral(" tourn_id=77"));
    EXPECT_EQ(id.Label(TLabel::lbPlayerRegisteredValue), "10");
}

TEST(TournamentInfo, NameGameDescriptionAndRejoin) {
    Tourn t;
    // The blank before the name uses up one of the 50 characters and is trimmed afterwards, so 49
    // remain and the name is cut inside a word, ending "of the Nort".
    t.Line("info tourn_name Sunday Million Deepstack Championship of the Northern Lights Series");
    // The 50 characters after the key, the blank included.
    EXPECT_EQ(t.Label(TLabel::lTournNameValue),
              QString(" Sunday Million Deepstack Championship of the Northern").left(50).trimmed());
    // Underscores become blanks and the word "Tournament" is removed, which leaves the two blanks
    // in the middle. Unlike the name, this text keeps its leading blank.
    t.Line("info game Texas_Hold'em_Tournament No_Limit");
    EXPECT_EQ(t.Label(TLabel::Label_Game), " Texas Hold'em  No Limit");
    EXPECT_EQ(t.s.Game_Name, " Texas Hold'em  No Limit");
    // Each break tag becomes "\r", but the blank stretch between two tags is folded away, so the
    // text shows no empty line.
    t.Line("info tourn_desc First<br/>  <br/>second line<br/>");
    EXPECT_EQ(t.Label(TLabel::spSkinStdLabelDescription), "First\rsecond line\r");
    t.Line("rejoin 5101");
    t.Line("rejoin 5101");  // repeated before the answer: asked once
    EXPECT_EQ(t.fx.sent, QStringList{"TOURNINFO 5101"});
    // The stats line counts as the answer and allows the next request, so the same rejoin is sent
    // again.
    t.Line("info stats players_registered=1");
    t.Line("rejoin 5101");
    EXPECT_EQ(t.fx.sent, (QStringList{"TOURNINFO 5101", "TOURNINFO 5101"}));
}

TEST(TournamentTexts, CountdownAndTime) {
    // Hours, minutes and seconds are padded to two digits, days are not. For 1000000: 11 days take
    // 950400, 13 hours 46800 and 46 minutes 2760, leaving 40 seconds.
    EXPECT_EQ(Countdown_Text(90061), "(1 d 01 h 01 m 01 s)");
    EXPECT_EQ(Countdown_Text(59), "(0 d 00 h 00 m 59 s)");
    EXPECT_EQ(Countdown_Text(1000000), "(11 d 13 h 46 m 40 s)");
    // Zero means no time is set and gives an empty text instead of 1 Jan 1970.
    EXPECT_EQ(Time_Text(0), "");
    EXPECT_EQ(Time_Text(1767225600), "01 Jan 2026  00:00");
}

TEST(TournamentGrids, PlayersTablesAndPlacesChangeRowByRow) {
    Tourn t;
    t.s.Tourn_Type = QStringLiteral("WM");
    t.Line("info table Table_1 id=31 players=2 name=T31");
    t.Line("info table Table_2 id=32 players=1 name=T32");
    t.Line("info table Table_1 id=31 players=3 name=T31");  // the same row again
    // ASSERT rather than EXPECT, because the lines below index into the rows and must not run if a
    // row is absent.
    ASSERT_EQ(t.s.Tables_Rows.size(), 2u);
    EXPECT_EQ(t.s.Tables_Rows[0].Players, "3");
    EXPECT_EQ(t.s.Table_List.size(), 2u);
    // Four lines but three players: the second one for Nadia updates her entry instead of adding
    // another.
    for (const char* p : {"id=31 seat=1 chips=1500 name=Marta position=0",
                          "id=31 seat=2 chips=900 name=Nadia position=0",
                          "id=32 seat=1 chips=2500 name=Sven position=0",
                          "id=31 seat=2 chips=800 name=Nadia position=0"})
        t.Line(QStringLiteral("info player ") + QLatin1String(p));
    EXPECT_EQ(t.s.Player_List.size(), 3u);
    EXPECT_EQ(t.s.Finish_Rows.size(), 3u);
    // Row 0 is the table with id 31, so its two players, Marta and Nadia, are listed and Sven at
    // 32 is not.
    t.s.Focus_Table(0);
    ASSERT_EQ(t.s.Players_Rows.size(), 2u);
    // No rules line has come in this test, so the window's visibility is set by hand.
    t.fx.visible = true;
    // The player is found by name and the amount replaces the old one, 800 becoming 4200. Her row
    // keeps its place at index 1.
    t.Line("chips Nadia 4200");
    EXPECT_EQ(t.s.Players_Rows[1].Chips, 4200);
    t.Line("position Sven 3");
    EXPECT_EQ(t.s.Finish_Rows[2].Position, 3);
    // The table is named by its id, 31, not by its row's "Table_1". Its player count drops from
    // the 3 last reported to 2, independently of the listed rows, which go from 2 to 1.
    t.Line("table leave 31 Nadia");
    EXPECT_EQ(t.s.Players_Rows.size(), 1u);
    EXPECT_EQ(t.s.Tables_Rows[0].Players, "2");
    // Closing must remove the table from both the visible rows and Table_List, or the two would no
    // longer agree.
    t.Line("table close 32");
    EXPECT_EQ(t.s.Tables_Rows.size(), 1u);
    EXPECT_EQ(t.s.Table_List.size(), 1u);
}

}  // namespace
