#pragma once
// Where every seat element, the pot, the community cards and the dealer button go for one size
// of the table area. No widgets: the window applies the result, tests read it.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

#include "client/table/seat_state.h"  // Card_Width, Card_Height, Avatar_Size

// Globals of the table module, set when a table window is created.
extern int Design_Width;
extern int Design_Height;
extern int Current_Width;
extern int Current_Height;

constexpr int kSeats = 10;  // chairs 0..9; entry 10 is the community cards and the pot
constexpr int kPotEntry = 10;
constexpr int kSeatCards = 7;

// Half to even, as the table's arithmetic rounds (2.5 gives 2, 3.5 gives 4).
int Round_Half_Even(double value);

// The design of the table area (PanelMesa): its size at 800 x 600 and its marker controls.
struct TTable_Design {
    QSize panel;                        // PanelMesa at the design size of the window
    std::array<QRect, kSeats> joins;    // Join0..Join9, 55 x 25
    std::array<QRect, kSeats> dealers;  // Shape2..Shape11, 17 x 17
    std::array<QRect, kSeats> bets;     // Shape12..Shape21, 17 x 17
    QRect table_cards;                  // ShapeTableCards
    QRect table_chips;                  // ShapeTableChips
    int plate_width = 107;              // Imageback0
    int plate_height = 33;
};
const TTable_Design& Table_Design();

// A marker at the current size of the area: its centre keeps its fraction of the area's width
// and height, its size stays.
QRect Marker_At(const QRect& design, const QSize& designPanel, const QSize& panel);

struct TLayout_Input {
    QSize panel;             // current size of PanelMesa
    double Width_Ratio = 1;  // window width / Design_Width
    int Stud_Shift = 0;      // 30 on a "7 Card Stud" table
    int Dealer_Seat = 0;     // the dealer seat last received (0 until one was)
    QSize Label_round;       // sizes of the controls the layout centres
    QSize Panel_tournament;
};

struct TSeat_Layout {
    QRect plate;  // Imageback i
    QPoint name_label, balance_label, note;
    QRect avatar, rank;
    QRect gauge;
    std::array<QPoint, kSeatCards> cards;
    bool first_card_on_top = false;  // seats 5..9 fan left with card 1 on top
    QPoint bet_label;
};

struct TTable_Layout {
    std::array<QPoint, kSeats> Seat_Pos;
    std::array<QPoint, kSeats + 1> Dealer_Pos, Bet_Pos, Card_Pos, Card_Origin, Gauge_Pos,
        Turn_Frame_Pos;
    std::array<QRect, kSeats> joins;  // the Join markers where the area put them
    std::array<TSeat_Layout, kSeats> seats;
    std::array<QPoint, kSeatCards> community;
    QPoint pot_label;
    QPoint dealer_button;
    QPoint Label_round, lNextBreakValue0, Panel_buy, Panel_tournament;
};

TTable_Layout Compute_Table_Layout(const TTable_Design& design, const TLayout_Input& in);

// The message bar's place in the window: along the lower edge of the table area (tableArea, in
// window coordinates), where no seat's cards or plate lie, so a hint never hides a hand.
QRect Message_Bar_Rect(const QRect& tableArea, int windowWidth, int barHeight);
