/*
 * Paints the pictures of the quick help and the notification button and saves them as PNG files.
 * Each slide starts from the same simplified drawing of the lobby, which is then darkened except
 * for the rectangles that the slide lights. Those rectangles are shared constants: the drawing
 * takes its layout from them and the slide cuts its holes by them. The small buttons and symbols
 * are painted on their own transparent canvases. Help_Pictures runs through them all and needs the
 * target folder to exist, since saving an image does not create one.
 */
#include "help_art.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The lobby's design size: the slide show shows the window at it.
constexpr int kWidth = 926;
constexpr int kHeight = 533;

const QColor kBack(0x23, 0x28, 0x2c);
const QColor kPanel(0x1e, 0x22, 0x26);
const QColor kLine(0x3a, 0x41, 0x48);
const QColor kAccent(0x48, 0x75, 0x1b);
const QColor kLit(0x7a, 0xbc, 0x37);

// A new QImage holds undefined pixels, so the fill has to come before any painting.
QImage Canvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The parts of the lobby each slide may light.
const QRect kTabs(214, 106, 420, 30);
// Moving one of these areas moves both the drawn part and its light, but the counts and pitches
// inside Lobby_Drawing are fixed numbers and have to be fitted to a new size by hand.
const QRect kFilters(8, 106, 198, 330);
const QRect kGrid(214, 142, 450, 294);
const QRect kLogin(672, 106, 246, 330);

// Expects a painter on a canvas of kWidth x kHeight and leaves its pen set to the line colour, so
// the caller sets its own pen afterwards.
void Lobby_Drawing(QPainter& p) {
    p.fillRect(0, 0, kWidth, kHeight, kBack);
    // Header: logo, banner, tool column.
    p.setPen(Qt::NoPen);
    p.setBrush(kPanel);
    p.drawRect(0, 0, kWidth, 100);
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(14, 20, 180, 60), 8, 8);
    QLinearGradient banner(0, 22, 0, 92);
    banner.setColorAt(0, QColor(0x2e, 0x5d, 0x1a));
    banner.setColorAt(1, QColor(0x16, 0x30, 0x0d));
    p.setBrush(banner);
    p.drawRoundedRect(QRectF(214, 22, 600, 70), 6, 6);
    for (int k = 0; k < 2; ++k) {
        p.setBrush(QColor(0x45, 0x4d, 0x55));
        p.drawRoundedRect(QRectF(830 + k * 46, 26, 40, 56), 5, 5);
    }
    // Tabs.
    for (int k = 0; k < 3; ++k) {
        // The first tab is drawn as the chosen one. Three tabs at a pitch of 140 take up the 420
        // of kTabs, with a gap of 8 after each.
        p.setBrush(k == 0 ? kAccent : QColor(0x33, 0x3a, 0x40));
        p.drawRoundedRect(QRectF(kTabs.left() + k * 140, kTabs.top() + 4, 132, 26), 4, 4);
    }
    // Filters: three boxes of ticked rows.
    for (int b = 0; b < 3; ++b) {
        const int top = kFilters.top() + b * 110;
        p.setBrush(kPanel);
        p.drawRoundedRect(QRectF(kFilters.left(), top, kFilters.width(), 100), 4, 4);
        for (int r = 0; r < 4; ++r) {
            p.setBrush(QColor(0x8f, 0xd0, 0x4e));
            p.drawRect(QRectF(kFilters.left() + 12, top + 14 + r * 21, 10, 10));
            p.setBrush(QColor(0x6b, 0x73, 0x7b));
            // The bars shorten from 110 to 74 over the four rows, so they read as labels of
            // unequal length.
            p.drawRect(QRectF(kFilters.left() + 30, top + 16 + r * 21, 110 - r * 12, 6));
        }
    }
    // Grid: header and rows.
    p.setBrush(kPanel);
    p.drawRect(kGrid);
    p.setBrush(QColor(0x2f, 0x36, 0x3c));
    p.drawRect(QRect(kGrid.left(), kGrid.top(), kGrid.width(), 22));
    for (int r = 0; r < 11; ++r) {
        const int y = kGrid.top() + 26 + r * 24;
        if (r == 2) {
            p.setBrush(QColor(0x35, 0x5e, 0x1c));
            p.drawRect(QRect(kGrid.left() + 2, y - 3, kGrid.width() - 4, 22));
        }
        p.setBrush(QColor(0x6b, 0x73, 0x7b));
        // The remainder of r + c by 3 gives bar widths of 60, 48 and 36, and the pattern shifts by
        // one column from row to row.
        for (int c = 0; c < 5; ++c)
            p.drawRect(QRectF(kGrid.left() + 10 + c * 88, y + 5, 60 - (r + c) % 3 * 12, 6));
    }
    // Account and login column.
    p.setBrush(kPanel);
    p.drawRoundedRect(QRectF(kLogin), 4, 4);
    p.setBrush(QColor(0x90, 0xa4, 0xae));
    p.drawEllipse(QRectF(kLogin.left() + 18, kLogin.top() + 16, 56, 56));
    p.setBrush(QColor(0x6b, 0x73, 0x7b));
    for (int r = 0; r < 3; ++r)
        p.drawRect(QRectF(kLogin.left() + 88, kLogin.top() + 24 + r * 16, 120 - r * 20, 7));
    p.setBrush(kAccent);
    // QRect::bottom() is the last row inside, 106 + 330 - 1 = 435, so the button starts at 365.
    p.drawRoundedRect(QRectF(kLogin.left() + 32, kLogin.bottom() - 70, 183, 37), 6, 6);
    // Status bar.
    p.setBrush(kPanel);
    p.drawRect(0, kHeight - 24, kWidth, 24);
    p.setPen(QPen(kLine, 1));
    p.drawLine(0, 100, kWidth, 100);
}

