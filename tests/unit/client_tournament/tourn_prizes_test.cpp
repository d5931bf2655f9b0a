// The tournament's money and clock without a window: prize and payout lines to the panel and
// the popup, the register gate, the break keys, the countdown texts and the table bars.
#include <gtest/gtest.h>

#include "tourn_recorder.h"

namespace {

// The bar texts as the language files write them.
struct Bar_Recorder : TTourn_Recorder {
    QString Text(const QString& key) override {
        if (key == u"STheTournamentIsOnBreakTheGameWil") return QStringLiteral("break %.2d m %.2d s");
        if (key == u"STheTournamentWillStartInMS") return QStringLiteral("start %.2d m %.2d s");
        return key;
    }
};

struct Tourn {
    Bar_Recorder fx;
    TTournament_State s{&fx};
    Tourn() { s.Tourn_Index = QStringLiteral("0"); }
    void Line(const QString& rest) { s.Message_gr_Tournament(Tourn_Line(rest)); }
    QString Label(TLabel l) const { return s.Label(l).Text; }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) s.Count_Down_Tick(QStringLiteral("12:00"));
    }
};

TEST(TournamentPrizes, PayoutsGiveThePanelAndThePopup) {
    Tourn t;
    t.Line("info rules type=WM currency=USD buyin=1000 fee=100");
    t.Line("info pot pot=100000");
    t.Line("payout start");
    for (const char* e : {"start=1 end=1 cut=5000", "start=2 end=2 cut=3000", "start=3 end=3 cut=1000",
                          "start=4 end=6 cut=333.5"})
        t.Line(QStringLiteral("payout entry ") + QLatin1String(e));
    t.Line("payout end");
    EXPECT_EQ(t.Label(TLabel::LbPot1), "1 : $500.00");
    EXPECT_EQ(t.Label(TLabel::LbPot2), "2 : $300.00");
    EXPECT_EQ(t.Label(TLabel::LbPot3), "3 : $100.00");
    EXPECT_TRUE(t.s.Label(TLabel::LbPot3).Visible);
    EXPECT_TRUE(t.s.More_Prizes_Visible);
    // The fourth entry shows only in the popup, its share that is not a whole number raw.
    EXPECT_EQ(t.s.Prize_Popup_Text(),
              "Total Pot: $1000.00\r\n1 : $500.00\r\n2 : $300.00\r\n3 : $100.00\r\n"
              "4 to 6 : 333.5\r\n");
    // A new pool redraws the panel.
    t.Line("info pot pot=200000");
    EXPECT_EQ(t.Label(TLabel::LbPotValue), "$2000.00");
    EXPECT_EQ(t.Label(TLabel::LbPot1), "1 : $1000.00");
    // Payouts sent again replace the old ones.
    t.Line("payout start");
    t.Line("payout entry start=1 end=1 cut=10000");
    t.Line("payout end");
    EXPECT_EQ(t.s.Payout_List.size(), 1u);
}

TEST(TournamentPrizes, BonusPrizesByPlaceUnderTheirOwnPlaceNumbers) {
    Tourn t;
    t.Line("prizepayout start");
    t.Line("prizepayout entry start=10 end=12 name=Cap");
    t.Line("prizepayout entry start=2 end=2 name=Bonus prize of 25.00");
    t.Line("prizepayout entry start=1 end=1 name=Ticket to Ladder");
    t.Line("prizepayout entry start=5 end=4 name=None");  // no place
    t.Line("prizepayout end");
    // No pool: the bonus prizes are all the popup shows.
    EXPECT_EQ(t.s.Prize_Popup_Text(),
              "Bonus prize: \r\n1 : Ticket to Ladder\r\n2 : Bonus prize of 25.00\r\n"
              "10 : Cap\r\n11 : Cap\r\n12 : Cap\r\n");
    t.Line("info pot pot=5000");
    EXPECT_TRUE(t.s.Prize_Popup_Text().startsWith("Total Pot: $50.00\r\nBonus: \r\n1 : Ticket"));
}

TEST(TournamentPrizes, TheRegisterGateCountsThePrizeLinesOfEachBurst) {
    Tourn t;
    t.Line("info stats cur_time=1000 reg_open=900");
    t.s.Register_Visible = false;
    t.Line("info prize total 2");
    EXPECT_FALSE(t.s.Register_Visible);
    t.Line("info prize 1 ticket=7 value=500 extra=0 Small ticket");
    EXPECT_FALSE(t.s.Register_Visible);
    t.Line("info prize 2 ticket=8 value=1000 extra=0 Big ticket");
    EXPECT_TRUE(t.s.Register_Visible);
    // The burst again: the same two tickets, and the gate opens again.
    t.Line("info prize total 2");
    t.Line("info prize 1 ticket=7 value=500 extra=0 Small ticket");
    t.Line("info prize 2 ticket=8 value=1000 extra=0 Big ticket");
    ASSERT_EQ(t.s.Prize_List.size(), 2u);
    EXPECT_EQ(t.s.Prize_List[1].Value, 1000);
    EXPECT_EQ(t.s.Prize_List[1].Name, "Big ticket ");  // each word followed by a blank
    EXPECT_TRUE(t.s.Register_Visible);
    // A surplus prize line keeps the gate open.
    t.Line("info prize 3 ticket=9 value=10 extra=0 Extra");
    EXPECT_TRUE(t.s.Register_Visible);

    // Registration not open yet by the server's clock: Register stays hidden.
    Tourn early;
    early.Line("info stats cur_time=1000 reg_open=1100");
    early.Line("info prize total 0");
    EXPECT_FALSE(early.s.Register_Visible);
    Tourn open;
    open.Line("info stats cur_time=1000 reg_open=1000");
    open.Line("info prize total 0");
    EXPECT_TRUE(open.s.Register_Visible);
}

