// The action prompt, the player's commands and the pre-play boxes on the table state alone:
// prompt lines in, lines sent and controls shown out.
#include <gtest/gtest.h>

#include "client/table/table_game.h"
#include "table_fixture.h"

namespace {

struct TPrompt_Effects : TRecording_Host {
    QStringList sent, errors, bars;
    int questions = 0;
    bool connected = true;
    void Send(const QString& line) override { sent << line; }
    void Message_Log(const QString&) override {}
    void Texts_Changed() override {}
    void Show_Message_Bar(const QString& kind, const QString& text, int s) override {
        bars << kind + u'|' + text + u'|' + QString::number(s);
    }
    void Hide_Message_Bar() override {}
    void Load_Avatar(int, const QString&, const QString&) override {}
    std::optional<TTourn_Info> Tournament_Info() override { return std::nullopt; }
    void Stand_In(const QString&, const QStringList&) override {}
    quint64 Tick_Count() override { return 1000; }
    void Show_Error(const QString& text) override { errors << text; }
    void Ask_Free_Fold() override { ++questions; }
    bool Game_Connected() override { return connected; }
};

struct Prompt : testing::Test {
    TPrompt_Effects effects;
    TRecording_Host& host = effects;
    TTable_Game g{effects.Effects()};
    void SetUp() override {
        g.Table_Index = "3";
        g.Currency_Prefix = "$";
        g.ScreenName = "marta";
        Gr("state rules max_player=6 watching=3 has_blind=1 community_cards=5");
        Gr("state room ruleset=\"Texas Hold'em\" room=Amber players=2 currency=USD dealer=1 "
           "pot=0 timer=0");
        Gr("state player seat=1 name=Jonas balance=10000 out= bet= folded= allin=");
        Gr("state player seat=4 name=Marta balance=8000 out= bet= folded= allin=");
        Gr("state end");
        g.My_Seat = 4;
        g.Currency_Prefix = "$";
        g.Currency_Suffix.clear();
        effects.sent.clear();
    }
    bool Gr(const QString& rest) { return g.Message_gr("GR 3 poker " + rest); }
    void Grb(const QString& rest) { g.Message_grb(("GRB 3 poker " + rest).split(u' ')); }
    // The user holds two cards, so the pre-play boxes may show.
    void Deal_Me() {
        g.Player(4).Deal_Card(4, "xx");
        g.Player(4).Deal_Card(4, "xx");
    }
    QStringList Shown() const {
        QStringList out;
        const std::pair<const char*, const TAction_Button*> buttons[] = {
            {"7", &g.Actions.Button7}, {"3", &g.Actions.Button3}, {"9", &g.Actions.Button9},
            {"2", &g.Actions.Button2}, {"4", &g.Actions.Button4}, {"allin", &g.Actions.AllIn}};
        for (const auto& [name, b] : buttons)
            if (b->Visible) out << QLatin1String(name) + u'=' + b->Caption;
        return out;
    }
};

TEST_F(Prompt, PrePlayChoiceAnswersThePromptAtOnce) {
    struct Case {
        int choice;
        const char* options;
        const char* sent;  // nullptr: the buttons are shown
    } cases[] = {
        {kCheckFold, "fold check bet=100,800,50,1", "check"},
        {kCheckFold, "fold call=100 raise=200,800,50,1", "fold"},
        {kCheckCall, "fold check", "check"},
        {kCheckCall, "fold call=150,0 raise=300,800,50,1", "call 150"},
        {kCheckCall, "fold", nullptr},
        {kBetRaise, "fold call=100 raise=200,800,50,1", "raise 200"},
        {kBetRaise, "fold check bet=100,800,50,1", "bet 100"},
        {kRaiseAny, "fold call=800", nullptr},
        {kFoldBox, "fold check", "fold"},
        {kCallAny, "fold call=100 raise=200,800,50,1", "call 100"},
        {kCallAny, "fold check bet=100,800,50,1", "check"},
        {kCallAny, "fold", nullptr},
        {kCallAny, "fold call=abc", nullptr},  // an amount that is no number shows the prompt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        g.Set_Actions_invisible();
        host.sounds.clear();
        effects.sent.clear();
        g.Set_PrePlay_Box(c.choice, true);
        ASSERT_EQ(g.PrePlay_Choice, c.choice);
        Gr(QStringLiteral("can ") + c.options);
        if (c.sent) {
            EXPECT_EQ(effects.sent, QStringList{QStringLiteral("CLIENT 3 ") + c.sent});
            EXPECT_TRUE(Shown().isEmpty()) << Shown().join(", ").toStdString();
            EXPECT_TRUE(host.sounds.isEmpty());
            EXPECT_EQ(g.PrePlay_Choice, 0);
        } else {
            EXPECT_TRUE(effects.sent.isEmpty());
            EXPECT_TRUE(g.Actions.Button7.Visible);
            EXPECT_EQ(host.sounds, QStringList{"\\sounds\\Myturn.Wav"});
        }
        g.Uncheck_PrePlayBoxes(-1);
    }
}

TEST_F(Prompt, AntePromptByKindAndItsAutomaticAnswers) {
    struct Case {
        const char* kind;
        const char* caption;
        int tag;
    } cases[] = {
        {"kind=0", "Ante $0.25", 1},
        {"kind=1", "Post SB $0.25", 2},
        {"kind=2", "Post BB $0.25", 2},
        {"kind=7", "Ante $0.25", 1},  // never the fold caption of an earlier prompt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Gr("can fold check");  // a fold button left from the last hand
        effects.sent.clear();
        Gr(QStringLiteral("can ante 25 ") + c.kind);
        EXPECT_EQ(Shown(),
                  (QStringList{QStringLiteral("7=") + c.caption, "3=table_button_sitout"}));
        EXPECT_EQ(g.Actions.Button7_Tag, c.tag);
        EXPECT_EQ(effects.sent, QStringList{"CLIENT 3 muck 1"});  // slot 6 is on by default
        g.Button7Click();
        EXPECT_EQ(effects.sent.last(), "CLIENT 3 ante 1");
        EXPECT_TRUE(Shown().isEmpty());
    }
    EXPECT_FALSE(g.Option_Boxes.Wait_BB_Visible);  // a posted blind hides "Wait big blind"

    // Deal Me Out answers with a sit-out and shows the out text on the user's seat.
    effects.sent.clear();
    g.Set_Option_Box(&TOption_Boxes::Sit_Out, true);
    Gr("can ante 25 kind=0");
    EXPECT_EQ(effects.sent, QStringList{"CLIENT 3 ante 0"});
    EXPECT_EQ(g.Player(4).Balance_Text, "(Out)");
    g.Set_Option_Box(&TOption_Boxes::Sit_Out, false);

    // Auto Ante posts without a button.
    effects.sent.clear();
    g.Set_Option_Box(&TOption_Boxes::Auto_Ante, true);
    Gr("can ante 25 kind=2");
    EXPECT_EQ(effects.sent, QStringList{"CLIENT 3 ante 1"});
    EXPECT_FALSE(g.Actions.Button7.Visible);

    // The sit-out button, and muck 0 while the option is off, and nothing while disconnected.
    g.Set_Option_Box(&TOption_Boxes::Auto_Ante, false);
    host.options[6] = false;
    effects.sent.clear();
    Gr("can ante 25 kind=0");
    g.Button3Click();
    EXPECT_EQ(effects.sent, (QStringList{"CLIENT 3 muck 0", "CLIENT 3 ante 0"}));
    effects.connected = false;
    effects.sent.clear();
    Gr("can ante 25 kind=0");
    EXPECT_TRUE(effects.sent.isEmpty());
}

TEST_F(Prompt, BettingPromptShowsButtonsSliderAndAllIn) {
    // A limit's maximum below the stack is no all-in: no all-in button.
    Gr("can fold call=100 raise=200,1000,100,1");
    EXPECT_EQ(Shown(),
              (QStringList{"7=Fold", "9=Call $1.00", "2=Raise $2.00", "4=Raise $10.00"}));
    // No limit: the maximum is all in; the empty pot's bet is raised to the minimum.
    g.Limit_Type = 2;
    Gr("can fold call=100 raise=200,1000,100,1");
    EXPECT_EQ(Shown(), (QStringList{"7=Fold", "9=Call $1.00", "2=Raise $2.00", "4=Raise $2.00",
                                    "allin=All in $10.00"}));
    g.Limit_Type = 0;
    EXPECT_EQ(g.Actions.Slider_Min, 2);
    EXPECT_EQ(g.Actions.Slider_Max, 10);
    EXPECT_EQ(g.Actions.Slider_Pos, 2);
    EXPECT_EQ(g.Actions.Edit_Text, "2.00");
    EXPECT_EQ(g.Actions.Min_Text, "2.00");

    // A call of the whole balance, or more, is the all-in call; a bring-in keeps its amount.
    Gr("can fold call=8000");
    EXPECT_EQ(g.Actions.Button9.Caption, "table_call_all_in_caption");
    Gr("can bringin=150");
    EXPECT_EQ(g.Actions.Button9.Caption, "table_bring_in_caption $1.50");

    // A bet option with fewer than four values stops the prompt; a step of 0 is one cent.
    Gr("can fold bet=100,200");
    EXPECT_EQ(host.logs.last().left(30), "table 3: prompt option refused");
    Gr("can fold bet=100,200,0,1");
    EXPECT_EQ(g.Bet_Step, 1);
    Gr("can fold raise=100,200,0,1");
    EXPECT_EQ(g.Bet_Step, 1);
    EXPECT_EQ(g.Actions.Slider_Max, 200);

    // Nobody's balance is read while the user only watches.
    g.My_Seat = kNoSeat;
    Gr("can fold call=100");
    EXPECT_EQ(g.Actions.Button9.Caption, "table_call_all_in_caption");
}

TEST_F(Prompt, NoLimitPotButton) {
    struct Case {
        qint64 balance;
        const char* option;
        const char* caption;
    } cases[] = {
        {10000, "bet=200,5000,100,1", "Bet $13.01"},   // 1 + 1500 - 200
        {1000, "bet=200,5000,100,1", "Bet $10.00"},    // the pot, but not more than he has
        {10000, "bet=200,1000,100,1", "Bet $10.00"},   // the maximum
        {10000, "bet=1600,5000,100,1", "Bet $16.00"},  // the pot is below the minimum
    };
    g.Limit_Type = 2;
    g.Pot = 1500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        g.Player(4).Balance = c.balance;
        Gr(QStringLiteral("can fold ") + c.option);
        EXPECT_EQ(g.Actions.Button4.Caption, c.caption);
    }
    g.Limit_Type = 0;
    Gr("can fold bet=200,5000,100,1");
    EXPECT_EQ(g.Actions.Button4.Caption, "Bet $50.00");
}

