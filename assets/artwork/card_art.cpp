/*
 * Builds the pictures of playing cards as lists of filled outlines, each with one colour, in units
 * of a twentieth of a card pixel. Card_Face lays down edge and paper, then the index, and then the
 * court figure, one large suit or a pattern of pips; Card_Back stacks a lattice, ovals and a spade
 * in the same way. The lists are painted from first to last, so a later shape covers an earlier
 * one and the order of the append calls is part of the picture. The path helpers hold no state and
 * return new paths.
 */
#include "card_art.h"

#include <QFont>
#include <QPainterPathStroker>
#include <QTransform>

namespace {

// Card pixels of the 45 x 64 card to units.
constexpr qreal kU = 20.0;

// Converts a rectangle measured in card pixels to units: Px(15.5, 3.5, 26.5, 57) starts at (310,
// 70) and is 530 wide and 1140 high.
QRectF Px(qreal x, qreal y, qreal w, qreal h) {
    return QRectF(x * kU, y * kU, w * kU, h * kU);
}

const QColor kPaper(0xfb, 0xfb, 0xf7);
const QColor kEdge(0x8c, 0x8c, 0x8c);
const QColor kGold(0xe0, 0xa8, 0x22);
const QColor kNavy(0x24, 0x41, 0x8f);
const QColor kSkin(0xf2, 0xc8, 0x9b);
const QColor kHair(0x6d, 0x41, 0x1e);
const QColor kCourtGround(0xf7, 0xee, 0xd6);

bool Is_Red(QChar suit) {
    return suit == u'h' || suit == u'd';
}
QColor Ink(QChar suit) {
    return Is_Red(suit) ? kRedInk : kBlackInk;
}

// A text as an outline scaled into box: its height fills the box, its width at most the box's.
QPainterPath Glyphs(const QString& text, const QRectF& box, bool condensed) {
    // The text is outlined at a large size first, so its final size comes from the scaling alone.
    // The outline's width and height serve as divisors, which means the text needs at least one
    // visible glyph.
    QFont font(condensed ? QStringLiteral("DejaVu Sans Condensed") : QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(200);
    QPainterPath g;
    g.addText(0, 0, font, text);
    const QRectF b = g.boundingRect();
    const qreal sy = box.height() / b.height();
    // Only the width is ever squeezed. In a box of 252 x 260 an outline of 100 x 150 keeps sx = sy
    // = 1.73, while one of 250 x 150 gets sx = 1.01.
    const qreal sx = std::min(sy, box.width() / b.width());
    QTransform t;
    // The scaling acts on the points before this shift, which is why the offsets subtract the
    // scaled bounds.
    t.translate(box.center().x() - b.center().x() * sx, box.top() - b.top() * sy);
    t.scale(sx, sy);
    return t.map(g);
}

QPainterPath Stroke(const QPainterPath& path, qreal width) {
    QPainterPathStroker s;
    s.setWidth(width);
    s.setJoinStyle(Qt::RoundJoin);
    s.setCapStyle(Qt::RoundCap);
    return s.createStroke(path);
}

QPainterPath Rounded(const QRectF& r, qreal radius) {
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

QPainterPath Ellipse(QPointF c, qreal rx, qreal ry) {
    QPainterPath p;
    p.addEllipse(c, rx, ry);
    return p;
}

QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    p.closeSubpath();
    return p;
}

// Turns a path upside down about centre: (x, y) becomes (2 * centre.x - x, 2 * centre.y - y), so
// with the centre (450, 640) the point (450, 100) lands on (450, 1180). The calls read backwards:
// the last translate acts on the points first.
QPainterPath Rotated_Half_Turn(const QPainterPath& p, QPointF centre) {
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(180);
    t.translate(-centre.x(), -centre.y());
    return t.map(p);
}

// One closed outline from the tip down the right side, across the foot of the stem and up the
// left. The left half mirrors the factors of the right, so a change on one side needs its twin on
// the other.
QPainterPath Spade(const QRectF& r) {
    const qreal cx = r.center().x(), w = r.width(), h = r.height(), top = r.top();
    QPainterPath leaf;
    leaf.moveTo(cx, top);
    leaf.cubicTo(cx + w * 0.15, top + h * 0.2, cx + w * 0.5, top + h * 0.3, cx + w * 0.5,
                 top + h * 0.55);
    leaf.cubicTo(cx + w * 0.5, top + h * 0.75, cx + w * 0.2, top + h * 0.82, cx + w * 0.04,
                 top + h * 0.66);
    leaf.quadTo(cx + w * 0.08, top + h * 0.9, cx + w * 0.22, top + h);
    leaf.lineTo(cx - w * 0.22, top + h);
    leaf.quadTo(cx - w * 0.08, top + h * 0.9, cx - w * 0.04, top + h * 0.66);
    leaf.cubicTo(cx - w * 0.2, top + h * 0.82, cx - w * 0.5, top + h * 0.75, cx - w * 0.5,
                 top + h * 0.55);
    leaf.cubicTo(cx - w * 0.5, top + h * 0.3, cx - w * 0.15, top + h * 0.2, cx, top);
    leaf.closeSubpath();
    return leaf;
}

// Runs from the bottom tip up the left side, through the dent at 22% of the height, and down the
// right side with mirrored factors.
QPainterPath Heart(const QRectF& r) {
    const qreal cx = r.center().x(), w = r.width(), h = r.height(), x = r.left(), y = r.top();
    QPainterPath p;
    p.moveTo(cx, y + h);
    p.cubicTo(cx - w * 0.1, y + h * 0.82, x, y + h * 0.6, x, y + h * 0.3);
    p.cubicTo(x, y + h * 0.08, x + w * 0.14, y, x + w * 0.27, y);
    p.cubicTo(x + w * 0.4, y, cx - w * 0.03, y + h * 0.08, cx, y + h * 0.22);
    p.cubicTo(cx + w * 0.03, y + h * 0.08, x + w * 0.6, y, x + w * 0.73, y);
    p.cubicTo(x + w * 0.86, y, x + w, y + h * 0.08, x + w, y + h * 0.3);
    p.cubicTo(x + w, y + h * 0.6, cx + w * 0.1, y + h * 0.82, cx, y + h);
    p.closeSubpath();
    return p;
}

QPainterPath Diamond(const QRectF& r) {
    const QPointF c = r.center();
    // A straight side would have its midpoint at 0.5 of the half width and height. Control points
    // at 0.38 lie nearer the centre, so the four sides bow inward.
    const qreal hw = r.width() / 2, hh = r.height() / 2, k = 0.38;
    QPainterPath p;
    p.moveTo(c.x(), r.top());
    p.quadTo(c.x() + hw * k, c.y() - hh * k, r.right(), c.y());
    p.quadTo(c.x() + hw * k, c.y() + hh * k, c.x(), r.bottom());
    p.quadTo(c.x() - hw * k, c.y() + hh * k, r.left(), c.y());
    p.quadTo(c.x() - hw * k, c.y() - hh * k, c.x(), r.top());
    p.closeSubpath();
    return p;
}

QPainterPath Club(const QRectF& r) {
    const qreal cx = r.center().x(), w = r.width(), h = r.height(), x = r.left(), y = r.top();
    const qreal rad = w * 0.235;
    QPainterPath p;
    p.addEllipse(QPointF(cx, y + rad), rad, rad);
    p.addEllipse(QPointF(x + rad, y + h * 0.56), rad, rad);
    p.addEllipse(QPointF(x + w - rad, y + h * 0.56), rad, rad);
    p.addEllipse(QPointF(cx, y + h * 0.5), rad * 0.6, rad * 0.6);
    QPainterPath stem;
    stem.moveTo(cx - w * 0.05, y + h * 0.5);
    stem.lineTo(cx + w * 0.05, y + h * 0.5);
    stem.quadTo(cx + w * 0.07, y + h * 0.88, cx + w * 0.22, y + h);
    stem.lineTo(cx - w * 0.22, y + h);
    stem.quadTo(cx - w * 0.07, y + h * 0.88, cx - w * 0.05, y + h * 0.5);
    stem.closeSubpath();
    // The discs overlap. Under the default odd-even rule their common areas would count as holes,
    // so the winding rule has to be set before united().
    p.setFillRule(Qt::WindingFill);
    stem.setFillRule(Qt::WindingFill);
    return p.united(stem);
}

// Pip spots of the number cards: (column 0..1, row 0..1) in the pip area.
QList<QPointF> Pip_Spots(int n) {
    // Nine and ten have their paired rows at 0, 1/3, 2/3 and 1; the ten's single pips sit at 1/6
    // and 5/6, halfway between the first two and the last two rows. A number outside 2 to 10 gives
    // an empty list.
    const qreal t = 1.0 / 3, s = 1.0 / 6;
    switch (n) {
        case 2:
            return {{0.5, 0}, {0.5, 1}};
        case 3:
            return {{0.5, 0}, {0.5, 0.5}, {0.5, 1}};
        case 4:
            return {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        case 5:
            return {{0, 0}, {1, 0}, {0.5, 0.5}, {0, 1}, {1, 1}};
        case 6:
            return {{0, 0}, {1, 0}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}};
        case 7:
            return {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}};
        case 8:
            return {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0.5, 0.75}, {0, 1}, {1, 1}};
        case 9:
            return {{0, 0},     {1, 0},     {0, t}, {1, t}, {0.5, 0.5},
                    {0, 2 * t}, {1, 2 * t}, {0, 1}, {1, 1}};
        case 10:
            return {{0, 0},     {1, 0},     {0.5, s},     {0, t}, {1, t},
                    {0, 2 * t}, {1, 2 * t}, {0.5, 1 - s}, {0, 1}, {1, 1}};
    }
    return {};
}

