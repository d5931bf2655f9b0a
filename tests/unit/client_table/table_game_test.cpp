// The table's state from its lines, with no window: the dispatch orders, the snapshot readers,
// the betting events and the seat and watcher events.
#include <gtest/gtest.h>

#include "client/services/money.h"
#include "client/table/table_game.h"
#include "table_fixture.h"

namespace {

// Drives the table's state machine with dealer lines and checks the state it leaves, with no
// window built. A recording object stands where the window would be: it keeps the lines sent,
// logged and shown, while the game holds the seats, pot, captions and flags. Lines enter through
// the GR, GRB and TRB handlers, and the tests then read the game's public fields and the recorded
// lists. Most tests first feed a snapshot of rules, room and players closed by "state end", since
// later lines act on the seats it filled. Within a test the state carries over from line to line,
// so the order of the lines matters.
struct TRecording_Effects : TRecording_Host {
    QStringList sent, log, stand_ins, bars;
    std::optional<TTourn_Info> tournament;
    void Send(const QString& line) override { sent << line; }
    void Message_Log(const QString& line) override { log << line; }
    void Texts_Changed() override {}
    // Kind, text and seconds are joined into one string, so a test can check the seconds by the
    // ending: a bar of 8 seconds ends with "|8".
    void Show_Message_Bar(const QString& kind, const QString& text, int s) override {
        bars << kind + u'|' + text + u'|' + QString::number(s);
    }
    void Hide_Message_Bar() override {}
    void Load_Avatar(int, const QString&, const QString&) override {}
    std::optional<TTourn_Info> Tournament_Info() override { return tournament; }
    void Stand_In(const QString& what, const QStringList&) override { stand_ins << what; }
    // The clock stands still at 1000, so nothing measured between two reads of it can change with
    // the speed of the test run.
    quint64 Tick_Count() override { return 1000; }
};

struct Game : testing::Test {
    // Must stay declared above the game: members are built in declaration order, and the game's
    // initializer calls Effects() on this object.
    TRecording_Effects effects;
    // A view of the same object through its base, for the base's own records such as logs and
    // gauge1_hidden; the derived log list is a separate one.
    TRecording_Host& host = effects;
    TTable_Game g{effects.Effects()};
    void SetUp() override {
        // Has to equal the number after GR and GRB in the helpers below, which address their lines
        // to table 3.
        g.Table_Index = "3";
        g.Apply_Points(Sample_Points(QSize(800, 600)));
    }
    bool Gr(const QString& rest) { return g.Message_gr("GR 3 poker " + rest); }
    // Splits at each single space, so a doubled space in a test line would add an empty word and
    // shift the positions of those after it.
    void Grb(const QString& rest) { g.Message_grb(("GRB 3 poker " + rest).split(u' ')); }
    // Three players seated from a snapshot; the user is "Marta" at seat 4 when me is set.
    void Seat_Three(bool me = false) {
        // Differs in case from the "Marta" of the snapshot on purpose: the user's seat is found
        // without regard to case. With an empty name no seat becomes the user's.
        g.ScreenName = me ? "marta" : "";
        Gr("state rules max_player=6 watching=3 has_blind=1 community_cards=5");
        Gr("state room ruleset=\"Texas Hold'em\" room=Amber players=3 currency=FUN dealer=1 "
           "pot=0 timer=0");
        Gr("state player seat=1 name=Jonas balance=10000 out= bet= folded= allin=");
        Gr("state player seat=2 name=Nadia balance=5000 out= bet= folded= allin=");
        Gr("state player seat=4 name=Marta balance=8000 out= bet= folded= allin=");
        // Closes the snapshot; a player line arriving after this is ignored, so all three seats
        // must be sent before it.
        Gr("state end");
    }
};

TEST_F(Game, GrReturnValuesInTheDispatchOrder) {
    struct Case {
        const char* rest;
        bool result;
    } cases[] = {
        {"TOURN_REBUYXXX 1", false},  // opens the rebuy offer and still answers false
        {"can start", false},
        {"unknown words", false},
        {"info buyin minbuyin=100 maxbuyin=900", true},
        {"info x rules max_seats=6", true},
        {"ERR E6022 taken", true},
        {"ok waiting 2", true},
        {"state end", true},
        {"can ante", true},
        {"can fold call=100", true},
        {"can buyin 2 20", true},
        {"deal 2 As", true},
    };
    // The cases share one game and run in order, so the values checked after the loop are what the
    // whole list left behind.
    for (const Case& c : cases) EXPECT_EQ(Gr(c.rest), c.result) << c.rest;
    EXPECT_EQ(g.Tbuyin_Countdown, 15);
    EXPECT_EQ(g.Min_Buyin, 100);
    EXPECT_EQ(g.Max_Buyin, 900);
    EXPECT_EQ(g.Max_Seats, 6);
    // Exactly one entry: of the twelve lines, just the rebuy line reaches Message_Log.
    ASSERT_EQ(effects.log.size(), 1);
    EXPECT_TRUE(effects.log[0].endsWith(" -> GR 3 poker TOURN_REBUYXXX 1"));
}

TEST_F(Game, RulesAndWatchers) {
    struct Case {
        const char* words;
        bool seated;
        int max, watching, limit;
    } cases[] = {
        {"max_player=6 watching=3", false, 6, 3, 0},
        {"max_player=6 watching=3", true, 6, 2, 0},
        {"max_player=x pot_limit=1 no_restrict=1", false, 0, 1, 1},
        {"no_restrict=1", true, 0, 0, 2},
        {"max_player=9 watching=0", true, 9, 0, 0},
        {"max_player=9 watching=0", false, 9, 1, 0},
    };
    for (const Case& c : cases) {
        // The announced count includes the user, who is taken off once seated: 3 shows as 2, and 0
        // stays 0. An unseated user is a watcher himself, so 0 or a missing count shows as 1.
        g.My_Seat = c.seated ? 2 : kNoSeat;
        Gr(QString("state rules ") + c.words);
        EXPECT_EQ(g.Max_Players, c.max) << c.words;
        EXPECT_EQ(g.Watching, c.watching) << c.words;
        // Limit type is 1 for pot limit, 2 for no_restrict and 0 for neither; when both are set,
        // pot limit wins, as the third case shows.
        EXPECT_EQ(g.Limit_Type, c.limit) << c.words;
    }
    // The rules of another table, for the lobby's panel, leave this one's alone.
    g.Table_Name = "Oak";
    g.My_Seat = 2;
    Gr("info Elm rules max_player=4 watching=10");
    EXPECT_EQ(g.Max_Players, 9);  // the last case's
    EXPECT_EQ(g.Watching, 1);
    Gr("info Oak rules max_player=6 watching=3");
    EXPECT_EQ(g.Max_Players, 6);
    EXPECT_EQ(g.Watching, 2);
}

TEST_F(Game, RoomCurrencyCaptionAndSidePots) {
    // The currency table lives outside the fixture, so these two entries outlast this test.
    Money[1] = {"EUR", "Euro", 0, QChar(0x20AC)};
    Money[2] = {"USD", "Dollars", 0, QChar(u'$')};
    struct Case {
        const char* currency;
        const char* shown;
    } cases[] = {{"EUR", "10.00\u20AC"}, {"USD", "$10.00"}, {"XYZ", "$10.00"}};
    for (const Case& c : cases) {
        // Without this reset the second and third currency lines would count as later snapshots
        // and change no more than the pot text.
        g.Room_Known = false;
        Gr(QString("state room ruleset=\"Seven Card Stud\" room=Oak currency=") + c.currency +
           " pot=0 last=1");
        EXPECT_EQ(g.Shown_Amount(1000), QString::fromUtf8(c.shown)) << c.currency;
    }
    EXPECT_EQ(g.Game_Name, "Seven Card Stud");  // three words joined, quotes dropped
    EXPECT_EQ(g.Table_Name, "Oak");
    // A second snapshot only changes the pot text.
    g.Word_user_table = "Table";
    const QString caption = g.Caption;
    EXPECT_TRUE(caption.contains("Table: Oak - Stakes: "));
    Grb("sidepot seat=1 chips=500");
    Grb("sidepot seat=2 chips=300");
    Grb("sidepot seat=3 chips=0");
    Gr("state room ruleset=\"Other\" room=Elm pot=2000 active_pot=0 timer=0");
    EXPECT_EQ(g.Table_Name, "Oak");
    EXPECT_EQ(g.Caption, caption);
    // The main pot is what the side pots leave: 2000 - 500 - 300 = 1200, shown as $12.00. Seat 3's
    // side pot of 0 gets no line.
    EXPECT_EQ(g.Pot_Hint, " MAIN POT  : $12.00\n\r SIDE POT 1: $5.00 \n\r SIDE POT 2: $3.00 ");
}

TEST_F(Game, RoomWithoutRulesetIsAppliedAgainAndThePotNeverDrawsBelowZero) {
    // With no ruleset the room stays unknown, which lets the next full line set the name and the
    // dealer instead of just the pot.
    Gr("state room room=Oak pot=500 timer=0");
    EXPECT_FALSE(g.Room_Known);
    Gr("state room ruleset=\"Omaha\" room=Oak pot=100 active_pot=300 dealer=-1 timer=0");
    EXPECT_TRUE(g.Room_Known);
    // 100 less the active 300 would be -200; the pot stops at 0.
    EXPECT_EQ(g.Pot, 0);
    EXPECT_FALSE(g.Dealer_Visible);
    // The last word is read too.
    g.Room_Known = false;
    Gr("state room ruleset=\"Omaha\" room=Oak dealer=4");
    EXPECT_EQ(g.Dealer_Seat, 4);
}

TEST_F(Game, SnapshotSeatsTheUserByScreenNameAndIgnoresLatePlayers) {
    Seat_Three(true);
    EXPECT_EQ(g.My_Seat, 4);
    EXPECT_FALSE(g.Show_Join);
    EXPECT_EQ(g.Player(2).Balance, 5000);
    EXPECT_EQ(g.Seated_Count, 3);
    Gr("state player seat=5 name=Late balance=100");
    EXPECT_TRUE(g.Player(5).Name.isEmpty());
    // Keys by name, whatever their place.
    g.State_Initial = true;
    Gr("state player name=Kasia balance=700 seat=6 out=1");
    EXPECT_EQ(g.Player(6).Name, "Kasia");
    // The out flag replaces the amount in the text, so the 700 is not shown there.
    EXPECT_EQ(g.Player(6).Balance_Text, "(Out)");
}

TEST_F(Game, TimeExpiredAtATournamentTableSendsOneAutofold) {
    Seat_Three(true);
    g.Tourn_Id = "77";
    Gr("time expired");
    // The line carries the table index 3 and the user's seat 4. The second expiry, with the
    // tournament id cleared, adds nothing to the list.
    EXPECT_EQ(effects.sent, QStringList{"CLIENT 3 autofold 4 1"});
    EXPECT_TRUE(g.Taken_Out);
    g.Tourn_Id.clear();
    Gr("time expired");
    EXPECT_EQ(effects.sent.size(), 1);
}

TEST_F(Game, AHandPlaysOutThroughTheSeatOperations) {
    Seat_Three();
    Grb("timer start 5");
    Grb("start");
    Grb("stage ante 1");
    EXPECT_EQ(g.Turn_Time, 2);  // below 2 taken as 2
    Grb("dealer 2");
    Grb("ante 4 50 kind=1");
    Grb("ante 1 100 kind=2");
    Grb("end ante");
    // Antes of 50 and 100 are gathered by "end ante", and the board seat's bet text shows the same
    // 150 as 1.50.
    EXPECT_EQ(g.Pot, 150);
    EXPECT_EQ(g.Player(kBoardSeat).Bet_Text, "1.50");
    for (int s : {1, 2, 4}) Grb(QString("deal %1 xx").arg(s));
    Grb("stage bet 15");
    Grb("turn 15 2");
    EXPECT_TRUE(g.Player(2).On_Turn);
    Grb("raise 2 0 300 300");
    Grb("call 4 250");
    Grb("fold 1");
    Grb("end bet");
    EXPECT_FALSE(g.In_Round);
    // 150 from the antes plus 300 and 250 makes 700. With the stacks of 4700, 7700 and 9900 that
    // is again the 23000 the three seats started with.
    EXPECT_EQ(g.Pot, 700);
    EXPECT_EQ(g.Player(2).Balance, 4700);
    EXPECT_EQ(g.Player(4).Balance, 7700);
    EXPECT_EQ(g.Player(1).Balance, 9900);
    EXPECT_TRUE(g.Player(1).Folded);
    Grb("stage deal 15");
    for (const char* c : {"Ah", "Kd", "7c"}) Grb(QString("deal community ") + c);
    EXPECT_EQ(g.Player(kBoardSeat).Card_Count, 3);
    EXPECT_EQ(g.Player(kBoardSeat).Cards[2].Code, "7c");
    Grb("check 2");
    EXPECT_EQ(g.Player(2).Balance_Text, "Check");
    Grb("cut 3 25");
    EXPECT_EQ(g.Label_rake_Text, "table_label_rake 0.25");
}

TEST_F(Game, LinesMatchingTwoTestsFollowTheOrder) {
    Seat_Three();
    g.Player(1).Bet = 200;
    g.Player(1).On_Turn = true;
    // "stage deal" during a round only hides the gauge; outside one it also redraws the pot.
    g.In_Round = true;
    // Cleared first, so that finding it set afterwards proves this line hid the gauge.
    host.gauge1_hidden = false;
    Grb("stage deal 15");
    EXPECT_TRUE(host.gauge1_hidden);
    EXPECT_EQ(g.Player(1).Bet, 200);
    // "stage ante": every stage line first (bets cleared outside a round), then its own step.
    g.In_Round = false;
    Grb("stage ante 20");
    EXPECT_EQ(g.Player(1).Bet, 0);
    EXPECT_FALSE(g.Player(1).On_Turn);
    EXPECT_EQ(g.Turn_Time, 20);
    EXPECT_TRUE(g.In_Round);
    // "end bet" stops before "bet"; "seat use" before "deposit"-less join.
    const qint64 before = g.Player(2).Balance;
    Grb("end bet");
    EXPECT_EQ(g.Player(2).Balance, before);
    // After a winner the bets stay; "start" brings the redraw back.
    g.Player(2).Player_Bet(2, 100);
    Grb("winner 2 100");
    EXPECT_TRUE(g.Winner_Drawn);
    Grb("end bet");
    EXPECT_TRUE(g.Player(2).Bet_Visible);
    Grb("start");
    EXPECT_FALSE(g.Winner_Drawn);
}

TEST_F(Game, RobustnessLinesChangeNothing) {
    Seat_Three();
    g.Player(3).Set_Seated(3, "Sven", false, "400");
    g.Player(3).Deal_Card(3, "Ah");
    const qint64 pot = g.Pot;
    const int dealer = g.Dealer_Seat;
    // Each line has one bad word: a seat out of range or not a number, an amount that does not
    // parse, or a card place the seat does not hold. A bad word drops the line's effect even where
    // its seat is valid, so seat 2 keeps its 5000.
    for (const char* rest : {"turn ? 11", "deal 12 As", "discard 3 1 9,x", "bet x 100",
                             "raise 2 x 1 1", "ante q 5 kind=1", "deposit 2 ab", "seat use 11 X"})
        Grb(rest);
    EXPECT_EQ(g.Turn_Seat, -1);
    EXPECT_EQ(g.Pot, pot);
    EXPECT_FALSE(g.Player(3).Cards[0].Selected);
    EXPECT_EQ(g.Player(2).Balance, 5000);
    // Seat -1 hides the dealer button but leaves the remembered dealer seat as it was.
    Grb("dealer -1");
    EXPECT_FALSE(g.Dealer_Visible);
    EXPECT_EQ(g.Dealer_Seat, dealer);
    EXPECT_GE(host.logs.size(), 5);
    // Places in a discard line count from 1, so place 1 is Cards[0]. This is the valid twin of the
    // line with place 9 above.
    Grb("discard 3 1 1,x");
    EXPECT_TRUE(g.Player(3).Cards[0].Selected);
}

TEST_F(Game, AllInFacesAreRevealedAndNeverLogged) {
    Seat_Three();
    for (int s : {1, 2, 4})
        for (int k = 0; k < 2; ++k) g.Player(s).Deal_Card(s, "xx");
    // The call equals the whole balance of the seat, 10000 here and 5000 for seat 2, which is what
    // puts each of them all in.
    g.Player(1).Player_Call(1, 10000);  // all in
    g.Player(2).Player_Call(2, 5000);   // all in
    Gr("state allin hand=1 seat=1 cards=AhKd");
    Gr("state allin hand=1 seat=2 cards=7c7d");
    // The faces sent with the all-in lines take the place of the "xx" cards by now; a string such
    // as 7c7d is cut into two-character codes, so Cards[1] becomes 7d.
    Grb("end bet");
    EXPECT_EQ(g.Player(1).Cards[0].Code, "Ah");
    EXPECT_EQ(g.Player(2).Cards[1].Code, "7d");
    ASSERT_EQ(effects.log.size(), 5);  // two arrivals, three reveals (seat 4 is still in)
    for (const QString& line : effects.log) {
        EXPECT_FALSE(line.contains("Ah") || line.contains("7c")) << line.toStdString();
    }
}

TEST_F(Game, WatchersAndSeats) {
    struct Case {
        int watching;
        int my_seat;
        const char* rest;
        int shown;
    } cases[] = {
        {3, kNoSeat, "seat use 5 Ingrid no_avatar null K1", 2},
        {0, kNoSeat, "seat use 6 Tomasz no_avatar null K2", 1},
        {2, kNoSeat, "join Guest -1 no_avatar null K3", 3},
        {1, 4, "remove -1", 0},
        {1, kNoSeat, "remove -1", 1},
    };
    for (const Case& c : cases) {
        g.Watching = c.watching;
        g.My_Seat = c.my_seat;
        Grb(c.rest);
        // Taking a seat removes a watcher and joining at seat -1 adds one, but the count never
        // falls below 1 while the user himself is unseated: 0 stays at least 1, and "remove -1"
        // leaves 1 at 1.
        EXPECT_EQ(g.Watching, c.shown) << c.rest;
    }
    EXPECT_EQ(g.Player(5).Name, "Ingrid");
    EXPECT_EQ(g.Player(5).Profile_Key, "K1");
    // A ring table keeps the user's own seat on "leave"; a tournament table empties it.
    g.Player(4).Set_Seated(4, "Marta", false, "100");
    g.My_Seat = 4;
    Grb("leave player 4");
    EXPECT_EQ(g.Player(4).Name, "Marta");
    Grb("leave player 5");
    EXPECT_TRUE(g.Player(5).Name.isEmpty());
    g.Table_Mode = "Tournament";
    // Sitting out, and taken out, when the user busts: a watcher keeps no player's control.
    g.Sitting_Out_Controls(true, {});
    g.Taken_Out_Controls();
    g.Option_Boxes.Auto_Fold_Visible = g.Option_Boxes.Sit_Out_Visible = true;
    // Confirms the controls are showing beforehand; otherwise the checks that they are hidden
    // after the leave line would prove nothing.
    ASSERT_TRUE(g.Actions.Button7.Visible && g.Actions.Button10_Visible);
    Grb("leave player 4");
    EXPECT_TRUE(g.Player(4).Name.isEmpty());
    EXPECT_EQ(g.My_Seat, kNoSeat);
    EXPECT_FALSE(g.Player(4).Join_Visible);
    EXPECT_FALSE(g.Actions.Button7.Visible);
    EXPECT_EQ(g.Actions.Button7.Action, TAction::None);
    EXPECT_FALSE(g.Actions.Button10_Visible);
    EXPECT_FALSE(g.PrePlay.Panel_Visible);
    EXPECT_FALSE(g.Option_Boxes.Auto_Fold_Visible || g.Option_Boxes.Sit_Out_Visible);
}

TEST_F(Game, BlindsFromRoundAndTournamentLines) {
    g.Caption = "Hold'em Table: Oak - Stakes: 0.1/0.2 (me)";
    g.Blinds_Text = "0.1/0.2";
    Grb("round 25");
    // The round line gives the small blind in cents and the big one is twice that: 25 becomes
    // 0.25/0.5. The caption swaps its old stakes for the new pair and keeps the words around them.
    EXPECT_EQ(g.Label_round_Text, "Blinds (0.25/0.5)");
    EXPECT_EQ(g.Caption, "Hold'em Table: Oak - Stakes: 0.25/0.5 (me)");
    g.Message_trb(QString("TRB 0 x y round a big=20.00 small=10.00").split(u' '));
    EXPECT_EQ(g.Label_round_Text, "Blinds (10/20)");
    EXPECT_EQ(g.Blinds_Text, "10.00/20.00");
    EXPECT_EQ(g.Caption, "Hold'em Table: Oak - Stakes: 10/20 (me)");
    // The caption now reads 10/20 while Blinds_Text holds 10.00/20.00, so this second change shows
    // that the stakes are still found in the caption when the two spellings differ.
    g.Message_trb(QString("TRB 0 x y round a big=100.00 small=50.00").split(u' '));
    EXPECT_EQ(g.Caption, "Hold'em Table: Oak - Stakes: 50/100 (me)");
    g.Message_trb(QString("TRB 0 x y round a big= small=10").split(u' '));
    EXPECT_EQ(g.Blinds_Text, "50.00/100.00");  // only from two values
    EXPECT_FALSE(g.Label_round_Visible);
}

TEST_F(Game, CountdownTestsTheAnnouncedSeconds) {
    Seat_Three(true);
    // Two seconds are too few for a message bar; eight bring up one, with those eight seconds as
    // its duration.
    Grb("timer start 2");
    EXPECT_TRUE(effects.bars.isEmpty());
    Grb("timer start 8");
    ASSERT_EQ(effects.bars.size(), 1);
    EXPECT_TRUE(effects.bars[0].endsWith("|8"));
    EXPECT_TRUE(g.Countdown_On);
}

}  // namespace

