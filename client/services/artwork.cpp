/*
 * Paints the client's pictures with QPainter from plain shapes, gradients and text, so that they
 * scale with the size asked for. The drawing functions declared in the header start from a
 * transparent pixmap made by Canvas, paint on it through a painter of their own and return it;
 * chips, cards, spades and stars come from shared helpers. The two file functions only load:
 * Picture receives an already drawn pixmap as its fallback, so the caller joins the two halves.
 * Apart from three constant colours nothing is shared between calls, and their order is free.
 * Since QPixmap is used, the GUI application must exist first.
 */
#include "client/services/artwork.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include "platform/paths.h"

namespace artwork {

namespace {

// Fills the chip of the logo and one of the banner's, and outlines the avatar; a change here shows
// in all three.
const QColor kAccent(72, 117, 27);
const QColor kAccentLight(122, 188, 55);
const QColor kInk(214, 219, 224);

// Makes the empty surface for one picture. The ratio enlarges only the pixel store: 240 x 60 at
// 1.5 gives 360 x 90 pixels, while painters on it still work in 240 x 60 units. An empty size is
// raised to 1 x 1, because a painter cannot start on a null pixmap.
QPixmap Canvas(QSize size, qreal ratio = 1) {
    // Drawn in logical pixels at the screen's own resolution.
    QPixmap pm((QSizeF(size.expandedTo(QSize(1, 1))) * ratio).toSize());
    pm.setDevicePixelRatio(ratio);
    // A new pixmap's pixels are undefined until filled, and the shapes leave parts uncovered.
    pm.fill(Qt::transparent);
    return pm;
}

// Walks ten corners in steps of 36 degrees, even ones on the outer radius and odd ones on the
// inner. The start at -90 degrees puts the first point straight above the centre, as y grows
// downwards.
QPainterPath Star_Path(QPointF c, double outer, double inner) {
    QPainterPath p;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i ? p.lineTo(pt) : p.moveTo(pt);
    }
    p.closeSubpath();
    return p;
}

// Traces the outline from the tip down the right side, across the foot and up the left side. Each
// x fraction on the left is 1 minus its partner on the right (0.78 and 0.22, 0.62 and 0.38), so a
// change to one side needs the same change on the other. The control points at 1.05 and -0.05 lie
// outside r, but the curve itself stays inside.
QPainterPath Spade_Path(QRectF r) {
    QPainterPath p;
    const double w = r.width(), h = r.height(), x = r.left(), y = r.top();
    p.moveTo(x + w / 2, y);
    p.cubicTo(x + w * 0.9, y + h * 0.32, x + w * 1.05, y + h * 0.55, x + w * 0.78, y + h * 0.7);
    p.cubicTo(x + w * 0.62, y + h * 0.78, x + w * 0.54, y + h * 0.7, x + w * 0.52, y + h * 0.64);
    p.lineTo(x + w * 0.62, y + h);
    p.lineTo(x + w * 0.38, y + h);
    p.lineTo(x + w * 0.48, y + h * 0.64);
    p.cubicTo(x + w * 0.46, y + h * 0.7, x + w * 0.38, y + h * 0.78, x + w * 0.22, y + h * 0.7);
    p.cubicTo(x - w * 0.05, y + h * 0.55, x + w * 0.1, y + h * 0.32, x + w / 2, y);
    p.closeSubpath();
    return p;
}

// Builds the chip from back to front: a darker disc shifted down as its edge, the face, six white
// marks, the inner disc and a dashed ring. It leaves its last pen and brush set on the painter, so
// callers must set their own before drawing on.
void Chip(QPainter& p, QPointF c, double r, QColor color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color.darker(140));
    p.drawEllipse(c + QPointF(0, r * 0.12), r, r);
    p.setBrush(color);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::white);
    for (int i = 0; i < 6; ++i) {
        // Saving and restoring around each mark makes i * 60 an absolute angle; without it the
        // rotations would add up. The marks reach from r in to 0.7 r, clear of the inner disc at
        // 0.6 r.
        p.save();
        p.translate(c);
        p.rotate(i * 60);
        p.drawRoundedRect(QRectF(-r * 0.12, -r, r * 0.24, r * 0.3), 1, 1);
        p.restore();
    }
    p.setBrush(color.lighter(115));
    p.drawEllipse(c, r * 0.6, r * 0.6);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.48, r * 0.48);
}