// The face right of the index column.
const QRectF kArea = Px(15.5, 3.5, 26.5, 57);

// A court card: the figure in the upper half of a frame, turned round in the lower half.
void Court(QList<Card_Shape>& all, QChar rank, QChar suit) {
    const QColor ink = Ink(suit);
    const QColor robe = Is_Red(suit) ? kRedInk : kNavy;
    const QColor lining = Is_Red(suit) ? kNavy : kRedInk;
    const QRectF f = kArea;
    all.append({Rounded(f, 2 * kU), ink});
    const QRectF inner = f.adjusted(0.8 * kU, 0.8 * kU, -0.8 * kU, -0.8 * kU);
    all.append({Rounded(inner, 1.4 * kU), kCourtGround});
    // The figure is drawn for a frame 33 wide and 37 high, then scaled into the half.
    constexpr qreal kScale = 0.77;
    // Figure coordinates start at the middle of the inner frame's top edge, with y running down.
    // P(0, 15) lies 15 * 0.77 = 11.55 card pixels, or 231 units, below that edge.
    const qreal cx = f.center().x(), top = inner.top();
    auto P = [&](qreal dx, qreal dy) {
        return QPointF(cx + dx * kScale * kU, top + dy * kScale * kU);
    };
    auto E = [&](QPointF c, qreal rx, qreal ry) {
        return Ellipse(c, rx * kScale * kU, ry * kScale * kU);
    };
    // The inner frame is 55.4 card pixels high, so a half has 27.7, while the figure's 37 rows
    // scale to 28.49. The clip cuts the excess off at the middle; without it the figure would run
    // into its turned copy.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(inner.left(), inner.top(), inner.width(), inner.height() / 2),
                        1.4 * kU, 1.4 * kU);
    QList<Card_Shape> out;

    // Shoulders and robe, with a gold trim down the middle.
    QPainterPath body;
    body.moveTo(P(-14.5, 37));
    body.cubicTo(P(-14.5, 30), P(-11.5, 26.5), P(-5.5, 25.5));
    body.lineTo(P(5.5, 25.5));
    body.cubicTo(P(11.5, 26.5), P(14.5, 30), P(14.5, 37));
    body.closeSubpath();
    // The order in out is the stacking order: robe, lining and trim first, then hair, neck and
    // face, and the headgear over them.
    out.append({body, robe});
    out.append({Polygon({P(-5.5, 25.5), P(5.5, 25.5), P(0, 32.5)}), lining});
    out.append({Polygon({P(-1.7, 29), P(1.7, 29), P(1.7, 37), P(-1.7, 37)}), kGold});
    out.append({Polygon({P(-12, 30.5), P(-9.4, 28.6), P(-9.4, 37), P(-12, 37)}), kGold});
    out.append({Polygon({P(12, 30.5), P(9.4, 28.6), P(9.4, 37), P(12, 37)}), kGold});

    if (rank == u'Q') {  // long hair behind the face
        QPainterPath hair = E(P(0, 14.5), 8.8, 10.2);
        hair = hair.united(Polygon({P(-8.6, 14.5), P(8.6, 14.5), P(9.8, 28), P(-9.8, 28)}));
        out.append({hair, kHair});
    }
    out.append({Polygon({P(-2.6, 19), P(2.6, 19), P(2.6, 26.5), P(-2.6, 26.5)}), kSkin});  // neck
    out.append({E(P(0, 15), 6.8, 7.8), kSkin});
    // Eyes and mouth, enough to read as a face.
    out.append({E(P(-2.5, 13.8), 1.0, 1.1), kBlackInk});
    out.append({E(P(2.5, 13.8), 1.0, 1.1), kBlackInk});
    // Positions pass through kScale but this width does not: the mouth is 0.8 card pixels thick.
    out.append({Stroke(
                    [&] {
                        QPainterPath m;
                        m.moveTo(P(-2, 18.4));
                        m.quadTo(P(0, 19.6), P(2, 18.4));
                        return m;
                    }(),
                    0.8 * kU),
                kRedInk});

    if (rank == u'K') {
        QPainterPath beard;
        beard.moveTo(P(-6.8, 15.5));
        beard.cubicTo(P(-6.6, 23), P(-2.5, 25.5), P(0, 25.5));
        beard.cubicTo(P(2.5, 25.5), P(6.6, 23), P(6.8, 15.5));
        beard.cubicTo(P(4.5, 20.5), P(-4.5, 20.5), P(-6.8, 15.5));
        beard.closeSubpath();
        out.append({beard, kHair});
        out.append({Polygon({P(-7.2, 9.5), P(-8, 1.6), P(-3.8, 5.4), P(0, 0.6), P(3.8, 5.4),
                             P(8, 1.6), P(7.2, 9.5)}),
                    kGold});
        out.append({E(P(0, 7.4), 1.3, 1.3), kRedInk});
    } else if (rank == u'Q') {
        QPainterPath tiara;
        tiara.moveTo(P(-7, 10));
        tiara.cubicTo(P(-6.6, 4.5), P(-3, 2.6), P(0, 2.6));
        tiara.cubicTo(P(3, 2.6), P(6.6, 4.5), P(7, 10));
        tiara.cubicTo(P(3.6, 8.2), P(-3.6, 8.2), P(-7, 10));
        tiara.closeSubpath();
        out.append({tiara, kGold});
        out.append({E(P(0, 2.6), 1.5, 1.5), kGold});
        out.append({E(P(0, 5.6), 1.1, 1.1), kNavy});
    } else {  // jack: a flat cap with a feather
        QPainterPath cap;
        cap.moveTo(P(-8.5, 10.5));
        cap.cubicTo(P(-8, 4), P(-3.5, 2.6), P(0.5, 2.6));
        cap.cubicTo(P(5, 2.6), P(8.5, 4.5), P(9, 10.5));
        cap.closeSubpath();
        out.append({cap, lining});
        out.append({Polygon({P(-8.5, 9), P(9, 9), P(9, 11), P(-8.5, 11)}), kGold});
        QPainterPath feather;
        feather.moveTo(P(3.5, 4.5));
        feather.cubicTo(P(6.5, -0.5), P(10.5, 0.2), P(13, 1.5));
        feather.cubicTo(P(10, 2.2), P(7.5, 3.8), P(5.5, 6.5));
        feather.closeSubpath();
        out.append({feather, kGold});
    }
    // The suit beside the figure, on both sides.
    out.append(
        {Suit_Path(suit, QRectF(P(-15, 1.5), QSizeF(6.5 * kU * kScale, 7 * kU * kScale))), ink});
    // One suit symbol at the upper left is enough, because the half turn about the middle puts
    // another at the lower right. Each shape is clipped before it is turned, so the copy is cut at
    // the same line.
    const QPointF middle = inner.center();
    for (const Card_Shape& s : out) all.append({s.path.intersected(clip), s.colour});
    for (const Card_Shape& s : out)
        all.append({Rotated_Half_Turn(s.path.intersected(clip), middle), s.colour});
    // A band 0.7 card pixels high goes on last and covers the seam between the halves.
    all.append({Polygon({QPointF(inner.left(), middle.y() - 0.35 * kU),
                         QPointF(inner.right(), middle.y() - 0.35 * kU),
                         QPointF(inner.right(), middle.y() + 0.35 * kU),
                         QPointF(inner.left(), middle.y() + 0.35 * kU)}),
                ink});
}

}  // namespace