// The draw: the dealer's discard line is the seat's marks (a click the dealer did not follow
// is dropped), the marked cards stand up, and the replacements take their places.
TEST(GameDraw, DiscardLineMarksAndReplacementsLandInPlace) {
    TRecording_Effects effects;
    TTable_Game g{effects.Effects()};
    g.Table_Index = "3";
    g.Apply_Points(Sample_Points(QSize(800, 600)));
    g.ScreenName = "marta";
    auto gr = [&](const QString& rest) { g.Message_gr("GR 3 poker " + rest); };
    auto grb = [&](const QString& rest) { g.Message_grb(("GRB 3 poker " + rest).split(u' ')); };
    gr("state rules max_player=6 watching=1 has_blind=1 community_cards=0 player_cards=5");
    gr("state player seat=4 name=Marta balance=8000 out= bet= folded= allin=");
    gr("state end");
    grb("start");
    for (const char* card : {"Ah", "7c", "7d", "Kd", "2s"}) grb(QString("deal 4 ") + card);
    TPlayer& me = g.Player(4);
    // Copies of the resting positions, taken before any card is raised, to measure both the lift
    // and the return against.
    std::array<QPoint, 5> places{};
    for (int k = 0; k < 5; ++k) places[size_t(k)] = me.Cards[size_t(k)].Pos;
    gr("can discard");
    ASSERT_TRUE(g.Discard_Mode);
    me.Cards[4].Image_Click();  // the player marks the deuce; the dealer keeps it
    grb("stage discard 20");
    EXPECT_TRUE(g.Discard_Replace);
    // After the seat and the count of 2 come pairs of place and code, so 1,Ah and 4,Kd mark
    // Cards[0] and Cards[3]. The player's own mark on Cards[4] is cleared.
    grb("discard 4 2 1,Ah 4,Kd");
    for (int k = 0; k < 5; ++k) {
        const bool marked = k == 0 || k == 3;
        EXPECT_EQ(me.Cards[size_t(k)].Selected, marked) << k;
        // A marked card stands 10 pixels higher, which is a smaller y; the others must be exactly
        // at their old place.
        EXPECT_EQ(me.Cards[size_t(k)].Pos, places[size_t(k)] - QPoint(0, marked ? 10 : 0)) << k;
    }
    // The dealer has chosen: a click now changes no mark.
    me.Cards[0].Image_Click();
    me.Cards[4].Image_Click();
    EXPECT_TRUE(me.Cards[0].Selected);
    EXPECT_FALSE(me.Cards[4].Selected);
    // Replacements fill the marked places from the lowest up: Qs takes index 0 and Jc index 3, and
    // the hand stays at five cards.
    grb("deal 4 Qs");
    grb("deal 4 Jc");
    grb("deal 4 Tc");  // more replacements than discards: dropped, never a sixth card
    EXPECT_EQ(me.Card_Count, 5);
    grb("end discard");
    EXPECT_FALSE(g.Discard_Replace);
    const QStringList codes{"Qs", "7c", "7d", "Jc", "2s"};
    EXPECT_EQ(me.Card_Count, 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(me.Cards[size_t(k)].Code, codes[k]) << k;
        EXPECT_EQ(me.Cards[size_t(k)].Pos, places[size_t(k)]) << k;
        EXPECT_FALSE(me.Cards[size_t(k)].Selected) << k;
    }
    // After the draw a dealt card is added again.
    grb("deal 4 9h");
    EXPECT_EQ(me.Card_Count, 6);
}
