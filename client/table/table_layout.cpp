#include "client/table/table_layout.h"

#include <cmath>

int Design_Width = 800;
int Design_Height = 600;
int Current_Width = 800;
int Current_Height = 600;

int Round_Half_Even(double value) {
    // The default floating-point rounding mode is to nearest, ties to even.
    return int(std::nearbyint(value));
}

const TTable_Design& Table_Design() {
    static const TTable_Design design = [] {
        TTable_Design d;
        d.panel = QSize(800, 440);
        // Seats 0..4 on the right half (0 top right, 2 at the right edge), 5..9 on the left.
        const QPoint joins[kSeats] = {{470, 40},  {600, 95},  {690, 200}, {600, 305}, {460, 355},
                                      {285, 355}, {145, 305}, {55, 200},  {145, 95},  {275, 40}};
        // Each amount lies just off its own seat, facing the centre, clear of the board, the pot
        // and every other seat's amount, cards and plate; each stack rises over its amount.
        const QPoint dealers[kSeats] = {{453, 96},  {543, 134}, {622, 206}, {545, 298}, {458, 326},
                                        {331, 311}, {234, 292}, {175, 203}, {236, 138}, {329, 99}};
        const QPoint bets[kSeats] = {{433, 105}, {527, 148}, {534, 197}, {522, 261}, {376, 296},
                                     {344, 316}, {263, 261}, {239, 201}, {243, 157}, {347, 110}};
        for (int i = 0; i < kSeats; ++i) {
            d.joins[i] = QRect(joins[i], QSize(55, 25));
            d.dealers[i] = QRect(dealers[i], QSize(17, 17));
            d.bets[i] = QRect(bets[i], QSize(17, 17));
        }
        // The board a little above the middle, the pot under it: a pot's stack never runs
        // under the board, its amount never meets a card.
        d.table_cards = QRect(321, 162, 17, 17);
        d.table_chips = QRect(408, 272, 17, 17);
        return d;
    }();
    return design;
}

QRect Marker_At(const QRect& design, const QSize& designPanel, const QSize& panel) {
    if (designPanel.width() <= 0 || designPanel.height() <= 0) return design;
    const double cx = (design.x() + design.width() / 2.0) / designPanel.width();
    const double cy = (design.y() + design.height() / 2.0) / designPanel.height();
    const int left = Round_Half_Even(cx * panel.width() - design.width() / 2.0);
    const int top = Round_Half_Even(cy * panel.height() - design.height() / 2.0);
    return QRect(QPoint(left, top), design.size());
}

