#pragma once
#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QString>

// The card pictures as filled shapes in card units: a card is kUnitsWide x kUnitsHigh, twenty
// units to a pixel of the 45 x 64 card. The same shapes are written as metafiles and painted
// into the back's raster files.
constexpr int kUnitsWide = 900;
constexpr int kUnitsHigh = 1280;

struct Card_Shape {
    QPainterPath path;
    QColor colour;
};

// The colours the four-colour deck recolours; pips and indices use exactly these.
inline const QColor kBlackInk(23, 23, 23);
inline const QColor kRedInk(179, 38, 33);

// rank one of "23456789TJQKA", suit one of "cdhs".
QList<Card_Shape> Card_Face(QChar rank, QChar suit);
QList<Card_Shape> Card_Back();

// The unit shape of a suit in the box r.
QPainterPath Suit_Path(QChar suit, const QRectF& r);