TEST_F(Prompt, ButtonsSendTheirLines) {
    struct Case {
        const char* prompt;
        void (TTable_Game::*click)();
        const char* sent;
    } cases[] = {
        {"can fold call=100", &TTable_Game::Button7Click, "fold"},
        {"can fold check", &TTable_Game::Button3Click, "check"},
        {"can fold call=100", &TTable_Game::Button9Click, "call"},
        {"can fold bringin=150", &TTable_Game::Button9Click, "bet 150"},
        {"can fold check bet=100,800,50,1", &TTable_Game::Button2Click, "bet 100"},
        {"can fold call=100 raise=200,800,50,1", &TTable_Game::Button2Click, "raise 200"},
        {"can fold call=100 raise=200,800,50,1", &TTable_Game::Button4Click, "raise 800"},
        {"can fold call=100 raise=200,800,50,1", &TTable_Game::spSkinBtnAllInClick, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        Gr(c.prompt);
        effects.sent.clear();
        (g.*c.click)();
        if (!c.sent) continue;
        EXPECT_EQ(effects.sent, QStringList{QStringLiteral("CLIENT 3 ") + c.sent});
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join(", ").toStdString();
    }
    // All in moved the slider to the top: Button2 raises the maximum.
    EXPECT_EQ(g.Actions.Button2.Caption, "Raise $ 8.00");
    g.Button2Click();
    EXPECT_EQ(effects.sent, QStringList{"CLIENT 3 raise 800"});

    // A bet button without an amount says why and sends nothing.
    g.Actions.Button2 = {true, "Bet", TAction::Bet, std::nullopt};
    effects.sent.clear();
    g.Button2Click();
    EXPECT_TRUE(effects.sent.isEmpty());
    EXPECT_EQ(effects.errors, QStringList{"SPleaseEnterAValidAmount"});

    // A fold while checking is free asks; No checks, Yes folds.
    Gr("can fold check bet=100,800,50,1");
    effects.sent.clear();
    g.Button7Click();
    EXPECT_EQ(effects.questions, 1);
    EXPECT_TRUE(effects.sent.isEmpty());
    g.Free_Fold_Answer(false);
    EXPECT_EQ(effects.sent, QStringList{"CLIENT 3 check"});
    EXPECT_TRUE(Shown().isEmpty());

    // The back-in-the-game role stays until it is used.
    g.Actions.Button7 = {true, "Im Back", TAction::Back, std::nullopt};
    g.Set_Option_Box(&TOption_Boxes::Auto_Fold, true);
    EXPECT_TRUE(g.Taken_Out);
    g.Set_Actions_invisible();
    EXPECT_TRUE(g.Actions.Button7.Visible);
    effects.sent.clear();
    g.Button7Click();
    EXPECT_EQ(effects.sent, QStringList{"CLIENT 3 out 0"});
    EXPECT_FALSE(g.Taken_Out);
    EXPECT_FALSE(g.Option_Boxes.Auto_Fold);
    EXPECT_FALSE(g.Actions.Button7.Visible);
}

TEST_F(Prompt, SliderAndEditSetTheBetAmount) {
    Gr("can fold call=100 raise=200,1000,100,1");
    g.TrackBar1Change(7);
    EXPECT_EQ(g.Actions.Button2.Caption, "Raise $ 7.00");
    EXPECT_EQ(g.Actions.Edit_Text, " 7.00");
    g.TrackBar1Change(0);  // leaves the caption as it was
    EXPECT_EQ(g.Actions.Button2.Caption, "Raise $ 7.00");

    struct Case {
        const char* typed;
        const char* caption;  // after typing
        int slider;
    } cases[] = {
        {"2.30", "Raise $ 2.00", 2},  // floored to the step of 1.00
        {"9.99", "Raise $ 9.00", 9},   {"10", "Raise $10.00", 10},
        {"10.01", "Raise $10.00", 10},  // above the maximum: nothing changes
        {"abc", "Raise $10.00", 10},    // not an amount: nothing changes
        {"1", "Raise $10.00", 10},      // below the minimum
    };
    for (const Case& c : cases) {
        g.Edit_betChange(c.typed);
        EXPECT_EQ(g.Actions.Button2.Caption, c.caption) << c.typed;
        EXPECT_EQ(g.Actions.Slider_Pos, c.slider) << c.typed;
    }
    // One-cent steps keep every cent: 2.30 is 230.
    Gr("can fold bet=100,1000,1,1");
    g.Edit_betChange("2.30");
    effects.sent.clear();
    g.Button2Click();
    EXPECT_EQ(effects.sent, QStringList{"CLIENT 3 bet 230"});

    // A maximum that is no whole number of steps: all in, the slider's top and the typed
    // maximum all send it whole; other amounts still go down to a step, never below the minimum.
    struct Max_Case {
        const char* prompt;
        void (*move)(TTable_Game&);
        const char* sent;
    } maxima[] = {
        {"can fold call=2000 raise=4000,286000,1000,1",
         [](TTable_Game& t) { t.spSkinBtnAllInClick(); }, "raise 286000"},
        {"can fold call=2000 raise=4000,286000,1000,1",
         [](TTable_Game& t) { t.TrackBar1Change(t.Actions.Slider_Max); }, "raise 286000"},
        {"can fold call=2000 raise=4000,286000,1000,1",
         [](TTable_Game& t) { t.TrackBar1Change(t.Actions.Slider_Max - 1); }, "raise 285000"},
        {"can fold call=2000 raise=4000,286000,1000,1",
         [](TTable_Game& t) { t.Edit_betChange("2860"); }, "raise 286000"},
        {"can fold call=2000 raise=4000,286000,1000,1",
         [](TTable_Game& t) { t.Edit_betChange("2859.99"); }, "raise 285000"},
        {"can fold check bet=1550,15500,1000,1",
         [](TTable_Game& t) { t.Edit_betChange("16"); }, "bet 1550"},  // floored below min
        {"can fold check bet=1550,15500,1000,1",
         [](TTable_Game& t) { t.TrackBar1Change(t.Actions.Slider_Min); }, "bet 1550"},
        {"can fold check bet=1550,15500,1000,1",
         [](TTable_Game& t) { t.spSkinBtnAllInClick(); }, "bet 15500"},
    };
    g.Limit_Type = 2;
    for (const Max_Case& c : maxima) {
        SCOPED_TRACE(c.prompt);
        Gr(c.prompt);
        c.move(g);
        effects.sent.clear();
        g.Button2Click();
        EXPECT_EQ(effects.sent, QStringList{QStringLiteral("CLIENT 3 ") + c.sent});
    }
    g.Limit_Type = 0;

    // A tournament table shows whole chips.
    g.Table_Mode = "Tournament";
    Gr("can fold bet=100,1000,100,1");
    g.TrackBar1Change(5);
    EXPECT_EQ(g.Actions.Button2.Caption, "Bet $ 5");
}

TEST_F(Prompt, PrePlayBoxesExclusionAndCancelRules) {
    Deal_Me();
    Grb("ante 1 25 kind=1");
    ASSERT_TRUE(g.PrePlay.Panel_Visible);
    // One box at a time; unchecking the chosen one leaves no choice.
    g.Set_PrePlay_Box(kCheckFold, true);
    g.Set_PrePlay_Box(kCallAny, true);
    EXPECT_FALSE(g.PrePlay.Box[kCheckFold].Checked);
    EXPECT_EQ(g.PrePlay_Choice, kCallAny);
    g.Set_PrePlay_Box(kCallAny, false);
    EXPECT_EQ(g.PrePlay_Choice, 0);

    // Check / Call is cancelled by a raise after it was chosen; Call Any is not.
    g.Set_PrePlay_Box(kCheckCall, true);
    Grb("raise 1 25 50 100");
    EXPECT_FALSE(g.PrePlay.Box[kCheckCall].Checked);
    EXPECT_TRUE(g.PrePlay.Box[kCheckCall].Visible);
    EXPECT_EQ(g.PrePlay_Choice, 0);
    g.Set_PrePlay_Box(kCallAny, true);
    Grb("raise 1 100 100 200");
    EXPECT_TRUE(g.PrePlay.Box[kCallAny].Checked);
    EXPECT_EQ(g.PrePlay_Choice, kCallAny);
    EXPECT_EQ(g.PrePlay.Box[kCheckFold].Caption_Key, "table_fold_pp");  // facing a bet
    EXPECT_FALSE(g.PrePlay.Box[kFoldBox].Visible);

    // Fixed limit at four bets: Bet / Raise goes, Raise Any is unchecked but shown. The small
    // blind and the big blind were one bet, the two raises two more.
    g.Set_PrePlay_Box(kRaiseAny, true);
    Grb("raise 1 200 100 300");
    EXPECT_TRUE(g.PrePlay.Box[kBetRaise].Visible);
    EXPECT_EQ(g.PrePlay_Choice, kRaiseAny);
    Grb("ante 1 25 kind=2");  // the big blind counts, the small one did not
    EXPECT_FALSE(g.PrePlay.Box[kBetRaise].Visible);
    EXPECT_TRUE(g.PrePlay.Box[kRaiseAny].Visible);
    EXPECT_FALSE(g.PrePlay.Box[kRaiseAny].Checked);
    EXPECT_EQ(g.PrePlay_Choice, 0);

    // The end of the round hides the panel; showing it again unchecks everything.
    g.Set_PrePlay_Box(kCallAny, true);
    Grb("end bet");
    g.Hide_PrePlayButtons();
    g.Show_PrePlayButtons();
    EXPECT_EQ(g.PrePlay_Choice, 0);
    EXPECT_FALSE(g.PrePlay.Box[kCallAny].Checked);
    // A bet hides the separate Fold box; unchecking that box keeps the choice of another.
    Grb("check 1");
    ASSERT_TRUE(g.PrePlay.Box[kFoldBox].Visible);
    g.Set_PrePlay_Box(kCallAny, true);
    Grb("bet 1 100");
    EXPECT_FALSE(g.PrePlay.Box[kFoldBox].Visible);
    EXPECT_EQ(g.PrePlay_Choice, kCallAny);
    Grb("end bet");

    // Pot limit and no limit offer only Check / Fold, Check / Call and Fold.
    g.Limit_Type = 1;
    Grb("check 1");
    for (int tag : {kBetRaise, kCallAny, kRaiseAny})
        EXPECT_FALSE(g.PrePlay.Box[size_t(tag)].Visible);
    for (int tag : {kCheckFold, kCheckCall, kFoldBox})
        EXPECT_TRUE(g.PrePlay.Box[size_t(tag)].Visible);

    // No cards, no chips, the user's turn or no seat at all: no boxes.
    Grb("turn 30 4");
    Grb("check 1");
    EXPECT_FALSE(g.PrePlay.Panel_Visible);
    g.Player(4).On_Turn = false;
    Grb("check 1");
    EXPECT_TRUE(g.PrePlay.Panel_Visible);
    g.My_Seat = kNoSeat;
    Grb("check 1");
    EXPECT_FALSE(g.PrePlay.Panel_Visible);
}

TEST(FindOption, FirstItemContainingTheWord) {
    EXPECT_EQ(Find_Option({"fold", "call=100", "raise=200,800,50,1"}, "raise"), 2);
    EXPECT_EQ(Find_Option({"bet=1,2,1,1"}, "bet"), 0);
    EXPECT_EQ(Find_Option({"fold", "check"}, "call"), -1);
    EXPECT_EQ(Find_Option({}, "call"), -1);
}

}  // namespace

namespace {

// A big blind who raises: the chips in front are what he added (his blind is in the pot
// already), and at pot limit his whole stack counts his blind.
TEST_F(Prompt, BigBlindRaiseCountsTheBlindOnce) {
    g.Limit_Type = 1;
    g.Player(4).Balance = 1000;
    Grb("stage ante 20");
    Grb("ante 1 75 kind=1");
    Grb("ante 4 150 kind=2");
    Grb("end ante");
    EXPECT_EQ(g.Pot, 225);
    EXPECT_EQ(g.Player(4).Balance, 850);
    // The pot limit reaches his whole stack (850 behind + 150 in): that is all in.
    Gr("can fold check raise=300,1000,1,1");
    EXPECT_TRUE(g.Actions.AllIn.Visible);
    Gr("can fold check raise=300,450,1,1");
    EXPECT_FALSE(g.Actions.AllIn.Visible);
    Grb("raise 4 0 50 200");
    EXPECT_EQ(g.Player(4).Bet, 50);
    EXPECT_EQ(g.Pot, 275);
    EXPECT_EQ(g.Player(4).Balance, 800);
}

}  // namespace
