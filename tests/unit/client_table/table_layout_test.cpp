// The table layout as a pure function of the table area's size.
#include "client/table/table_layout.h"

#include <gtest/gtest.h>

namespace {

// The table area at a window size: the window's width and the height above the lower panel.
TTable_Layout Layout_At(int windowWidth, int windowHeight, int studShift, int dealer = 0) {
    TTable_Design d = Table_Design();
    d.plate_width += studShift;  // the window widens the plates on stud tables
    TLayout_Input in;
    in.panel = QSize(windowWidth, windowHeight - (600 - d.panel.height()));
    in.Width_Ratio = windowWidth / 800.0;
    in.Stud_Shift = studShift;
    in.Dealer_Seat = dealer;
    in.Label_round = QSize(161, 18);
    in.Panel_tournament = QSize(301, 81);
    return Compute_Table_Layout(d, in);
}

TEST(TableLayout, RoundsHalfToEven) {
    EXPECT_EQ(Round_Half_Even(2.5), 2);
    EXPECT_EQ(Round_Half_Even(3.5), 4);
    EXPECT_EQ(Round_Half_Even(-0.5), 0);
    EXPECT_EQ(Round_Half_Even(31.5), 32);  // 0.75 x 42: the rank picture's side
    EXPECT_EQ(Round_Half_Even(2.51), 3);
}

TEST(TableLayout, SeatsAtTwoSizesWithAndWithoutStud) {
    struct C {
        int width, height, stud, seat;
        QPoint seatPos;
        int plateLeft;
        QPoint dealer, bet;
    };
    const C cases[] = {
        {800, 600, 0, 0, {470, 40}, 470, {456, 96}, {436, 129}},
        {800, 600, 0, 2, {657, 200}, 657, {605, 204}, {542, 206}},
        {800, 600, 0, 5, {340, 355}, 233, {330, 310}, {348, 280}},
        {800, 600, 0, 7, {143, 200}, 36, {174, 204}, {237, 206}},
        {800, 600, 30, 0, {470, 40}, 470, {456, 96}, {436, 129}},
        {800, 600, 30, 2, {627, 200}, 627, {575, 204}, {512, 206}},
        {800, 600, 30, 5, {340, 355}, 203, {330, 310}, {348, 280}},
        {800, 600, 30, 7, {173, 200}, 36, {204, 204}, {267, 206}},
        {1000, 750, 0, 0, {594, 58}, 594, {573, 132}, {548, 177}},
        {1000, 750, 0, 2, {836, 272}, 836, {759, 277}, {680, 280}},
        {1000, 750, 0, 5, {418, 480}, 311, {415, 419}, {438, 379}},
        {1000, 750, 0, 7, {164, 272}, 57, {220, 277}, {299, 280}},
        {1000, 750, 30, 0, {594, 58}, 594, {573, 132}, {548, 177}},
        {1000, 750, 30, 2, {806, 272}, 806, {729, 277}, {650, 280}},
        {1000, 750, 30, 5, {418, 480}, 281, {415, 419}, {438, 379}},
        {1000, 750, 30, 7, {194, 272}, 57, {250, 277}, {329, 280}},
    };
    for (const C& c : cases) {
        const TTable_Layout l = Layout_At(c.width, c.height, c.stud);
        const TSeat_Layout& s = l.seats[c.seat];
        const std::string what = std::to_string(c.width) + " stud " + std::to_string(c.stud) +
                                 " seat " + std::to_string(c.seat);
        EXPECT_EQ(l.Seat_Pos[c.seat], c.seatPos) << what;
        EXPECT_EQ(s.plate.left(), c.plateLeft) << what;
        EXPECT_EQ(s.plate.top(), c.seatPos.y()) << what;
        EXPECT_EQ(l.Dealer_Pos[c.seat], c.dealer) << what;
        EXPECT_EQ(l.Bet_Pos[c.seat], c.bet) << what;
        EXPECT_EQ(s.bet_label, c.bet + QPoint(0, 17)) << what;
        // Around the plate: labels, note, cards 32 above, gauge 34 below the top, the avatar on
        // the side facing the centre, the rank picture 5 right of and 32 above the avatar.
        const QPoint plate = s.plate.topLeft();
        EXPECT_EQ(s.name_label, plate) << what;
        EXPECT_EQ(s.balance_label, plate + QPoint(0, 16)) << what;
        EXPECT_EQ(s.note, plate + QPoint(0, 20)) << what;
        EXPECT_EQ(l.Card_Pos[c.seat].y(), plate.y() - 32) << what;
        EXPECT_EQ(l.Card_Origin[c.seat], l.Card_Pos[c.seat]) << what;
        EXPECT_EQ(s.gauge, QRect(plate + QPoint(0, 34), QSize(s.plate.width(), 7))) << what;
        const bool right = c.seat < 5;
        EXPECT_EQ(s.avatar.left(), right ? plate.x() - 42 : s.plate.right() + 1) << what;
        EXPECT_EQ(s.avatar.size(), QSize(42, 42)) << what;
        EXPECT_EQ(s.rank, QRect(s.avatar.topLeft() + QPoint(5, -32), QSize(32, 32))) << what;
        EXPECT_EQ(l.Turn_Frame_Pos[c.seat], right ? s.avatar.topLeft() : plate) << what;
        EXPECT_EQ(s.first_card_on_top, !right) << what;
        for (int k = 0; k < kSeatCards; ++k)
            EXPECT_EQ(s.cards[k], l.Card_Pos[c.seat] + QPoint(right ? 15 * k : -15 * k, 0)) << what;
    }
}

TEST(TableLayout, PanelsPotBoardAndDealerButton) {
    const TTable_Layout small = Layout_At(800, 600, 0, 3);
    EXPECT_EQ(small.Panel_buy, QPoint(272, 33));
    EXPECT_EQ(small.Label_round.x(), 320);  // (800 - 161) / 2 = 319.5, half to even
    EXPECT_EQ(small.lNextBreakValue0, QPoint(320, 18));
    EXPECT_EQ(small.Panel_tournament, QPoint(250, 180));  // 249.5 and 179.5
    EXPECT_EQ(small.Card_Pos[kPotEntry], QPoint(330, 190));
    EXPECT_EQ(small.Bet_Pos[kPotEntry], QPoint(390, 250));
    EXPECT_EQ(small.pot_label, QPoint(390, 267));
    for (int k = 0; k < kSeatCards; ++k) EXPECT_EQ(small.community[k], QPoint(330 + 25 * k, 190));
    EXPECT_EQ(small.dealer_button, small.Dealer_Pos[3]);

    const TTable_Layout big = Layout_At(1000, 750, 0);
    EXPECT_EQ(big.Panel_buy, QPoint(340, 33));
    // The community-card marker keeps its centre's share of the area; the pot keeps its offset.
    EXPECT_EQ(big.Card_Pos[kPotEntry], QPoint(415, 258));
    EXPECT_EQ(big.Bet_Pos[kPotEntry], QPoint(475, 318));
    EXPECT_EQ(big.dealer_button, big.Dealer_Pos[0]);
    // An unknown dealer seat puts the button at seat 0.
    EXPECT_EQ(Layout_At(800, 600, 0, 42).dealer_button, small.Dealer_Pos[0]);
}

// The message bar along the table area's lower edge covers no seat's plate or cards, no bet
// label and no board card, with one line or two, in every seat shape at the sizes players use.
TEST(TableLayout, TheMessageBarCoversNoSeatNoBetAndNoBoardCard) {
    struct Shape {
        int seats, stud;
    };
    const Shape shapes[] = {{2, 0}, {6, 0}, {8, 30}, {10, 0}};
    const QSize windows[] = {{800, 600}, {1024, 768}, {1400, 1050}, {1600, 1200}};
    const QSize betLabel(80, 20);  // a large amount in the bet font
    for (const QSize& window : windows)
        for (const Shape& shape : shapes)
            for (const int barHeight : {28, 51}) {  // one line, two lines
                const TTable_Layout l = Layout_At(window.width(), window.height(), shape.stud);
                const QRect area(QPoint(0, 0), QSize(window.width(), window.height() - 160));
                const QRect bar = Message_Bar_Rect(area, window.width(), barHeight);
                const std::string what = std::to_string(window.width()) + " seats " +
                                         std::to_string(shape.seats) + " bar " +
                                         std::to_string(barHeight);
                EXPECT_EQ(bar.bottom(), area.bottom()) << what;
                for (int i = 0; i < shape.seats; ++i) {
                    const TSeat_Layout& s = l.seats[i];
                    EXPECT_FALSE(bar.intersects(s.plate)) << what << " plate " << i;
                    EXPECT_FALSE(bar.intersects(QRect(l.Bet_Pos[i] + QPoint(0, 17), betLabel)))
                        << what << " bet " << i;
                    // Whole faces, raised at a showdown: more than the upper halves shown.
                    for (const QPoint& card : s.cards)
                        EXPECT_FALSE(bar.intersects(
                            QRect(card - QPoint(0, 10), QSize(Card_Width + 4, Card_Height))))
                            << what << " card of " << i;
                }
                for (const QPoint& card : l.community)
                    EXPECT_FALSE(bar.intersects(QRect(card - QPoint(0, 17), QSize(58, 81))))
                        << what << " board";
                EXPECT_FALSE(bar.intersects(QRect(l.pot_label, betLabel))) << what << " pot";
            }
}

}  // namespace
