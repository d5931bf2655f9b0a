// The seat operations on a table without a window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "client/services/sound_service.h"
#include "table_fixture.h"

namespace {

// gtest builds a new fixture for each test, so options, recorded calls and seats never carry over
// from one test to the next. The positions are those of an 800 by 600 table, and amounts start
// with a dollar prefix until a test changes it.
class Seats : public ::testing::Test {
protected:
    void SetUp() override {
        table.Points = Sample_Points(QSize(800, 600));
        table.Currency_Prefix = QStringLiteral("$");
    }
    TPlayer& Seat(int i) { return table.Player(i); }
    // Must stay declared before the table: members are built in this order, and the table is
    // constructed from the host's Effects(). Destruction runs in reverse, so the host is still
    // there while the table goes.
    TRecording_Host host;
    TSeat_Table table{host.Effects()};
};

TEST(Seat_Tables, ChipPictureNamesAndCardCodes) {
    // The position in this list is the index into Chip_Denominations, smallest value first: five
    // cent chips, then nine from $1 to $100k. A new denomination has to go into both at the same
    // place.
    const char* names[14] = {"chip1c.gif",  "chip5c.gif",  "chip10c.gif", "chip25c.gif",
                             "chip50c.gif", "chip1.gif",   "chip5.gif",   "chip25.gif",
                             "chip100.gif", "chip500.gif", "chip1k.gif",  "chip5k.gif",
                             "chip25k.gif", "chip100k.gif"};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(Chip_Picture_Name(Chip_Denominations[size_t(i)]), QLatin1String(names[i]));
    // The suit may be in either case but the rank may not: "9S" and "QD" pass while "ah" fails
    // below. "1" is accepted as another spelling of the ace, and "xx" and "00" count as codes
    // although they name no face.
    for (const char* good : {"Ah", "2c", "Td", "9S", "1h", "QD", "xx", "00"})
        EXPECT_TRUE(Is_Card_Code(QLatin1String(good))) << good;
    // Codes end up in file names, so path characters, blanks and wrong lengths have to be refused
    // here, before a name is built. "XX" shows that the placeholder is matched by case as well.
    for (const char* bad : {"", "A", "Ahh", "Xh", "0h", "Az", "ah", "..", "x/", "A\\", " Ah", "XX"})
        EXPECT_FALSE(Is_Card_Code(QLatin1String(bad))) << bad;
    // Rank 1 is rewritten to A, so both spellings of an ace lead to one picture.
    EXPECT_EQ(Card_File(QStringLiteral("1h"), QStringLiteral(".emf")),
              QStringLiteral("Images\\Ah.emf"));
    // A name that is not a two-character code passes through unchanged.
    EXPECT_EQ(Card_File(QStringLiteral("cardback"), QStringLiteral(".gif")),
              QStringLiteral("Images\\cardback.gif"));
}

TEST_F(Seats, ChipColumnsOfAnAmount) {
    struct Case {
        qint64 amount;
        int seat;
        QStringList pictures;  // bottom to top, column by column
        QList<int> columns;    // column of each chip
    };
    // Amounts are in cents and are broken up from the largest chip down: 2730 is $27.30, so one
    // $25, two $1, one 25c and one 5c. Equal chips share a column, which gives columns 0, 1, 1, 2,
    // 3. Seats 2 and 7 take the same amount because their columns grow in opposite directions.
    const Case cases[] = {
        {2730,
         2,
         {"chip25.gif", "chip1.gif", "chip1.gif", "chip25c.gif", "chip5c.gif"},
         {0, 1, 1, 2, 3}},
        {2730,
         7,
         {"chip25.gif", "chip1.gif", "chip1.gif", "chip25c.gif", "chip5c.gif"},
         {0, 1, 1, 2, 3}},
        {10000000, 10, {"chip100k.gif"}, {0}},
        {3, 0, {"chip1c.gif", "chip1c.gif", "chip1c.gif"}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        TPlayer& p = Seat(c.seat);
        p.Draw_Chips(c.seat, false, c.amount);
        ASSERT_EQ(p.Chips.size(), c.pictures.size()) << c.amount;
        const QPoint spot = table.Points.Bet_Pos[size_t(c.seat)];
        // Seats below 5 add columns to the left of the bet spot, the others to the right. The
        // fourth column of seat 2 thus starts 66 pixels left of the spot, that of seat 7 66 pixels
        // right.
        const int direction = c.seat >= 5 ? 1 : -1;
        int height = 0;
        for (int i = 0; i < p.Chips.size(); ++i) {
            // Height restarts at 1 with each new column and rises by one per chip of the same
            // column. In 2730 the second $1 chip has height 2 and lies 8 pixels above the spot.
            height = i > 0 && c.columns[i] == c.columns[i - 1] ? height + 1 : 1;
            EXPECT_EQ(p.Chips[i].Picture, c.pictures[i]);
            EXPECT_EQ(p.Chips[i].Rect, QRect(spot.x() + direction * 22 * c.columns[i],
                                             spot.y() - 4 * height, 22, 22))
                << c.amount << " seat " << c.seat << " chip " << i;
        }
        EXPECT_TRUE(p.Bet_Visible);
        // The label keeps its place under the spot however many chips are stacked.
        EXPECT_EQ(p.Bet_Label_Pos, spot + QPoint(0, 17));
    }
    // Nothing drawn while the lobby has no table window; amount 0 hides the label.
    Seat(1).Draw_Chips(1, false, 0);
    EXPECT_FALSE(Seat(1).Bet_Visible);
    host.tables = 0;
    Seat(3).Draw_Chips(3, false, 500);
    EXPECT_TRUE(Seat(3).Chips.isEmpty());
}

TEST_F(Seats, HugeAmountsAndAnEighthCardStayBounded) {
    // This is $9,999,999,999,999.99, which would take 99,999,999 of the $100k chips. The cap per
    // column keeps the list short, with at most one column for each of the 14 denominations.
    Seat(0).Draw_Chips(0, false, 999'999'999'999'999LL);
    EXPECT_LE(Seat(0).Chips.size(), 14 * kChipsPerColumn);
    int tallest = 0, run = 0;
    for (int i = 0; i < Seat(0).Chips.size(); ++i) {
        // Neighbouring chips with the same x belong to one column, so the run length is the
        // column's height.
        run = i > 0 && Seat(0).Chips[i].Rect.x() == Seat(0).Chips[i - 1].Rect.x() ? run + 1 : 1;
        tallest = std::max(tallest, run);
    }
    // Equality, not just an upper bound: a huge amount has to fill a column right up to the cap.
    EXPECT_EQ(tallest, kChipsPerColumn);
    // Only the picture is capped; the label still gives the full amount.
    EXPECT_EQ(Seat(0).Bet_Text, QStringLiteral("$9999999999999.99"));

    // A seat has room for seven cards. The eighth and ninth are refused with a log line each and
    // leave the count alone.
    for (int k = 0; k < 9; ++k) Seat(1).Deal_Card(1, QStringLiteral("xx"));
    EXPECT_EQ(Seat(1).Card_Count, kCardsPerSeat);
    EXPECT_EQ(host.logs.size(), 2);  // cards 8 and 9, one line each
    EXPECT_TRUE(host.logs[0].contains(QStringLiteral("card 8")));
    // Cards are numbered from 1 here, unlike the Cards index. Numbers outside 1 to 7 give a null
    // pointer, which callers have to expect.
    EXPECT_EQ(Seat(1).Card_Numbered(0, "discard"), nullptr);
    EXPECT_EQ(Seat(1).Card_Numbered(8, "allin"), nullptr);
    EXPECT_NE(Seat(1).Card_Numbered(7, "allin"), nullptr);
    // A server word that is not a card code builds no file name.
    Seat(2).Deal_Card(2, QStringLiteral("..\\..\\x"));
    Seat(2).Cards[0].Show_Code(QStringLiteral("/e"));
    EXPECT_EQ(Seat(2).Card_Count, 0);
    EXPECT_TRUE(Seat(2).Cards[0].Picture.isEmpty());
}

TEST_F(Seats, AmountTextsAtRingAndTournamentTables) {
    EXPECT_EQ(table.Shown_Amount(1500), QStringLiteral("$15.00"));
    EXPECT_EQ(table.Shown_Amount(5), QStringLiteral("$0.05"));
    // The minus sign goes between the prefix and the digits.
    EXPECT_EQ(table.Shown_Amount(-250), QStringLiteral("$-2.50"));
    table.Currency_Prefix.clear();
    table.Currency_Suffix = QStringLiteral("€");
    EXPECT_EQ(table.Shown_Amount(123456), QStringLiteral("1234.56€"));
    table.Table_Mode = QStringLiteral("Tournament");
    table.Currency_Suffix.clear();
    EXPECT_EQ(table.Shown_Amount(1500), QStringLiteral("15"));
    // Tournament amounts drop the last two digits without rounding: 1599 gives 15, not 16.
    EXPECT_EQ(table.Shown_Amount(1599), QStringLiteral("15"));
    EXPECT_EQ(table.Shown_Amount(-250), QStringLiteral("-2"));
    // The whole part of -5 is 0, yet the sign is kept.
    EXPECT_EQ(table.Shown_Amount(-5), QStringLiteral("-0"));
}

TEST_F(Seats, BettingMovesMoneyIntoBetsAndPot) {
    host.options[3] = false;  // the dealer writes the actions
    TPlayer& p = Seat(3);
    p.Set_Seated(3, QStringLiteral("Sven"), false, QStringLiteral("10000"));
    EXPECT_EQ(p.Balance_Text, QStringLiteral("$100.00"));
    // The ante reads its wording from the split server line: kind=1 makes it a small blind. The
    // amount itself comes from the last argument.
    p.Player_Ante(3, QString("GRB 0 poker ante 3 50 kind=1").split(u' '), 50);
    EXPECT_EQ(p.Balance_Text, QStringLiteral(" Post SB $0.50"));
    p.Player_Bet(3, 200);
    // The last argument is the seat's new total bet, not what it pays now. The seat already has 50
    // + 200 = 250 in front, so 750 costs it 500, which is the 100 to call plus the raise of 400.
    p.Player_Raise(3, 100, 400, 750);
    EXPECT_EQ(p.Bet, 750);
    EXPECT_EQ(p.Balance, 10000 - 50 - 200 - 500);
    EXPECT_EQ(table.Pot, 750);
    // The text names the raise alone, while the chips show the whole bet of 750.
    EXPECT_EQ(p.Balance_Text, QStringLiteral("Raise $4.00"));
    EXPECT_EQ(p.Chips_Amount, 750);
    EXPECT_EQ(host.dealer,
              QStringList({"Sven|| Post SB $0.50", "Sven|bets|$2.00", "Sven|raises|$4.00"}));
    // Dealer lines stop while slot 3 or slot 8 is on; a win still writes one unless slot 3 is.
    host.options[8] = true;
    // Neither this check nor the call below adds to the three dealer lines so far, which is why
    // the count after the win is 4.
    p.Player_Check();
    host.options[8] = false;
    host.options[3] = true;
    p.Player_Call(3, 100);
    host.options[3] = false;
    host.options[8] = true;
    // The last argument is the pot's number and ends up in the dealer's line as the side pot.
    p.Player_Win(3, 1500, QStringLiteral("2"));
    EXPECT_EQ(host.dealer.size(), 4);
    EXPECT_EQ(host.dealer.last(), QStringLiteral("Sven|wins|$15.00 from side pot #2"));
    // The win of 1500 is more than was bet in this test, so the pot stops at 0 instead of going
    // negative.
    EXPECT_EQ(table.Pot, 0);
    // A win replaces the action text with the new balance.
    EXPECT_EQ(p.Balance_Text, table.Shown_Amount(p.Balance));
    EXPECT_TRUE(host.preplay_hidden);
}

TEST_F(Seats, AnteOfZeroOnlySaysOut) {
    TPlayer& p = Seat(5);
    p.Set_Seated(5, QStringLiteral("Kasia"), false, QStringLiteral("5000"));
    // A zero amount leaves the money, pot, chips and sound alone and changes only the seat's text.
    p.Player_Ante(5, QString("GRB 0 poker ante 5 0 kind=0").split(u' '), 0);
    EXPECT_EQ(p.Balance_Text, QStringLiteral("(Out)"));
    EXPECT_EQ(p.Balance, 5000);
    EXPECT_EQ(table.Pot, 0);
    EXPECT_TRUE(p.Chips.isEmpty());
    EXPECT_TRUE(host.sounds.isEmpty());
    EXPECT_TRUE(host.dealer.isEmpty());
}

TEST_F(Seats, CallingTheWholeBalanceIsAllInAtZero) {
    // One call equals the balance of 4000 and one exceeds it. Both must end at exactly 0, since a
    // seat cannot pay more than it has.
    for (qint64 call : {qint64(4000), qint64(6000)}) {
        TPlayer& p = Seat(call == 4000 ? 1 : 2);
        p.Set_Seated(p.Number, QStringLiteral("P"), false, QStringLiteral("4000"));
        p.Player_Call(p.Number, call);
        EXPECT_TRUE(p.All_In) << call;
        EXPECT_EQ(p.Balance, 0);
        // A win of nothing still rewrites the text from the balance, so an all-in player reads
        // $0.00.
        p.Player_Win(p.Number, 0, QStringLiteral("0"));
        EXPECT_EQ(p.Balance_Text, QStringLiteral("$0.00"));
    }
    Seat(3).Set_Seated(3, QStringLiteral("Q"), false, QStringLiteral("4000"));
    // One cent left is enough not to be all in.
    Seat(3).Player_Call(3, 3999);
    EXPECT_FALSE(Seat(3).All_In);
}

TEST_F(Seats, FoldGreysOwnCardsOnlyWithSlot10) {
    table.My_Seat = 4;
    for (bool showFold : {false, true}) {
        host.options[10] = showFold;
        // Reset in each round, because otherwise the second round would pass on the flag left by
        // the first.
        host.actions_hidden = false;
        for (int seat : {4, 6}) {
            TPlayer& p = Seat(seat);
            // Dealing continues from Card_Count, so zeroing it makes the second round reuse the
            // same card places.
            p.Card_Count = 0;
            p.Deal_Card(seat, QStringLiteral("Ah"));
            p.Deal_Card(seat, QStringLiteral("Kd"));
            p.Player_Fold(seat);
            EXPECT_TRUE(p.Folded);
            // The count drops to 0 even when the greyed cards stay in view: they are only a
            // picture, and the next deal starts at the first place again.
            EXPECT_EQ(p.Card_Count, 0);
            EXPECT_EQ(p.Balance_Text, QStringLiteral("Fold"));
            const bool greyed = showFold && seat == 4;
            EXPECT_EQ(p.Cards[0].Visible, greyed) << showFold << seat;
            EXPECT_EQ(p.Cards[0].Dimmed, greyed);
        }
        // Seat 4 is the player's own and its fold hides the action buttons. The fold of seat 7
        // below must leave them, as somebody else folding does not end the player's turn.
        EXPECT_TRUE(host.actions_hidden);
    }
    host.actions_hidden = false;
    Seat(7).Player_Fold(7);
    EXPECT_FALSE(host.actions_hidden);
}

TEST_F(Seats, DealingPlacesCardsAndShowsBacks) {
    table.Community_Cards = 5;
    TPlayer& board = Seat(kBoardSeat);
    for (const char* code : {"Jd", "7c", "2h"}) board.Deal_Card(kBoardSeat, QLatin1String(code));
    const QPoint start = table.Points.Card_Pos[kBoardSeat];
    // Board cards lie 25 pixels apart, so the third is 50 to the right of the start.
    EXPECT_EQ(board.Cards[2].Pos, start + QPoint(50, 0));
    EXPECT_EQ(board.Cards[2].Panel_Rect().size(), QSize(54, 77));
    EXPECT_EQ(board.Cards[2].Picture, QStringLiteral("Images\\2h.emf"));
    EXPECT_EQ(board.Cards[1].Suit, u'c');

    Seat(8).Deal_Card(8, QStringLiteral("xx"));
    Seat(8).Deal_Card(8, QStringLiteral("9s"));
    const TCard& back = Seat(8).Cards[0];
    // The unknown card "xx" is stored under the name of the back and has no suit, so code that
    // reads the suit must allow for a null character.
    EXPECT_EQ(back.Code, QStringLiteral("cardback"));
    EXPECT_EQ(back.Picture, QStringLiteral("Images\\cardback.png"));
    EXPECT_TRUE(back.Suit.isNull());
    // Backs start from Card_Origin, while the open card dealt next is placed from Card_Pos.
    EXPECT_EQ(back.Pos, table.Points.Card_Origin[8]);
    EXPECT_EQ(back.Panel_Rect().size(), QSize(45, 32));                         // the upper half
    EXPECT_EQ(Seat(8).Cards[1].Pos, table.Points.Card_Pos[8] - QPoint(15, 0));  // fans left
    // Three board cards and two for seat 8 make five deal sounds.
    EXPECT_EQ(host.sounds.count(QStringLiteral("\\sounds\\Deal.Wav")), 5);
    // "00" passes the card code check but deals nothing, so the count stays at 2.
    Seat(8).Deal_Card(8, QStringLiteral("00"));
    EXPECT_EQ(Seat(8).Card_Count, 2);

    // Without community cards the one board card is always card 1.
    table.Community_Cards = 0;
    board.Card_Count = 0;
    board.Deal_Card(kBoardSeat, QStringLiteral("Qs"));
    board.Deal_Card(kBoardSeat, QStringLiteral("Qh"));
    // The count stays 0 here, so each deal overwrites the first place instead of moving on.
    EXPECT_EQ(board.Card_Count, 0);
    EXPECT_EQ(board.Cards[0].Code, QStringLiteral("Qh"));
    EXPECT_EQ(board.Cards[0].Pos, start);
}

TEST_F(Seats, MissingPictureIsLoggedOnceAndShowsTheBack) {
    host.missing = {QStringLiteral("Images\\Ah.emf"), QStringLiteral("Images\\Kd.emf")};
    Seat(0).Deal_Card(0, QStringLiteral("Ah"));
    Seat(1).Deal_Card(1, QStringLiteral("Kd"));
    // Two different pictures are missing but one line is written: the log is limited per table,
    // not per file.
    EXPECT_EQ(host.logs.size(), 1);
    EXPECT_TRUE(host.logs[0].startsWith(QStringLiteral("Card filename missing Images\\Ah.emf")));
    EXPECT_EQ(Seat(1).Cards[0].Picture, QStringLiteral("Images\\cardback.png"));
    // Only the picture falls back to the back. The card keeps its real code, so code that reads it
    // still sees the king.
    EXPECT_EQ(Seat(1).Cards[0].Code, QStringLiteral("Kd"));
    EXPECT_TRUE(Seat(1).Cards[0].Visible);
}

TEST_F(Seats, RevealShowsStoredFacesAsAsked) {
    TPlayer& other = Seat(2);
    other.Deal_Card(2, QStringLiteral("xx"));
    // Face is held apart from Code and Picture: setting it shows nothing until Reveal is called.
    other.Cards[0].Face = QStringLiteral("Tc");
    EXPECT_TRUE(other.Cards[0].Reveal(false));
    EXPECT_EQ(other.Cards[0].Picture, QStringLiteral("Images\\cardback.gif"));
    EXPECT_TRUE(other.Cards[0].Reveal(true));
    EXPECT_EQ(other.Cards[0].Picture, QStringLiteral("Images\\Tc.emf"));
    // Revealing changes the picture but not the panel, which keeps the half size of a dealt back.
    EXPECT_EQ(other.Cards[0].Panel_Rect().size(), QSize(45, 32));
    Seat(4).Is_Me = true;
    Seat(4).Cards[0].Face = QStringLiteral("As");
    // The player's own seat shows its face even when Reveal is called with false; for other seats
    // false gives the back.
    EXPECT_TRUE(Seat(4).Cards[0].Reveal(false));
    EXPECT_EQ(Seat(4).Cards[0].Picture, QStringLiteral("Images\\As.emf"));
    // A face whose picture is missing, or no face at all, shows nothing.
    host.missing = {QStringLiteral("Images\\9h.emf")};
    other.Cards[1].Face = QStringLiteral("9h");
    EXPECT_FALSE(other.Cards[1].Reveal(true));
    EXPECT_FALSE(other.Cards[1].Visible);
    EXPECT_FALSE(other.Cards[2].Reveal(true));
}

TEST_F(Seats, DrawReplacementsAndDiscardSelection) {
    table.My_Seat = 6;
    TPlayer& me = Seat(6);
    for (const char* code : {"2c", "3d", "4h", "5s", "6c"}) me.Deal_Card(6, QLatin1String(code));
    const QPoint was = me.Cards[1].Pos;
    me.Cards[1].Image_Click();  // not in discard mode
    EXPECT_FALSE(me.Cards[1].Selected);
    table.Discard_Mode = true;
    me.Cards[1].Image_Click();  // no prompt to discard open
    EXPECT_FALSE(me.Cards[1].Selected);
    table.Discard_Open = true;
    me.Cards[1].Image_Click();
    me.Cards[3].Image_Click();
    EXPECT_TRUE(me.Cards[1].Selected);
    // A selected card rises by 10 pixels, and a second click puts it down again.
    EXPECT_EQ(me.Cards[1].Pos, was - QPoint(0, 10));
    me.Cards[3].Image_Click();
    EXPECT_FALSE(me.Cards[3].Selected);
    Seat(5).Deal_Card(5, QStringLiteral("Ah"));
    Seat(5).Cards[0].Image_Click();  // another seat's card
    EXPECT_FALSE(Seat(5).Cards[0].Selected);
    // The replacements go where the dealer's line said, not where the player clicked; one
    // with no such place is dropped: a seat never holds more cards than were dealt.
    table.Discard_Replace = true;
    // Discards holds card numbers from 1, so 5 means Cards[4]. The king uses up this one place,
    // which leaves the queen after it with nowhere to go.
    me.Discards = {5};
    me.Deal_Card(6, QStringLiteral("Kh"));
    EXPECT_EQ(me.Card_Count, 5);
    EXPECT_EQ(me.Cards[4].Code, QStringLiteral("Kh"));
    EXPECT_EQ(me.Cards[1].Code, QStringLiteral("3d"));
    me.Deal_Card(6, QStringLiteral("Qh"));
    EXPECT_EQ(me.Card_Count, 5);
    EXPECT_FALSE(me.Cards[5].Visible);
}

TEST_F(Seats, SeatedCountAndTheWaitingListButton) {
    table.UserName = QStringLiteral("Marta_K");
    // Three seats, so the third player fills the table and brings up the waiting list button.
    table.Max_Players = 3;
    Seat(0).Set_Seated(0, QStringLiteral("A"), false, QStringLiteral("100"));
    Seat(1).Set_Name(QStringLiteral("B"));
    // The count rises only when an empty seat gets a name; repeating the name must not count it
    // twice.
    Seat(1).Set_Name(QStringLiteral("B"));  // the same seat again
    EXPECT_EQ(table.Seated_Count, 2);
    // -1 means the host was never told anything about the button; 1 is shown and 0 hidden.
    EXPECT_EQ(host.waiting_list, -1);
    Seat(2).Set_Seated(2, QStringLiteral("C"), true, QStringLiteral("0"));
    EXPECT_EQ(Seat(2).Balance_Text, QStringLiteral("(Out)"));
    EXPECT_EQ(table.Seated_Count, 3);
    EXPECT_EQ(host.waiting_list, 1);
    Seat(2).Clear_Seat(2, true);
    EXPECT_EQ(table.Seated_Count, 2);
    EXPECT_EQ(host.waiting_list, 0);
    EXPECT_TRUE(Seat(2).Join_Visible);
    EXPECT_EQ(Seat(2).Seat_State, -1);
    // Clearing an empty seat must not lower the count again, or it would drift below the real
    // number of players.
    Seat(2).Clear_Seat(2, true);  // already empty
    EXPECT_EQ(table.Seated_Count, 2);
    // A guest, a seated user or a tournament never gets the button.
    for (int variant = 0; variant < 3; ++variant) {
        host.waiting_list = -1;
        table.UserName = variant == 0 ? QStringLiteral("GUEST") : QStringLiteral("Marta_K");
        // Seat 0 is a real seat, so a check for "seated" has to compare with kNoSeat and not with
        // zero.
        table.My_Seat = variant == 1 ? 0 : kNoSeat;
        table.Table_Mode = variant == 2 ? QStringLiteral("Tournament") : QString();
        Seat(2).Set_Name(QStringLiteral("C"));
        EXPECT_EQ(host.waiting_list, -1) << variant;
        // Frees the seat so that the next variant fills the table anew.
        Seat(2).Clear_Seat(2, false);
    }
}

TEST_F(Seats, NewPointsMoveCardsAndBets) {
    Seat(3).Set_Seated(3, QStringLiteral("Sven"), false, QStringLiteral("10000"));
    Seat(3).Deal_Card(3, QStringLiteral("Ah"));
    Seat(3).Player_Bet(3, 2730);
    const TTable_Points bigger = Sample_Points(QSize(1000, 750));
    // Cards and bets already on the table move to the new positions without being dealt or bet
    // again.
    table.Apply_Points(bigger);
    EXPECT_EQ(Seat(3).Cards[0].Pos, bigger.Card_Pos[3]);
    EXPECT_EQ(Seat(3).Chips.size(), 5);
    // The first chip lies one step of 4 pixels above the bet spot.
    EXPECT_EQ(Seat(3).Chips[0].Rect.topLeft(), bigger.Bet_Pos[3] - QPoint(0, 4));
    EXPECT_EQ(Seat(3).Bet_Text, QStringLiteral("$27.30"));
    // Clears the drawn chips together with the bet label.
    table.ini_chip_array();
    EXPECT_TRUE(Seat(3).Chips.isEmpty());
    EXPECT_FALSE(Seat(3).Bet_Visible);
}

TEST(Four_Colour_Rule, OnlyExactOpaqueInkOfClubsAndDiamondsChanges) {
    // In order: two dark inks, the red ink, a near miss off by one in red, a dark ink at half
    // opacity, and white. The near miss and the half-opaque pixel show that the match is exact and
    // needs full alpha.
    const QRgb pixels[] = {qRgb(23, 23, 23), qRgb(31, 26, 23),       qRgb(179, 38, 33),
                           qRgb(24, 23, 23), qRgba(23, 23, 23, 128), qRgb(255, 255, 255)};
    // This format stores alpha and colour unmultiplied, so the translucent pixel reads back
    // exactly as it was set.
    QImage fixture(6, 1, QImage::Format_ARGB32);
    for (int x = 0; x < 6; ++x) fixture.setPixel(x, 0, pixels[x]);
    const QRgb green = qRgb(10, 140, 10), blue = qRgb(10, 10, 255);
    struct Case {
        QChar suit;
        QRgb expected[6];
    };
    // Hearts use the red ink and spades the dark ones too, so the suit has to decide, not the
    // colour. Clubs are recognised in either case.
    const Case cases[] = {
        {u'c', {green, green, pixels[2], pixels[3], pixels[4], pixels[5]}},
        {u'C', {green, green, pixels[2], pixels[3], pixels[4], pixels[5]}},
        {u'd', {pixels[0], pixels[1], blue, pixels[3], pixels[4], pixels[5]}},
        {u'h', {pixels[0], pixels[1], pixels[2], pixels[3], pixels[4], pixels[5]}},
        {u's', {pixels[0], pixels[1], pixels[2], pixels[3], pixels[4], pixels[5]}},
    };
    for (const Case& c : cases) {
        QImage image = fixture;
        Four_Colour(image, c.suit);
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(image.pixel(x, 0), c.expected[x]) << char(c.suit.unicode()) << " pixel " << x;
    }
}

// The sounds of the seat operations, through the sound service into a recording sink.
struct Recording_Sink : TSound_Sink {
    QStringList played;
    bool Play(const QString& path) override {
        // Keeps just the file name, so the expectations do not depend on the folder.
        played << path.section(u'/', -1);
        return true;
    }
};

TEST_F(Seats, SoundOfEachAction) {
    platform::SetProgramFolder(QStringLiteral(ZENTAK_CLIENT_DIR));
    auto sink = std::make_unique<Recording_Sink>();
    // Taken before the move below, after which the service owns the sink. The pointer is good only
    // while the service lives.
    Recording_Sink* played = sink.get();
    QStringList skipped;
    // The option is read through the callback, so switching slot 1 later in the test takes effect
    // without building a new service.
    TSound_Service sounds([&] { return host.options[1]; },
                          [&](const QString& text) { skipped << text; }, std::move(sink));
    // The callback refers to a local service while the host outlives this function, so no seat
    // operation may run after the test body.
    host.sound_out = [&](const QString& literal) { sounds.Play(literal); };
    table.My_Seat = 4;
    TPlayer& me = Seat(4);
    me.Set_Seated(4, QStringLiteral("Marta_K"), false, QStringLiteral("100000"));
    Seat(6).Set_Seated(6, QStringLiteral("Tomasz"), false, QStringLiteral("100000"));
    const QStringList kind1 = QString("GRB 0 poker ante 4 50 kind=1").split(u' ');
    struct Step {
        std::function<void()> action;
        const char* file;  // nullptr: nothing plays
    };
    // The steps share one seat and run in order, each on the balance and cards the earlier ones
    // left. The ante of zero and the win of another seat must stay silent.
    const Step steps[] = {
        {[&] { me.Player_Bet(4, 100); }, "Bet.Wav"},
        {[&] { me.Player_Call(4, 100); }, "Call.Wav"},
        {[&] { me.Player_Ante(4, kind1, 50); }, "Money.Wav"},
        {[&] { me.Player_Raise(4, 100, 200, 500); }, "Money.Wav"},
        {[&] { me.Player_Ante(4, kind1, 0); }, nullptr},
        {[&] { me.Player_Check(); }, "Check.Wav"},
        {[&] { me.Deal_Card(4, QStringLiteral("Ah")); }, "Deal.Wav"},
        {[&] { me.Player_Fold(4); }, "Fold.Wav"},
        {[&] { me.Player_Win(4, 500, QStringLiteral("0")); }, "Winner.Wav"},
        {[&] { Seat(6).Player_Win(6, 500, QStringLiteral("0")); }, nullptr},
        {[&] {
             // The mode is never set back, so this step has to come last: a win at a tournament
             // table plays a different sound.
             table.Table_Mode = QStringLiteral("Tournament");
             me.Player_Win(4, 500, QStringLiteral("0"));
         },
         "Congrats.Wav"},
    };
    host.options[1] = true;
    for (const Step& step : steps) {
        played->played.clear();
        step.action();
        QCoreApplication::processEvents();  // a sound plays when the turn ends
        EXPECT_EQ(played->played,
                  step.file ? QStringList{QLatin1String(step.file)} : QStringList());
    }
    // Slot 1 off: no sound at all.
    host.options[1] = false;
    played->played.clear();
    me.Player_Bet(4, 100);
    me.Deal_Card(4, QStringLiteral("Kd"));
    me.Player_Win(4, 100, QStringLiteral("0"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(played->played.isEmpty());
    // Nothing lands here either with the slot off: a muted sound is not reported as skipped.
    EXPECT_TRUE(skipped.isEmpty());
}

}  // namespace