// The slide: the lobby dimmed, the lit parts clear with a green ring.
QImage Slide(const QList<QRect>& lit) {
    QImage image = Canvas(kWidth, kHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Lobby_Drawing(p);
    QPainterPath dim;
    dim.addRect(0, 0, kWidth, kHeight);
    // Subtracting the holes one after another keeps their overlaps clear: the filters' hole ends
    // at x 212 and the grid's begins at 208. With an empty list the whole drawing stays dim.
    for (const QRect& r : lit) {
        QPainterPath hole;
        hole.addRoundedRect(QRectF(r).adjusted(-6, -6, 6, 6), 8, 8);
        dim = dim.subtracted(hole);
    }
    p.fillPath(dim, QColor(0, 0, 0, 150));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kLit, 3));
    // The ring follows the outline of the hole, with half of its 3 pixels on either side.
    for (const QRect& r : lit) p.drawRoundedRect(QRectF(r).adjusted(-6, -6, 6, 6), 8, 8);
    return image;
}

QImage Close_Button(bool hover) {
    QImage image = Canvas(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(hover ? QColor(0xd3, 0x2f, 0x2f) : QColor(0x5a, 0x62, 0x6a));
    p.drawEllipse(QRectF(0.5, 0.5, 19, 19));
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6.5, 6.5), QPointF(13.5, 13.5));
    p.drawLine(QPointF(13.5, 6.5), QPointF(6.5, 13.5));
    return image;
}

QImage Circle(QColor colour) {
    QImage image = Canvas(22, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    // The inset of 1 leaves room for the outline, which reaches half a pixel beyond the disc.
    p.drawEllipse(QRectF(1, 1, 20, 20));
    return image;
}

QImage Bell() {
    QImage image = Canvas(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bell;
    bell.moveTo(12, 3);
    bell.cubicTo(7, 3, 6, 7, 6, 11);
    bell.lineTo(6, 15);
    bell.lineTo(4, 18);
    bell.lineTo(20, 18);
    bell.lineTo(18, 15);
    bell.lineTo(18, 11);
    bell.cubicTo(18, 7, 17, 3, 12, 3);
    p.setPen(QPen(QColor(0xb0, 0x80, 0x10), 1));
    p.setBrush(QColor(0xf5, 0xc2, 0x42));
    p.drawPath(bell);
    p.drawEllipse(QRectF(9.5, 18, 5, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xe5, 0x8f));
    p.drawEllipse(QRectF(8, 6, 3, 5));
    return image;
}

}  // namespace

bool Help_Pictures(const QString& imagesFolder) {
    // The position in this list becomes the number in the file name, so the order matters. The
    // first slide lights nothing and the last one all four parts.
    const QList<QList<QRect>> slides = {{},      {kTabs},  {kFilters},
                                        {kGrid}, {kLogin}, {kTabs, kFilters, kGrid, kLogin}};
    bool ok = true;
    auto save = [&](const QImage& image, const QString& name) {
        // The save stands before && so that an earlier failure does not skip it; once ok is false
        // it stays false.
        ok = image.save(imagesFolder + u'/' + name, "PNG") && ok;
    };
    for (int k = 0; k < slides.size(); ++k)
        save(Slide(slides[k]), QStringLiteral("QuickHelp%1.png").arg(k));
    save(Close_Button(false), QStringLiteral("closeQuickHelp1.png"));
    save(Close_Button(true), QStringLiteral("closeQuickHelp2.png"));
    save(Circle(QColor(0xd3, 0x2f, 0x2f)), QStringLiteral("notifications-circle.png"));
    save(Circle(QColor(0x19, 0x76, 0xd2)), QStringLiteral("server-notifications-circle.png"));
    save(Bell(), QStringLiteral("notifications-bell.png"));
    return ok;
}