// Characters other than h, d and c give the spade, so an unknown suit still yields a shape.
QPainterPath Suit_Path(QChar suit, const QRectF& r) {
    switch (suit.unicode()) {
        case u'h':
            return Heart(r);
        case u'd':
            return Diamond(r);
        case u'c':
            return Club(r);
        default:
            return Spade(r);
    }
}

QList<Card_Shape> Card_Face(QChar rank, QChar suit) {
    QList<Card_Shape> out;
    const QColor ink = Ink(suit);
    out.append({Rounded(Px(0, 0, 45, 64), 3.6 * kU), kEdge});
    out.append({Rounded(Px(0.7, 0.7, 43.6, 62.6), 3 * kU), kPaper});

    // The index: rank over suit in the left column, the strip that stays visible when the
    // cards are fanned and inside the upper half that a seat shows.
    const bool ten = rank == u'T';
    const QString text = ten ? QStringLiteral("10") : QString(rank);
    out.append({Glyphs(text, Px(1.6, 2.4, 12.6, 13), ten), ink});
    out.append({Suit_Path(suit, Px(2.6, 17.2, 10.6, 11)), ink});

    if (rank == u'K' || rank == u'Q' || rank == u'J') {
        Court(out, rank, suit);
        return out;
    }
    if (rank == u'A') {
        out.append({Suit_Path(suit, Px(16, 18, 25.5, 28)), ink});
        return out;
    }
    // digitValue() is -1 for a character that is no digit; Pip_Spots then returns no spots and the
    // card keeps only its index.
    const int n = ten ? 10 : rank.digitValue();
    const qreal pip = n <= 3 ? 11 : n <= 8 ? 10 : 9;
    const QRectF area = kArea;
    for (const QPointF& s : Pip_Spots(n)) {
        // Spots 0 and 1 put a pip's centre half a pip width inside the area. For a ten, a pip is
        // 180 units wide, so the columns lie at 310 + 90 = 400 and 400 + 350 = 750, and the spot
        // row 1/6 at 160 + 960 / 6 = 320.
        const qreal x = area.left() + pip * kU / 2 + s.x() * (area.width() - pip * kU);
        const qreal y = area.top() + pip * kU / 2 + s.y() * (area.height() - pip * kU);
        const QRectF box(x - pip * kU / 2, y - pip * kU * 0.55, pip * kU, pip * kU * 1.1);
        QPainterPath p = Suit_Path(suit, box);
        // Pips below the middle stand on their heads, while a row of exactly 0.5 stays upright.
        if (s.y() > 0.5) p = Rotated_Half_Turn(p, QPointF(x, y));
        out.append({p, ink});
    }
    return out;
}