// Moves the origin to the card's centre before turning, so the card tilts about its middle and
// everything after is placed relative to (0, 0). A positive angle in degrees turns clockwise. The
// save and restore pair keeps the transform, font, pen and brush from reaching the caller.
void Card(QPainter& p, QRectF r, double angle, const QString& rank, bool red) {
    p.save();
    p.translate(r.center());
    p.rotate(angle);
    const QRectF c(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    p.setPen(QPen(QColor(0, 0, 0, 80), 1));
    p.setBrush(QColor(250, 250, 246));
    p.drawRoundedRect(c, 4, 4);
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(int(r.height() * 0.28));
    f.setBold(true);
    p.setFont(f);
    p.setPen(red ? QColor(196, 38, 38) : QColor(30, 30, 30));
    p.drawText(c.adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, rank);
    QPainterPath s = Spade_Path(
        QRectF(-r.width() * 0.22, -r.height() * 0.05, r.width() * 0.44, r.height() * 0.42));
    p.setPen(Qt::NoPen);
    p.setBrush(red ? QColor(196, 38, 38) : QColor(30, 30, 30));
    p.drawPath(s);
    p.restore();
}

}  // namespace

QPixmap Picture(const QString& name, const QPixmap& drawn) {
    const QString path = platform::ResolvePath(QStringLiteral("images\\") + name);
    if (!path.isEmpty() && QFile::exists(path)) {
        QPixmap pm(path);
        // A file that exists but cannot be decoded also falls through to the drawn picture. A
        // loaded one is returned at its own size, not scaled to that of drawn.
        if (!pm.isNull()) return pm;
    }
    return drawn;
}

QPixmap Picture_At_Ratio(const QString& path, qreal ratio) {
    const qsizetype dot = path.lastIndexOf(u'.');
    if (ratio > 1 && dot > 0) {
        QPixmap twice(path.left(dot) + QStringLiteral("@2x") + path.mid(dot));
        if (!twice.isNull()) {
            // The mark is 2, the twin's own density, not the screen's ratio: a 200 x 100 file then
            // draws as 100 x 50.
            twice.setDevicePixelRatio(2);
            return twice;
        }
    }
    return QPixmap(path);
}

QPixmap Logo(QSize size, qreal ratio) {
    // A zero or negative ratio counts as 1.
    QPixmap pm = Canvas(size, ratio > 0 ? ratio : 1);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The height alone sets the scale, and the width only says how far the text boxes reach. At a
    // height of 60 the chip ends at 41.4 (25.2 + 16.2) and the title starts at 46.8.
    const double h = size.height();
    Chip(p, QPointF(h * 0.42, h * 0.5), h * 0.27, kAccent);
    QPainterPath spade = Spade_Path(QRectF(h * 0.31, h * 0.36, h * 0.22, h * 0.26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 28, 31));
    p.drawPath(spade);

    QFont title(QStringLiteral("Verdana"));
    title.setPixelSize(int(h * 0.25));
    title.setBold(true);
    title.setLetterSpacing(QFont::PercentageSpacing, 108);
    p.setFont(title);
    p.setPen(QColor(240, 242, 244));
    const QRectF text(h * 0.78, h * 0.24, size.width() - h * 0.78, h * 0.3);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZENTAK"));
    QFont sub(QStringLiteral("Verdana"));
    sub.setPixelSize(int(h * 0.1));
    sub.setLetterSpacing(QFont::PercentageSpacing, 160);
    p.setFont(sub);
    p.setPen(kAccentLight);
    p.drawText(QRectF(h * 0.8, h * 0.55, size.width() - h * 0.8, h * 0.16),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("POKER ROOM"));
    return pm;
}

