#pragma once
// The seat objects of a table window: the seat's labels and pictures, its seven card slots and
// its chips. Cards, plates and chips are painted by the table canvas from these and the state.
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>

#include "client/table/table_layout.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

struct TCard {
    QString code;  // "" no card, "xx" face down
    QPoint pos;
    bool visible = false;
};

struct TPlayer {
    int Seat = 0;
    QLabel* Name_Label = nullptr;        // Labelplayer i
    QLabel* Balance_Label = nullptr;     // Labelbalance i
    QLabel* Note_Image = nullptr;        // Notes i
    QPushButton* Join_Button = nullptr;  // Join i
    QRect Back_Image;                    // the name plate, painted (Imageback i)
    bool Back_Visible = false;
    QLabel* Bet_Label = nullptr;  // card slot 0: the label the bet chips are drawn under
    std::array<TCard, kSeatCards> Cards;
    bool First_Card_On_Top = false;
    QProgressBar* Turn_Gauge = nullptr;
    QFrame* Avatar_Panel = nullptr;
    QLabel* Avatar_Image = nullptr;
    QLabel* Rank_Image = nullptr;
    bool Turn = false;
    int Tick_Count = 0;
    int Seat_State = -1;
    bool All_In = false;
    bool Folded = false;
};