QList<Card_Shape> Card_Back() {
    const QColor ground(0x9c, 0x1c, 0x24), lattice(0xbf, 0x3a, 0x40), light(0xf4, 0xf1, 0xea);
    QList<Card_Shape> out;
    out.append({Rounded(Px(0, 0, 45, 64), 3.6 * kU), kEdge});
    out.append({Rounded(Px(0.7, 0.7, 43.6, 62.6), 3 * kU), light});
    const QRectF field = Px(3, 3, 39, 58);
    const QPainterPath fieldPath = Rounded(field, 1.6 * kU);
    out.append({fieldPath, ground});
    QPainterPath lines;
    // Both families of diagonals run at 45 degrees over the card's 64 rows. The start at -64 is
    // needed for the lower left corner, which the line from (-64, 0) to (0, 64) reaches. The
    // intersection below cuts off what lies outside the field.
    for (qreal d = -64; d <= 45 + 64; d += 5.5) {
        lines.moveTo(d * kU, 0);
        lines.lineTo((d + 64) * kU, 64 * kU);
        lines.moveTo((d + 64) * kU, 0);
        lines.lineTo(d * kU, 64 * kU);
    }
    QPainterPathStroker s;
    s.setWidth(0.9 * kU);
    out.append({s.createStroke(lines).intersected(fieldPath), lattice});
    const QPointF c = field.center();
    out.append({Ellipse(c, 11 * kU, 14 * kU), light});
    out.append({Ellipse(c, 9.8 * kU, 12.8 * kU), ground});
    out.append({Spade(QRectF(c.x() - 6.5 * kU, c.y() - 7.5 * kU, 13 * kU, 15 * kU)), light});
    return out;
}