TTable_Layout Compute_Table_Layout(const TTable_Design& d, const TLayout_Input& in) {
    TTable_Layout out;
    const QSize panel = in.panel;
    auto at = [&](const QRect& r) { return Marker_At(r, d.panel, panel); };

    // Steps 1 to 3: the round label and the next-break label, the buy-in and tournament panels.
    out.Label_round = QPoint(Round_Half_Even((panel.width() - in.Label_round.width()) / 2.0), 0);
    out.lNextBreakValue0 =
        QPoint(out.Label_round.x(), out.Label_round.y() + in.Label_round.height());
    out.Panel_buy = QPoint(Round_Half_Even(in.Width_Ratio * 272), 33);
    out.Panel_tournament =
        QPoint(Round_Half_Even((panel.width() - in.Panel_tournament.width()) / 2.0),
               Round_Half_Even((panel.height() - in.Panel_tournament.height()) / 2.0));

    // Step 4: the seat anchors from the Join markers.
    for (int i = 0; i < kSeats; ++i) {
        const QRect j = at(d.joins[i]);
        out.joins[i] = j;
        if (i == 2)
            out.Seat_Pos[i] =
                QPoint(Round_Half_Even(j.left() - 0.6 * j.width()) - in.Stud_Shift, j.top());
        else if (i == 7)
            out.Seat_Pos[i] =
                QPoint(Round_Half_Even(j.left() + 1.6 * j.width()) + in.Stud_Shift, j.top());
        else if (i < 5)
            out.Seat_Pos[i] = j.topLeft();
        else
            out.Seat_Pos[i] = QPoint(j.left() + j.width(), j.top());
    }

    // Step 5: dealer and bet spots, two pixels up and left of their circles.
    for (int i = 0; i < kSeats; ++i) {
        const int shift = i == 2 ? -in.Stud_Shift : i == 7 ? in.Stud_Shift : 0;
        const QRect dm = at(d.dealers[i]);
        const QRect bm = at(d.bets[i]);
        out.Dealer_Pos[i] = QPoint(dm.left() - 2 + shift, dm.top() - 2);
        out.Bet_Pos[i] = QPoint(bm.left() - 2 + shift, bm.top() - 2);
    }

    // Step 6: every seat's elements.
    const int w = d.plate_width;
    const int rankSide = Round_Half_Even(0.75 * Avatar_Size);
    for (int i = 0; i < kSeats; ++i) {
        const QPoint s = out.Seat_Pos[i];
        const bool right = i < 5;
        TSeat_Layout& seat = out.seats[i];
        seat.plate = QRect(right ? s.x() : s.x() - w, s.y(), w, d.plate_height);
        const QPoint plate = seat.plate.topLeft();
        seat.name_label = plate;
        seat.balance_label = plate + QPoint(0, 16);
        seat.note = plate + QPoint(0, 20);

        const QPoint card(right ? s.x() : s.x() + Card_Width - 90,
                          s.y() - Round_Half_Even(Card_Height / 2.0));
        out.Card_Pos[i] = card;
        out.Card_Origin[i] = card;

        seat.avatar = QRect(right ? plate.x() - Avatar_Size : plate.x() + w, plate.y(), Avatar_Size,
                            Avatar_Size);
        out.Turn_Frame_Pos[i] = right ? QPoint(plate.x() - Avatar_Size, plate.y()) : plate;

        const int rankLeft = seat.avatar.left() + Round_Half_Even(Avatar_Size / 8.0);
        const int rankTop = seat.avatar.top() -
                            Round_Half_Even(Avatar_Size / 2.0 + rankSide / 2.0 - Avatar_Size / 8.0);
        seat.rank = QRect(rankLeft, rankTop, rankSide, rankSide);

        for (int k = 0; k < kSeatCards; ++k)
            seat.cards[k] = QPoint(right ? card.x() + 15 * k : card.x() - 15 * k, card.y());
        seat.first_card_on_top = !right;

        out.Gauge_Pos[i] = QPoint(plate.x(), s.y() + Avatar_Size - 8);
        seat.gauge = QRect(out.Gauge_Pos[i], QSize(w, 7));
        seat.bet_label = out.Bet_Pos[i] + QPoint(0, 17);
    }

    // Step 7: community cards and the pot.
    const QRect cards = at(d.table_cards);
    const QPoint potOffset = d.table_chips.topLeft() - d.table_cards.topLeft();
    out.Card_Pos[kPotEntry] = cards.topLeft();
    out.Bet_Pos[kPotEntry] = cards.topLeft() + potOffset;
    out.pot_label = out.Bet_Pos[kPotEntry] + QPoint(0, 17);
    for (int k = 0; k < kSeatCards; ++k)
        out.community[k] = QPoint(cards.left() + k * (Card_Width - 20), cards.top());

    // Step 8: the dealer button at the dealer seat's spot.
    const int dealer = in.Dealer_Seat >= 0 && in.Dealer_Seat < kSeats ? in.Dealer_Seat : 0;
    out.dealer_button = out.Dealer_Pos[dealer];
    return out;
}

QRect Message_Bar_Rect(const QRect& tableArea, int windowWidth, int barHeight) {
    return QRect(0, tableArea.bottom() + 1 - barHeight, windowWidth, barHeight);
}
