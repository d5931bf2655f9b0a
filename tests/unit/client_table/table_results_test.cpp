// The hand's end from its GRB lines, with no window: pot shares, shown hands, the raised
// winning cards and what the end of the game sends.
#include <gtest/gtest.h>

#include "client/services/client_context.h"
#include "client/services/money.h"
#include "client/table/table_game.h"
#include "table_fixture.h"

namespace {

struct TResult_Effects : TRecording_Host {
    QStringList sent, log, rows, stand_ins;
    int captures = 0, busts = 0;
    void Send(const QString& line) override { sent << line; }
    void Message_Log(const QString& line) override { log << line; }
    void Texts_Changed() override {}
    void Show_Message_Bar(const QString&, const QString&, int) override {}
    void Hide_Message_Bar() override {}
    void Load_Avatar(int, const QString&, const QString&) override {}
    std::optional<TTourn_Info> Tournament_Info() override { return std::nullopt; }
    void Stand_In(const QString& what, const QStringList&) override { stand_ins << what; }
    quint64 Tick_Count() override { return 0; }
    void AddTextToMemoGame_chat_Message(const QString& player, const QString&,
                                        const QString& text) override {
        rows << player + text;
    }
    void Capture_Last_Hand() override { ++captures; }
    void Bust_Rebuy() override { ++busts; }
};

struct Results : testing::Test {
    TResult_Effects effects;
    TRecording_Host& host = effects;
    TTable_Game g{effects.Effects()};
    void SetUp() override {
        g.Table_Index = "0";
        g.Apply_Points(Sample_Points(QSize(800, 600)));
        Set_Money(TClient_Context());
        g.ScreenName = "marta";
        g.Message_gr("GR 0 poker state rules max_player=6 has_blind=1 community_cards=5");
        g.Message_gr(
            "GR 0 poker state room ruleset=\"Texas Hold'em\" room=Amber players=2 "
            "currency=FUN dealer=1 pot=0 timer=0");
        g.Message_gr("GR 0 poker state player seat=1 name=Jonas balance=10000 out= bet=");
        g.Message_gr("GR 0 poker state player seat=4 name=Marta balance=8000 out= bet=");
        g.Message_gr("GR 0 poker state end");
        host.options[3] = false;  // dealer lines shown
    }
    void Grb(const QString& rest) { g.Message_grb(("GRB 0 poker " + rest).split(u' ')); }
    // A dealt hand: Jonas Ah Kd, Marta xx xx, the board Qs Jh Td 2c 7s.
    void Deal() {
        Grb("start");
        for (const char* line :
             {"deal 1 Ah", "deal 4 xx", "deal 1 Kd", "deal 4 xx", "deal community Qs",
              "deal community Jh", "deal community Td", "deal community 2c", "deal community 7s"})
            Grb(line);
    }
    const TCard& Card(int seat, int n) const { return g.Player(seat).Cards[size_t(n - 1)]; }
};

TEST_F(Results, ShownHands) {
    struct Case {
        const char* line;
        const char* entry;  // in Winning_Hands, empty: nothing added
        const char* row;    // the dealer's hand-result row, empty: none
    } cases[] = {
        {"hand 1 kind=0 C:Qs C:Jh C:Td P:1h P:Kd 2 1h Kd", "", ""},
        {"hand 1 kind=10 C:Qs C:Jh C:Td P:1h P:Kd 2 1h Kd", "1 C:Qs C:Jh C:Td P:Ah P:Kd",
         "Jonas wins with a Royal Flush [Qs Jh Td Ah Kd]"},
        // A kind the names do not cover, and a card word the client does not know.
        {"hand 1 kind=42 C:Qs C:Jh C:Zz P:1h P:Kd 2 1h Kd", "1 C:Qs C:Jh P:Ah P:Kd",
         "Jonas wins with a Hand [Qs Jh Ah Kd]"},
        // Not a winner: the hand is kept, no row.
        {"hand 4 kind=2 C:Qs C:Jh C:Td P:1s P:1c 2 1s 1c", "4 C:Qs C:Jh C:Td P:As P:Ac", ""},
    };
    for (const Case& c : cases) {
        Deal();
        g.Winners = QStringList{"1"};
        g.Winning_Hands.clear();
        effects.rows.clear();
        g.Last_Chat_Player.clear();
        Grb(c.line);
        EXPECT_EQ(g.Winning_Hands.value(0), QString(c.entry)) << c.line;
        EXPECT_EQ(effects.rows.value(0), QString(c.row)) << c.line;
    }
    // The hole cards of the last shown hand face up, the ace's "1" as "A".
    EXPECT_EQ(Card(4, 1).Code, "As");
    EXPECT_EQ(Card(4, 2).Code, "Ac");
    EXPECT_TRUE(Card(4, 1).Visible);
    EXPECT_EQ(Card(4, 1).Picture, "Images\\As.emf");
    // Hole-card words beyond the seat's seven cards are dropped with a log line.
    host.logs.clear();
    Grb("hand 4 kind=2 C:Qs C:Jh C:Td P:1s P:1c 8 1s 1c 2d 3d 4d 5d 6d 7d");
    EXPECT_EQ(host.logs.size(), 1);
}

TEST_F(Results, TwoSharesForOneSeatGiveTwoWinLinesAndOneHandLine) {
    Deal();
    Grb("bet 1 400");
    Grb("call 4 400");
    Grb("end bet");
    Grb("stage score 20");
    Grb("distribute 100 1 600 0");
    Grb("distribute 100 1 200 1");
    Grb("winner 1 800");
    Grb("hand 1 kind=10 C:Qs C:Jh C:Td P:1h P:Kd 2 1h Kd");
    Grb("hand 1 kind=10 C:Qs C:Jh C:Td P:1h P:Kd 2 1h Kd");  // the server repeats it
    ASSERT_EQ(host.dealer.size(), 4);                        // bet, call and the two shares
    EXPECT_EQ(host.dealer[2], "Jonas|wins|6.00f from main pot");
    EXPECT_EQ(host.dealer[3], "Jonas|wins|2.00f from side pot #1");
    EXPECT_EQ(effects.rows, QStringList{"Jonas wins with a Royal Flush [Qs Jh Td Ah Kd]"});
    EXPECT_EQ(g.Player(1).Balance, 9600 + 800);
    EXPECT_EQ(g.Pot, 0);
    EXPECT_TRUE(g.Winner_Drawn);
}

TEST_F(Results, TheLowHalfAddsToTheBalanceAndItsLabel) {
    Deal();
    const int chips = int(g.Player(4).Chips.size());
    Grb("distribute 50 4 350 0");
    EXPECT_EQ(g.Player(4).Balance, 8350);
    EXPECT_EQ(g.Player(4).Balance_Text, "83.50f");  // read at once, not at the next action
    EXPECT_EQ(int(g.Player(4).Chips.size()), chips);
    EXPECT_EQ(g.Low_Winners, QStringList{"4"});
    EXPECT_EQ(host.dealer.value(0), "Marta|| wins 3.50f on a Low Hand from main pot");
    Grb("hand 4 kind=1 C:2c C:7s P:3h P:4h P:5h 2 3h 4h");
    EXPECT_EQ(effects.rows.value(0), "Marta wins with a Low [2c 7s 3h 4h 5h]");
    Grb("stage score 20");  // the next hand's score clears it
    EXPECT_TRUE(g.Low_Winners.isEmpty());
    // A seat or amount that is not a number drops the line.
    Grb("distribute 100 x 350 0");
    Grb("distribute 100 4 lots 0");
    EXPECT_TRUE(g.Winners.isEmpty());
}

TEST_F(Results, EndOfGameRaisesTheWinningFiveAndDimsTheRest) {
    Deal();
    Grb("distribute 100 1 800 0");
    Grb("hand 1 kind=10 C:Qs C:Jh C:Td P:1h P:Kd 2 1h Kd");
    effects.log.clear();
    Grb("end game");
    const QPoint boardTop = g.Points.Card_Pos[kBoardSeat], seatTop = g.Points.Card_Pos[1];
    for (int n : {1, 2, 3}) {  // Qs Jh Td: raised, larger, with a border
        const TCard& c = Card(kBoardSeat, n);
        EXPECT_FALSE(c.Dimmed) << n;
        EXPECT_EQ(c.Size, kBoardCardSize) << n;
        EXPECT_EQ(c.Offset, 2) << n;
        EXPECT_EQ(c.Pos.y(), boardTop.y() - 17) << n;
    }
    for (int n : {4, 5}) {  // 2c 7s: greyed where they lay
        EXPECT_TRUE(Card(kBoardSeat, n).Dimmed) << n;
        EXPECT_EQ(Card(kBoardSeat, n).Offset, 0) << n;
    }
    for (int n : {1, 2}) {  // Ah Kd: three fifths with a border
        const TCard& c = Card(1, n);
        EXPECT_FALSE(c.Dimmed) << n;
        EXPECT_TRUE(c.Visible) << n;
        EXPECT_EQ(c.Panel_Height, 4 + 38) << n;
        EXPECT_EQ(c.Pos.y(), seatTop.y() - 9) << n;
    }
    EXPECT_EQ(effects.captures, 1);
    EXPECT_EQ(effects.log.size(), 6);  // five raised cards and the picture
    EXPECT_TRUE(effects.log[0].startsWith("--------------->subiendo carta player 10,  Qs"));
    EXPECT_TRUE(g.Winners.isEmpty());
    EXPECT_TRUE(g.Winning_Hands.isEmpty());
    EXPECT_TRUE(g.Between_Hands);
    EXPECT_TRUE(host.actions_hidden);
}

TEST_F(Results, EndOfGameSendsWhatWaitsForIt) {
    g.My_Seat = 4;
    g.Buyin_Deferred = true;
    g.Buyin_Amount = "5000";
    g.Option_Boxes.Sit_Out = true;
    Grb("end game");
    EXPECT_EQ(effects.sent, (QStringList{"CLIENT 0 out 1", "CLIENT 0 buyin 5000 4"}));
    EXPECT_FALSE(g.Buyin_Deferred);
    EXPECT_FALSE(host.actions_hidden);  // sitting out keeps the buttons as they are
    EXPECT_EQ(effects.busts, 0);
}

TEST_F(Results, ABustSeatAsksForTheRebuyAtRingTablesOnly) {
    g.My_Seat = 4;
    g.Player(4).Balance = 0;
    Grb("end game");
    EXPECT_EQ(effects.busts, 1);
    g.Table_Mode = "Tournament";
    Grb("end game");
    EXPECT_EQ(effects.busts, 1);
}

}  // namespace
