#pragma once
// Widget-free arithmetic of the table's timers: the message bar's size and colours, the turn
// gauge's share and colour, the happy-hour clock's text.
#include <QColor>
#include <QString>

struct TMsgTable_Size {
    int Lines = 1;
    int Label_Height = 0;
    int Bar_Height = 28;
};
// The bar grows by one text line for every label width the text needs; never under 28 pixels.
TMsgTable_Size MsgTable_Size(int textWidth, int textHeight, int labelWidth);

// Kind "S", "I", "E" or "W": the bar's colour and its picture under "images\"; an unknown kind
// takes the information look.
QColor MsgTable_Colour(const QString& kind);
QString MsgTable_Picture(const QString& kind);

// Whole per cent of a gauge from 0 to maximum; a maximum of 0 or less is an empty gauge.
int Gauge_Percent(int value, int maximum);
// Green up to 32 %, orange above, red above 65 %.
QColor Gauge_Colour(int percent);
constexpr int kAlertPercent = 65;  // above it the user's own turn sounds the alert
constexpr int kMsgTable_Refusal_Seconds = 10;  // a refusal in the message bar

// "A".."Z" become "a".."z"; any other character stays as it is (not locale-aware).
QChar Lower_Letter(QChar ch);

// " hh:mm:ss " of the seconds left; hours keep every digit.
QString Expire_Text(int seconds);
