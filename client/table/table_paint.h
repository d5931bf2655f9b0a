#pragma once
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

#include "client/table/seat_state.h"

class QPainter;

// The table canvas: felt, plates, avatars, cards, chip stacks, the dealer button and the pot,
// painted from the seat state and the layout points. Every picture is decoded once per size.

// Where a seat's items lie; the window puts its clickable controls (avatar, note icon, Join
// button) on these rectangles.
struct TSeat_Items {
    QRect Plate, Name, Balance, Note, Avatar, Rank, Gauge, Turn_Frame, Join;
};
TSeat_Items Seat_Items(const TTable_Points& points, int seat);

// The plate's shading: red, green and blue of every pixel lowered by 80, none below 0.
void Shade_Plate(QImage& image);

class TTable_Pictures {
public:
    // Pictures by name ("chip25.gif", "note.gif", "images\dealer_chip.png"): the table window
    // passes the picture loader, the tests a folder. Card files are read from the program folder.
    using Loader = std::function<QImage(const QString& name)>;
    explicit TTable_Pictures(Loader loader);

    bool Card_Exists(const QString& file);
    // A card file drawn at size, four-coloured for suit when asked, greyed when dimmed.
    const QImage& Card(const QString& file, QChar suit, bool fourColour, bool dimmed, QSize size);
    const QImage& Picture(const QString& name, QSize size);
    const QImage& Avatar(const QString& name, int side);  // elliptic
    const QImage& Felt(QSize size);
    const QImage& Plate(QSize tableSize, const QRect& rect);
    // The device pixel ratio of the screen painted on: every picture is made at its size
    // times the ratio and marked with it, so it draws at its logical size and stays sharp.
    void Set_Ratio(qreal ratio);
    qreal Ratio() const { return ratio; }

private:
    QImage Load_Card(const QString& file, QSize size);
    QSize Device(QSize size) const;
    QString Key(const QString& kind, const QString& name, QSize size, int flags = 0) const;

    Loader loader;
    qreal ratio = 1;
    QHash<QString, QImage> cache;
    QHash<QString, bool> exists;
};

// The visible card under a point of the table, the one painted on top; null when none. The
// window sends its clicks there (TCard::Image_Click).
TCard* Card_At(TSeat_Table& table, QPoint at);

// Paints the whole table into painter (table coordinates, origin at the top left).
void Paint_Table(QPainter& painter, const TSeat_Table& table, TTable_Pictures& pictures,
                 bool fourColour);