TEST(TournamentPrizes, InfoBreakReadsItsKeysInTheirOrder) {
    struct Case {
        const char* words;
        int next, after;
        bool on_break;
    };
    const Case cases[] = {
        {"next=600 interval=3600 length=300", 600, 4200, false},
        {"interval=3600 next=600", 600, 7200, false},
        {"left=120 interval=3600", 3600, 7200, true},
        {"next=x interval=60", 60, 120, false},  // a bad value drops that key only
    };
    for (const Case& c : cases) {
        Tourn t;
        t.Line("info stats cur_time=1000");
        t.Line(QStringLiteral("info break ") + QLatin1String(c.words));
        EXPECT_EQ(t.s.Next_Break_Secs, c.next) << c.words;
        EXPECT_EQ(t.s.Break_After_Secs, c.after) << c.words;
        EXPECT_EQ(t.s.On_Break, c.on_break) << c.words;
        if (c.on_break) {
            EXPECT_EQ(t.s.Break_End, 1120) << c.words;
        }
    }
}

TEST(TournamentClock, FixedPatternsCarryHoursAndDays) {
    struct Case {
        qint64 s;
        const char* minutes;
        const char* hours;
    };
    const Case cases[] = {
        {59, "(00 m 59 s)", "(00 h 00 m 59 s)"},
        {65 * 60, "(1 h 05 m 00 s)", "(01 h 05 m 00 s)"},
        {90000, "(1 d 01 h 00 m 00 s)", "(1 d 01 h 00 m 00 s)"},
        {0, "(00 m 00 s)", "(00 h 00 m 00 s)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Short_Countdown_Text(c.s), QLatin1String(c.minutes)) << c.s;
        EXPECT_EQ(Hours_Countdown_Text(c.s), QLatin1String(c.hours)) << c.s;
    }
    // On the running tournament's labels, one second later.
    Tourn t;
    t.Line("info stats cur_time=1000 started=1");
    t.Line("info break next=3901 interval=3600");
    t.Line("tourn expiry cur_round matched=0 time=60 rounds=3");
    t.Ticks(1);
    EXPECT_EQ(t.Label(TLabel::lBreakValue), "(1 h 05 m 00 s)");
    EXPECT_EQ(t.Label(TLabel::lbNextBreakValue), "(02 h 05 m 00 s)");
    EXPECT_EQ(t.Label(TLabel::lbNextBlindValue), "(00 m 59 s)");
    EXPECT_EQ(t.Label(TLabel::lbCurrentTimeValue), "12:00");
}

TEST(TournamentClock, TableBarsOfTheBreakAndTheSeatTimer) {
    Tourn t;
    t.fx.tables[4] = QStringLiteral("T1");
    t.fx.ours[4] = true;
    t.Line("info stats cur_time=1000 started=1");
    // A long break counts all of its minutes, down to 0, and stays there.
    t.Line("break start 3902");
    t.Ticks(2);
    EXPECT_EQ(t.fx.bars.last(), "4|W|break 65 m 00 s");
    // The window's break row counts the break, not the time to a break.
    EXPECT_EQ(t.Label(TLabel::lBreakValue), "(1 h 05 m 00 s)");
    t.Line("break start 2");
    t.fx.bars.clear();
    t.Ticks(3);
    EXPECT_EQ(t.fx.bars, QStringList({"4|W|break 00 m 01 s", "4|W|break 00 m 00 s",
                                      "4|W|break 00 m 00 s"}));
    // Break next takes the bar away, and no tick brings it back.
    t.Line("break next");
    EXPECT_EQ(t.fx.bars.last(), "4|hide");
    t.fx.bars.clear();
    t.Ticks(2);
    EXPECT_TRUE(t.fx.bars.isEmpty());

    // The seat timer's bars until its deadline, hidden once then.
    t.Line("seat timer 2");
    t.Ticks(4);
    EXPECT_EQ(t.fx.bars, QStringList({"4|I|start 00 m 01 s", "4|hide"}));
    EXPECT_FALSE(t.s.Seat_Timer_On);
}

TEST(TournamentClock, AFinishedTournamentClosesItsTablesThenItselfForGood) {
    Tourn t;
    t.fx.tables[1] = QStringLiteral("T1");
    t.fx.ours[1] = true;
    t.s.Has_Left = true;
    t.s.Close_Message = QStringLiteral("over");
    t.s.Timer_tourn_messagesTimer();
    EXPECT_EQ(t.fx.bars, QStringList{"1|S|over"});
    t.s.TimerCloseTournamentTimer();  // 5 s
    EXPECT_TRUE(t.fx.tables.contains(1));
    t.s.TimerCloseTournamentTimer();  // 10 s
    EXPECT_FALSE(t.fx.tables.contains(1));
    t.s.TimerCloseTournamentTimer();  // 15 s
    EXPECT_FALSE(t.fx.closed);
    t.s.TimerCloseTournamentTimer();  // 20 s
    EXPECT_TRUE(t.fx.closed);
    EXPECT_TRUE(t.s.Auto_Closed);
}

}  // namespace