QPixmap Banner(QSize size) {
    QPixmap pm = Canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The half-pixel inset puts the one-pixel border on pixel centres, which keeps its straight
    // edges sharp.
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor(22, 56, 30));
    g.setColorAt(0.55, QColor(34, 84, 40));
    g.setColorAt(1, QColor(18, 40, 24));
    QPainterPath frame;
    frame.addRoundedRect(r, 6, 6);
    p.fillPath(frame, g);
    QRadialGradient glow(QPointF(size.width() * 0.72, size.height() * 0.3), size.width() * 0.35);
    glow.setColorAt(0, QColor(140, 220, 90, 60));
    glow.setColorAt(1, QColor(140, 220, 90, 0));
    p.fillPath(frame, glow);

    const double h = size.height();
    // Cards and chips are placed from the right edge in multiples of the height, so they keep
    // their grouping at any width. Drawing order is stacking order: at 600 x 100 the first card's
    // box spans 370 to 420 and the second, from 405, covers part of it.
    Card(p, QRectF(size.width() - h * 2.3, h * 0.14, h * 0.5, h * 0.72), -14, QStringLiteral("A"),
         false);
    Card(p, QRectF(size.width() - h * 1.95, h * 0.12, h * 0.5, h * 0.72), 8, QStringLiteral("K"),
         true);
    Chip(p, QPointF(size.width() - h * 0.95, h * 0.62), h * 0.2, QColor(176, 40, 40));
    Chip(p, QPointF(size.width() - h * 0.62, h * 0.52), h * 0.2, QColor(30, 90, 170));
    Chip(p, QPointF(size.width() - h * 0.78, h * 0.3), h * 0.17, kAccent);

    QFont big(QStringLiteral("Verdana"));
    big.setPixelSize(int(h * 0.26));
    big.setBold(true);
    p.setFont(big);
    p.setPen(QColor(246, 248, 240));
    p.drawText(QRectF(h * 0.35, h * 0.1, size.width() * 0.6, h * 0.48),
               Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Hold'em \u00b7 Omaha \u00b7 Stud \u00b7 Draw"));
    QFont small(QStringLiteral("Verdana"));
    small.setPixelSize(int(h * 0.15));
    p.setFont(small);
    p.setPen(QColor(190, 222, 160));
    p.drawText(QRectF(h * 0.36, h * 0.56, size.width() * 0.6, h * 0.3),
               Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Ring games, Sit & Go and tournaments around the clock"));
    // The border comes last so that nothing painted before covers it.
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
    return pm;
}

QPixmap Tool_Icon(const QString& kind, QSize size) {
    QPixmap pm = Canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The icons are drawn on a 24 x 24 grid, scaled to the shorter side and centred on the longer.
    // For 40 x 32 the scale is 32 / 24 and the shift 4 to the right; pen widths scale too. A kind
    // that matches no branch returns a transparent picture.
    const double s = qMin(size.width(), size.height());
    p.translate((size.width() - s) / 2, (size.height() - s) / 2);
    p.scale(s / 24.0, s / 24.0);
    QPen pen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // A brush would fill open paths as if they were closed, so only the branches with solid dots
    // set one, after their lines are drawn.
    p.setBrush(Qt::NoBrush);
    if (kind == u"user") {
        p.drawEllipse(QPointF(12, 8.5), 4, 4);
        QPainterPath b;
        b.moveTo(4, 21);
        b.cubicTo(4, 15, 8, 13.5, 12, 13.5);
        b.cubicTo(16, 13.5, 20, 15, 20, 21);
        p.drawPath(b);
    } else if (kind == u"history") {
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
        for (double y : {8.0, 12.0, 16.0}) p.drawLine(QPointF(8.5, y), QPointF(15.5, y));
    } else if (kind == u"login") {
        p.drawLine(QPointF(3, 12), QPointF(14, 12));
        p.drawLine(QPointF(10, 8), QPointF(14, 12));
        p.drawLine(QPointF(10, 16), QPointF(14, 12));
        QPainterPath d;
        d.moveTo(11, 4);
        d.lineTo(19, 4);
        d.lineTo(19, 20);
        d.lineTo(11, 20);
        p.drawPath(d);
    } else if (kind == u"options") {
        QPainterPath gear;
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            gear.moveTo(12 + 7 * std::cos(a), 12 + 7 * std::sin(a));
            gear.lineTo(12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a));
        }
        // The eight teeth need a thicker pen; the usual one is put back for the two circles.
        p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(gear);
        p.setPen(pen);
        p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
        p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
    } else if (kind == u"support") {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        QPainterPath q;
        q.moveTo(9.2, 9.5);
        q.cubicTo(9.2, 6.5, 14.8, 6.5, 14.8, 9.5);
        q.cubicTo(14.8, 11.5, 12, 11.5, 12, 14);
        p.drawPath(q);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(12, 17.2), 0.7, 0.7);
    } else if (kind == u"store") {
        QPainterPath c;
        c.moveTo(2.5, 4);
        c.lineTo(5.5, 4);
        c.lineTo(8, 15);
        c.lineTo(18.5, 15);
        c.lineTo(20.5, 7.5);
        c.lineTo(6.5, 7.5);
        p.drawPath(c);
        p.drawEllipse(QPointF(9, 19), 1.4, 1.4);
        p.drawEllipse(QPointF(17, 19), 1.4, 1.4);
    } else if (kind == u"share") {
        const QPointF a(17.5, 5.5), b(6.5, 12), c(17.5, 18.5);
        p.drawLine(a, b);
        p.drawLine(b, c);
        p.setBrush(kInk);
        for (QPointF pt : {a, b, c}) p.drawEllipse(pt, 2.6, 2.6);
    }
    return pm;
}

