// The table layout as a pure function of the table area's size.
#include "client/table/table_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        {800, 600, 0, 0, {470, 40}, 470, {451, 94}, {431, 103}},
        {800, 600, 0, 2, {657, 200}, 657, {620, 204}, {532, 195}},
        {800, 600, 0, 5, {340, 355}, 233, {329, 309}, {342, 314}},
        {800, 600, 0, 7, {143, 200}, 36, {173, 201}, {237, 199}},
        {800, 600, 30, 0, {470, 40}, 470, {451, 94}, {431, 103}},
        {800, 600, 30, 2, {627, 200}, 627, {590, 204}, {502, 195}},
        {800, 600, 30, 5, {340, 355}, 203, {329, 309}, {342, 314}},
        {800, 600, 30, 7, {173, 200}, 36, {203, 201}, {267, 199}},
        {1000, 750, 0, 0, {594, 58}, 594, {566, 130}, {541, 142}},
        {1000, 750, 0, 2, {836, 272}, 836, {778, 277}, {668, 265}},
        {1000, 750, 0, 5, {418, 480}, 311, {414, 418}, {430, 425}},
        {1000, 750, 0, 7, {164, 272}, 57, {219, 273}, {299, 270}},
        {1000, 750, 30, 0, {594, 58}, 594, {566, 130}, {541, 142}},
        {1000, 750, 30, 2, {806, 272}, 806, {748, 277}, {638, 265}},
        {1000, 750, 30, 5, {418, 480}, 281, {414, 418}, {430, 425}},
        {1000, 750, 30, 7, {194, 272}, 57, {249, 273}, {329, 270}},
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
    EXPECT_EQ(small.Card_Pos[kPotEntry], QPoint(321, 162));
    EXPECT_EQ(small.Bet_Pos[kPotEntry], QPoint(408, 272));
    EXPECT_EQ(small.pot_label, QPoint(408, 289));
    for (int k = 0; k < kSeatCards; ++k) EXPECT_EQ(small.community[k], QPoint(321 + 25 * k, 162));
    EXPECT_EQ(small.dealer_button, small.Dealer_Pos[3]);

    const TTable_Layout big = Layout_At(1000, 750, 0);
    EXPECT_EQ(big.Panel_buy, QPoint(340, 33));
    // The community-card marker keeps its centre's share of the area; the pot keeps its offset.
    EXPECT_EQ(big.Card_Pos[kPotEntry], QPoint(403, 220));
    EXPECT_EQ(big.Bet_Pos[kPotEntry], QPoint(490, 330));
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

// Every seat's amount and the pot's lie clear of what the player reads - the board, the seats'
// plates, avatars and cards, the dealer button wherever it is, each other - and the stacks clear
// of the board, in every seat shape at the sizes players use.
TEST(TableLayout, BetsAndThePotCoverNoCardNoPlateNoButtonAndNoAmount) {
    struct Shape {
        int seats, stud, cards;
    };
    const Shape shapes[] = {{2, 0, 4}, {6, 0, 4}, {8, 30, 7}, {10, 0, 4}};
    const QSize windows[] = {{800, 600}, {1024, 768}, {1400, 1050}};
    const QSize betLabel(80, 20), potLabel(90, 21);  // large amounts in the bet and pot fonts
    // A stack rising from its spot: columns of 22-pixel chips, 4 pixels a chip; seats 0..4 lay
    // their columns leftwards, the others and the pot rightwards.
    auto stack = [](QPoint spot, bool leftwards, int columns, int high) {
        const int left = leftwards ? spot.x() - 22 * (columns - 1) : spot.x();
        return QRect(left, spot.y() - 4 * high, 22 * columns, 4 * high + 18);
    };
    for (const QSize& window : windows)
        for (const Shape& shape : shapes) {
            const TTable_Layout l = Layout_At(window.width(), window.height(), shape.stud);
            const QRect area(QPoint(0, 0), QSize(window.width(), window.height() - 160));
            const std::string at =
                std::to_string(window.width()) + " seats " + std::to_string(shape.seats) + ": ";
            // Board faces 54 x 77, winners framed and raised 17.
            QRect board;
            if (shape.stud == 0)
                for (int k = 0; k < 5; ++k)
                    board |= QRect(l.community[k] - QPoint(0, 17), QSize(58, 94));
            struct Item {
                std::string name;
                QRect rect;
            };
            std::vector<Item> read;  // what the player reads, besides the amounts
            for (int i = 0; i < shape.seats; ++i) {
                const TSeat_Layout& s = l.seats[i];
                const std::string n = std::to_string(i);
                QRect cards;  // raised 10 when picked or shown
                for (int k = 0; k < shape.cards; ++k)
                    cards |= QRect(s.cards[k] - QPoint(0, 10), QSize(Card_Width, Card_Height + 10));
                read.push_back({"plate " + n, s.plate});
                read.push_back({"avatar " + n, s.avatar});
                read.push_back({"cards " + n, cards});
                read.push_back({"button " + n, QRect(l.Dealer_Pos[i], QSize(20, 20))});
            }
            if (!board.isNull()) read.push_back({"board", board});
            std::vector<Item> amounts;
            for (int i = 0; i < shape.seats; ++i)
                amounts.push_back(
                    {"amount " + std::to_string(i), QRect(l.seats[i].bet_label, betLabel)});
            if (!board.isNull()) amounts.push_back({"pot", QRect(l.pot_label, potLabel)});
            for (size_t a = 0; a < amounts.size(); ++a) {
                EXPECT_TRUE(area.contains(amounts[a].rect)) << at << amounts[a].name;
                for (const Item& r : read)
                    EXPECT_FALSE(amounts[a].rect.intersects(r.rect))
                        << at << amounts[a].name << " on " << r.name;
                for (size_t b = a + 1; b < amounts.size(); ++b)
                    EXPECT_FALSE(amounts[a].rect.intersects(amounts[b].rect))
                        << at << amounts[a].name << " on " << amounts[b].name;
            }
            // A seat's stack of three short columns lies under no card or plate and off the
            // pot's amount; the pot's, five columns at the tallest, off the board.
            auto under = [&](const QRect& chips, const std::string& whose) {
                for (const Item& r : read) {
                    if (r.name.rfind("button", 0) == 0) continue;
                    EXPECT_FALSE(chips.intersects(r.rect)) << at << whose << " under " << r.name;
                }
            };
            for (int i = 0; i < shape.seats; ++i) {
                const QRect chips = stack(l.Bet_Pos[i], i < 5, 3, 4);
                under(chips, "stack " + std::to_string(i));
                if (!board.isNull()) {
                    EXPECT_FALSE(chips.intersects(QRect(l.pot_label, potLabel)))
                        << at << "stack " << i << " on the pot";
                }
            }
            if (!board.isNull())
                under(stack(l.Bet_Pos[kPotEntry], false, 5, kChipsPerColumn), "the pot's stack");
        }
}