QPixmap Avatar(QSize size) {
    QPixmap pm = Canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(86, 96, 106));
    g.setColorAt(1, QColor(52, 58, 66));
    QPainterPath frame;
    frame.addRoundedRect(r, 8, 8);
    p.fillPath(frame, g);
    // The shoulders' ellipse reaches below the picture, so the clip cuts it to the rounded frame.
    // In a square avatar the head's lowest point and the shoulders' top meet at 0.6 of the height.
    p.setClipPath(frame);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(176, 184, 192));
    const double w = r.width(), h = r.height();
    p.drawEllipse(QPointF(w / 2, h * 0.4), w * 0.2, w * 0.2);
    p.drawEllipse(QPointF(w / 2, h * 1.02), w * 0.4, h * 0.42);
    // The border is centred on the frame's edge, so a clip still in force would cut away its outer
    // part.
    p.setClipping(false);
    p.setPen(QPen(kAccent, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
    return pm;
}

QPixmap Rank_Badge(QSize size) {
    QPixmap pm = Canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    // Runs clockwise from the top point; closing the path draws the last edge from the upper left
    // corner. The margins of 1 and 2 pixels leave room for the outline.
    QPainterPath shield;
    shield.moveTo(w / 2, 1);
    shield.lineTo(w - 2, h * 0.2);
    shield.cubicTo(w - 2, h * 0.65, w * 0.7, h * 0.85, w / 2, h - 1);
    shield.cubicTo(w * 0.3, h * 0.85, 2, h * 0.65, 2, h * 0.2);
    shield.closeSubpath();
    p.setPen(QPen(QColor(30, 34, 38), 1));
    p.setBrush(QColor(120, 128, 136));
    p.drawPath(shield);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 230, 234));
    p.drawPath(Star_Path(QPointF(w / 2, h * 0.46), w * 0.24, w * 0.1));
    return pm;
}

QPixmap Stars(int filled, QSize size) {
    QPixmap pm = Canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double step = size.width() / 5.0;
    // The radius is 45% of the smaller of cell width and height, which leaves a gap between
    // neighbours. At 100 x 20 the cells are 20 wide, the radius is 9 and the centres lie at 10,
    // 30, 50, 70 and 90.
    const double r = qMin(step, double(size.height())) * 0.45;
    for (int i = 0; i < 5; ++i) {
        const QPainterPath s =
            Star_Path(QPointF(step * (i + 0.5), size.height() / 2.0), r, r * 0.45);
        // No clamping is needed: zero or less leaves all five grey, and 5 or more makes all of
        // them gold.
        if (i < filled) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(232, 184, 52));
        } else {
            p.setPen(QPen(QColor(120, 128, 136), 1));
            p.setBrush(QColor(58, 64, 71));
        }
        p.drawPath(s);
    }
    return pm;
}

QPixmap No_Tournament_Picture(QSize size) {
    QPixmap pm = Canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(40, 64, 30));
    g.setColorAt(1, QColor(26, 34, 30));
    // The pixmap's rect counts device pixels, which equal logical ones here because Canvas is
    // called without a ratio.
    p.fillRect(pm.rect(), g);
    const double h = size.height();
    const QPointF c(size.width() / 2.0, h / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(222, 176, 60));
    // The cup is laid out around the centre in fractions of the height, each left point mirroring
    // a right one. The last curve ends on the starting point, so the outline closes by itself.
    QPainterPath cup;
    cup.moveTo(c.x() - h * 0.22, c.y() - h * 0.32);
    cup.lineTo(c.x() + h * 0.22, c.y() - h * 0.32);
    cup.cubicTo(c.x() + h * 0.22, c.y() + h * 0.05, c.x() + h * 0.08, c.y() + h * 0.1,
                c.x() + h * 0.05, c.y() + h * 0.12);
    cup.lineTo(c.x() + h * 0.05, c.y() + h * 0.22);
    cup.lineTo(c.x() + h * 0.15, c.y() + h * 0.3);
    cup.lineTo(c.x() - h * 0.15, c.y() + h * 0.3);
    cup.lineTo(c.x() - h * 0.05, c.y() + h * 0.22);
    cup.lineTo(c.x() - h * 0.05, c.y() + h * 0.12);
    cup.cubicTo(c.x() - h * 0.08, c.y() + h * 0.1, c.x() - h * 0.22, c.y() + h * 0.05,
                c.x() - h * 0.22, c.y() - h * 0.32);
    p.drawPath(cup);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(222, 176, 60), h * 0.05));
    // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. From 90
    // over 180 degrees gives the left half of the ellipse, and from 270 the right half, so both
    // handles bulge outwards.
    p.drawArc(QRectF(c.x() - h * 0.34, c.y() - h * 0.3, h * 0.2, h * 0.24), 90 * 16, 180 * 16);
    p.drawArc(QRectF(c.x() + h * 0.14, c.y() - h * 0.3, h * 0.2, h * 0.24), 270 * 16, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 244, 200));
    p.drawPath(Star_Path(QPointF(c.x(), c.y() - h * 0.12), h * 0.09, h * 0.04));
    return pm;
}

}  // namespace artwork
