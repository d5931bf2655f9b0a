// Paints the client's own pictures at build time: artwork <program folder>.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <algorithm>
#include <cstdio>

#include "card_art.h"
#include "emf_writer.h"
#include "gif_writer.h"
#include "help_art.h"
#include "reconnect_art.h"
#include "sounds.h"

namespace {

// The program folder, set once in main before the first picture, because the file paths are built
// from it.
QString Out;
// Raised by a failed write and not cleared again; main turns it into the exit code after the
// remaining pictures have been tried.
bool Failed = false;

// The fill is needed because a new QImage has undefined pixels. Pictures that must end up opaque
// pass a colour for the ground.
QImage Canvas(int w, int h, QColor fill = Qt::transparent) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// Chooses the encoder by the name: .gif goes to Write_Gif, where format plays no part, and the
// rest to Qt, which goes by the file suffix when format is null. A failure is reported and
// remembered, and painting goes on with the next picture.
void Save(const QImage& image, const QString& name, const char* format = nullptr) {
    const QString path = Out + QStringLiteral("/images/") + name;
    const bool ok =
        name.endsWith(QStringLiteral(".gif")) ? Write_Gif(image, path) : image.save(path, format);
    if (!ok) {
        std::fprintf(stderr, "artwork: cannot write %s\n", qPrintable(path));
        Failed = true;
    }
}

// begin() resets the painter, so a scale or brush from an earlier picture does not carry over.
// With no pen, shapes are only filled; a function that wants outlines sets a pen afterwards. The
// image has to stay alive until p.end().
void Begin(QPainter& p, QImage& image) {
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
}

void Icon() {
    QImage image = Canvas(32, 32);
    QPainter p;
    Begin(p, image);
    p.setBrush(QColor(0x1b, 0x5e, 0x20));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setBrush(Qt::white);
    p.drawPath(Suit_Path(u's', QRectF(7, 5, 18, 22)));
    p.end();
    Save(image, QStringLiteral("favicon.ico"), "ICO");
}

// The like entry, and the same entry lit under the pointer.
void Like(const QString& name, QColor back) {
    // The white ground shows at the four rounded corners, because the final picture has no
    // transparency.
    QImage image = Canvas(50, 24, Qt::white);
    QPainter p;
    Begin(p, image);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(0.5, 0.5, 49, 23), 4, 4);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12, 10, 4, 9));                // cuff
    p.drawRoundedRect(QRectF(17, 10, 11, 9), 2, 2);  // fist
    QPainterPath thumb;
    // The thumb is laid round the origin, so the rotation tilts it by 15 degrees in place before
    // the shift to (20, 8). The transform is reset afterwards, or the lines on the right would
    // tilt too.
    thumb.addRoundedRect(QRectF(-2, -6, 4, 9), 2, 2);
    p.translate(20, 8);
    p.rotate(15);
    p.drawPath(thumb);
    p.resetTransform();
    p.setBrush(QColor(0xd0, 0xd8, 0xe8));
    for (int k = 0; k < 3; ++k) p.drawRect(QRectF(32, 7 + k * 4, 12, 2));
    // The picture is drawn larger and then smoothed down from 50 x 24 to 42 x 20. The factors 0.84
    // and 0.833 are close enough for the aspect ratio to be ignored.
    p.end();
    // The like panel is 20 pixels high.
    Save(image.scaled(42, 20, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
             .convertToFormat(QImage::Format_RGB32),
         name, "BMP");
}

// The login dialog's social sign-up entry: the network's badge and its name.
void Social_Login() {
    QImage image = Canvas(220, 36);
    QPainter p;
    Begin(p, image);
    p.setBrush(QColor(0x3b, 0x59, 0x98));
    p.drawRoundedRect(QRectF(0.5, 0.5, 219, 35), 5, 5);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(8, 6, 24, 24), 4, 4);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(22);
    p.setFont(f);
    p.setPen(QColor(0x3b, 0x59, 0x98));
    p.drawText(QRectF(8, 7, 24, 24), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("f"));
    // The painter holds its own copy of the font, so a change to f takes effect only with another
    // setFont().
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(42, 0, 170, 36), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Facebook"));
    p.end();
    Save(image, QStringLiteral("fb_login.png"), "PNG");
}

// The header of a tournament that has no picture of its own: a trophy on the felt.
void No_Tournament_Picture() {
    QImage image = Canvas(300, 100);
    QPainter p;
    Begin(p, image);
    QLinearGradient g(0, 0, 0, 100);
    g.setColorAt(0, QColor(0x2e, 0x7d, 0x32));
    g.setColorAt(1, QColor(0x1b, 0x5e, 0x20));
    p.setBrush(g);
    p.drawRect(image.rect());
    p.setBrush(QColor(0xff, 0xc1, 0x07));
    QPainterPath cup;
    cup.moveTo(128, 22);
    cup.lineTo(172, 22);
    cup.cubicTo(172, 52, 160, 62, 150, 62);
    cup.cubicTo(140, 62, 128, 52, 128, 22);
    p.drawPath(cup);
    p.drawRect(QRectF(146, 60, 8, 12));
    p.drawRoundedRect(QRectF(134, 72, 32, 8), 2, 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xff, 0xc1, 0x07), 4));
    // Angles count in sixteenths of a degree, counter-clockwise from three o'clock. From 90
    // degrees a span of 180 gives the left half of the circle, from 270 the right half, so both
    // handles open towards the cup.
    p.drawArc(QRectF(116, 26, 20, 20), 90 * 16, 180 * 16);
    p.drawArc(QRectF(164, 26, 20, 20), 270 * 16, 180 * 16);
    p.end();
    Save(image, QStringLiteral("no-image-tourn.png"), "PNG");
}

// The equipment window's stage: a dark backdrop with a lit floor for the figure.
void Equipment_Base() {
    QImage image = Canvas(400, 530);
    QPainter p;
    Begin(p, image);
    QLinearGradient g(0, 0, 0, 530);
    g.setColorAt(0, QColor(44, 52, 60));
    g.setColorAt(1, QColor(18, 22, 26));
    p.setBrush(g);
    p.drawRect(image.rect());
    QRadialGradient floor(QPointF(200, 490), 110);
    floor.setColorAt(0, QColor(90, 102, 114));
    // The outer colour is the backdrop's lower tone with alpha 0, so the glow fades out in that
    // tone. The radius 110 equals the ellipse's half width; above and below, the ellipse cuts the
    // light off 30 pixels from its centre.
    floor.setColorAt(1, QColor(18, 22, 26, 0));
    p.setBrush(floor);
    p.drawEllipse(QRectF(90, 460, 220, 60));
    p.end();
    Save(image, QStringLiteral("ImgBase.png"), "PNG");
}

// The room's logo: a chip with a spade, and the room's name.
void Logo() {
    QImage image = Canvas(190, 100);
    QPainter p;
    Begin(p, image);
    p.setBrush(QColor(0x48, 0x75, 0x1b));
    p.drawEllipse(QPointF(42, 50), 28, 28);
    p.setBrush(Qt::white);
    for (int k = 0; k < 8; ++k) {
        // save() and restore() keep each turn separate; otherwise the angles 0, 45, 90 and so on
        // would add up from stripe to stripe.
        p.save();
        p.translate(42, 50);
        p.rotate(k * 45);
        p.drawRect(QRectF(-3, -28, 6, 7));
        p.restore();
    }
    p.setBrush(QColor(24, 28, 31));
    p.drawPath(Suit_Path(u's', QRectF(31, 38, 22, 24)));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(24);
    p.setFont(f);
    p.setPen(QColor(240, 242, 244));
    p.drawText(QRectF(78, 26, 112, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZENTAK"));
    f.setBold(false);
    f.setPixelSize(10);
    p.setFont(f);
    p.setPen(QColor(0x8b, 0xc3, 0x4a));
    p.drawText(QRectF(80, 56, 110, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("POKER ROOM"));
    p.end();
    Save(image, QStringLiteral("logo-zentak.png"), "PNG");
}

// One painter serves four images in turn. Each block ends it before the block's image goes out of
// scope and before the next begin(), which would fail on an active painter.
void Kind_Pictures() {
    QPainter p;
    {
        QImage image = Canvas(32, 32);
        Begin(p, image);
        p.setBrush(QColor(0xd3, 0x2f, 0x2f));
        p.drawEllipse(QRectF(1, 1, 30, 30));
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(21, 11), QPointF(11, 21));
        p.end();
        Save(image, QStringLiteral("error.png"), "PNG");
    }
    {
        QImage image = Canvas(32, 32);
        Begin(p, image);
        // The thick pen in the fill's own colour rounds the triangle's corners. It adds 1.5 pixels
        // on each side, so the base from 2 to 30 reaches from 0.5 to 31.5 and still fits the
        // canvas.
        p.setPen(QPen(QColor(0xf9, 0xa8, 0x25), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xf9, 0xa8, 0x25));
        p.drawPolygon(QPolygonF({QPointF(16, 3), QPointF(30, 28), QPointF(2, 28)}));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x33, 0x33, 0x33));
        p.drawRoundedRect(QRectF(14.5, 10, 3, 10), 1.5, 1.5);
        p.drawEllipse(QRectF(14.5, 22, 3, 3));
        p.end();
        Save(image, QStringLiteral("warning.png"), "PNG");
    }
    {
        QImage image = Canvas(32, 32);
        Begin(p, image);
        p.setBrush(QColor(0x19, 0x76, 0xd2));
        p.drawEllipse(QRectF(1, 1, 30, 30));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(14, 7, 4, 4));
        p.drawRoundedRect(QRectF(14, 13, 4, 12), 1.5, 1.5);
        p.end();
        Save(image, QStringLiteral("info.png"), "PNG");
    }
    {
        QImage image = Canvas(32, 32);
        Begin(p, image);
        p.setBrush(QColor(0x38, 0x8e, 0x3c));
        p.drawEllipse(QRectF(1, 1, 30, 30));
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(9, 16.5), QPointF(14, 21.5), QPointF(23, 11)}));
        p.end();
        Save(image, QStringLiteral("success.png"), "PNG");
    }
}

// The same picture at twice its size, for screens of a ratio above 1: "chip25@2x.gif".
QString Twice(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
}

// Paints in the coordinates of a 24 x 24 chip whatever the scale: the canvas grows by scale and
// the painter enlarges to match, so the doubled picture is drawn afresh and not blown up from the
// small one. The name is used as given, so the caller has to pass the one that belongs to the
// scale.
void Chip(const QString& name, QColor colour, int scale = 1) {
    QImage image = Canvas(24 * scale, 24 * scale);
    QPainter p;
    Begin(p, image);
    p.scale(scale, scale);
    const QRectF disc(1, 1, 22, 22);
    p.setBrush(colour.darker(140));
    p.drawEllipse(disc);
    p.setBrush(colour);
    p.drawEllipse(disc.adjusted(1, 1, -1, -1));
    // Edge stripes.
    const QColor stripe = colour.lightness() > 200 ? QColor(0x1e, 0x56, 0xa8) : QColor(Qt::white);
    // Only the two palest chips, 0xe0e0e0 and 0xf5f5f5 with a lightness of 224 and 245, pass the
    // limit of 200 and get blue stripes; white ones would hardly show on them.
    p.setBrush(stripe);
    for (int k = 0; k < 6; ++k) {
        p.save();
        p.translate(12, 12);
        p.rotate(k * 60);
        // The stripe runs from 6.5 to 10.5 units from the centre. It starts just outside the inner
        // disc, whose outline ends at 6, and overlaps the dark rim by half a unit.
        p.drawRect(QRectF(-1.5, -10.5, 3, 4));
        p.restore();
    }
    p.setBrush(colour.lighter(115));
    p.setPen(QPen(stripe, 1));
    p.drawEllipse(QRectF(6.5, 6.5, 11, 11));
    p.end();
    Save(image, name);
}

void Chips() {
    struct C {
        const char* name;
        QRgb colour;
    };
    const C chips[] = {
        {"chip1c.gif", 0xe0e0e0},  {"chip5c.gif", 0xef5350},   {"chip10c.gif", 0x42a5f5},
        {"chip25c.gif", 0x66bb6a}, {"chip50c.gif", 0xffa726},  {"chip1.gif", 0xf5f5f5},
        {"chip5.gif", 0xc62828},   {"chip25.gif", 0x2e7d32},   {"chip100.gif", 0x212121},
        {"chip500.gif", 0x6a1b9a}, {"chip1k.gif", 0xf9a825},   {"chip5k.gif", 0xef6c00},
        {"chip25k.gif", 0x00838f}, {"chip100k.gif", 0xad1457},
    };
    for (const C& c : chips) {
        // fromRgb() ignores the alpha byte, so the six-digit literals, whose alpha is 0, still
        // give opaque colours.
        Chip(QString::fromLatin1(c.name), QColor::fromRgb(c.colour));
        Chip(Twice(QString::fromLatin1(c.name)), QColor::fromRgb(c.colour), 2);
    }
}

void Note(int scale = 1) {
    QImage image = Canvas(16 * scale, 16 * scale);
    QPainter p;
    Begin(p, image);
    p.scale(scale, scale);
    p.setPen(QPen(QColor(0xb0, 0x8d, 0x00), 1));
    p.setBrush(QColor(0xff, 0xe0, 0x66));
    p.drawPolygon(QPolygonF({QPointF(2.5, 1.5), QPointF(10.5, 1.5), QPointF(13.5, 4.5),
                             QPointF(13.5, 14.5), QPointF(2.5, 14.5)}));
    p.setPen(QPen(QColor(0x8d, 0x6e, 0x00), 1));
    // The lines lie at 6.5, 9.5 and 12.5. The half puts a pen of width 1 on the centre of a pixel
    // row, so it stays crisp at scale 1.
    for (int y = 6; y <= 12; y += 3) p.drawLine(QPointF(4.5, y + 0.5), QPointF(11.5, y + 0.5));
    p.end();
    Save(image, scale == 1 ? QStringLiteral("note.gif") : QStringLiteral("note@2x.gif"));
}

void Waiting_List_Button(const QString& name, QColor back, int scale = 1) {
    QImage image = Canvas(96 * scale, 28 * scale);
    QPainter p;
    Begin(p, image);
    p.scale(scale, scale);
    p.setBrush(back.darker(130));
    p.drawRoundedRect(QRectF(0, 0, 96, 28), 6, 6);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(1, 1, 94, 26), 5, 5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(10, 12.5, 10, 3));  // "+"
    p.drawRect(QRectF(13.5, 9, 3, 10));
    for (int k = 0; k < 3; ++k) {  // people in a queue, the nearest largest
        // s falls from 1 to 0.82 and 0.64 while x goes 34, 52, 70. Sizes and offsets shrink by s
        // together, so the third head is 4.48 wide and starts at y = 14 - 5.76 = 8.24.
        const qreal s = 1.0 - k * 0.18, x = 34 + k * 18;
        p.drawEllipse(QRectF(x - 3.5 * s, 14 - 9 * s, 7 * s, 7 * s));
        p.drawRoundedRect(QRectF(x - 6 * s, 15 - 1 * s, 12 * s, 9 * s), 4 * s, 4 * s);
    }
    p.end();
    // Callers give the plain name for both sizes, and the @2x is added here, unlike in Chip().
    Save(image, scale == 1 ? name : Twice(name));
}

void Bars(const QString& name, int lit, QColor colour) {
    QImage image = Canvas(20, 16);
    QPainter p;
    Begin(p, image);
    for (int k = 0; k < 3; ++k) {
        p.setBrush(k < lit ? colour : QColor(0xbd, 0xbd, 0xbd));
        // Bars of 5, 10 and 15 pixels stand on the lower edge, so the top is 16 - height. The
        // first lit of them take the colour and the others stay grey.
        const qreal height = 5 + k * 5;
        p.drawRect(QRectF(1 + k * 7, 16 - height, 5, height));
    }
    p.end();
    Save(image, name);
}

// The loading window's picture: a ring of dots whose bright dot goes round.
void Loading() {
    QList<QImage> frames;
    constexpr int kDots = 8;
    for (int f = 0; f < kDots; ++f) {
        QImage image = Canvas(320, 120, QColor(0x00, 0x55, 0x33));
        QPainter p;
        Begin(p, image);
        for (int d = 0; d < kDots; ++d) {
            const qreal a = 2 * M_PI * d / kDots;
            // Counts the frames since dot d was the bright one. In frame 2, dot 2 has age 0, dot 1
            // has age 1 and dot 3 has age 7, the darkest. Adding kDots keeps the left side from
            // going negative, where % would give a negative result.
            const int age = (f - d + kDots) % kDots;
            p.setBrush(age == 0 ? QColor(0xff, 0xff, 0xff)
                                : QColor(0x66, 0xbb, 0x6a).darker(100 + 25 * age));
            p.drawEllipse(QPointF(160 + 34 * qCos(a), 60 + 34 * qSin(a)), 7, 7);
        }
        p.end();
        frames.append(image);
    }
    const QString path = Out + QStringLiteral("/images/loading.gif");
    // At 10 hundredths of a second a frame, the eight frames make a round in 0.8 seconds. Save()
    // takes a single picture, so a failure is reported here in the same way.
    if (!Write_Animated_Gif(frames, 10, path)) {
        std::fprintf(stderr, "artwork: cannot write %s\n", qPrintable(path));
        Failed = true;
    }
}

// Metafile rings: the outline of each shape without overlaps; outer rings run one way and
// holes the other, so the reader's non-zero filling keeps the holes open.
std::vector<Emf_Shape> To_Emf(const QList<Card_Shape>& shapes) {
    std::vector<Emf_Shape> out;
    for (const Card_Shape& s : shapes) {
        // simplified() removes overlaps and toSubpathPolygons() flattens the curves, which leaves
        // rings that do not cross. The nesting test below relies on that.
        QPainterPath path = s.path.simplified();
        const QList<QPolygonF> rings = path.toSubpathPolygons();
        Emf_Shape shape;
        // rgb() carries the alpha in its top byte; the mask leaves the 0xRRGGBB that Emf_Shape
        // holds.
        shape.rgb = s.colour.rgb() & 0xFFFFFF;
        for (int i = 0; i < rings.size(); ++i) {
            QPolygonF ring = rings[i];
            // A closed ring repeats its first point at the end. PolyPolygon closes each ring
            // itself, and the duplicate would count as a corner in the size test.
            if (ring.size() > 1 && ring.first() == ring.last()) ring.removeLast();
            if (ring.size() < 3) continue;
            // Counts the rings around this one. As rings do not cross, one point can stand for the
            // whole ring: depth 0 is an outline, 1 a hole, 2 an island inside the hole.
            int depth = 0;
            for (int j = 0; j < rings.size(); ++j)
                if (j != i && rings[j].containsPoint(ring.first(), Qt::OddEvenFill)) ++depth;
            // Twice the signed area, whose sign tells the direction. The square (0, 0), (10, 0),
            // (10, 10), (0, 10) sums to 200, which means clockwise on a screen with y running
            // down.
            qreal area = 0;
            for (int k = 0; k < ring.size(); ++k) {
                const QPointF a = ring[k], b = ring[(k + 1) % ring.size()];
                area += a.x() * b.y() - b.x() * a.y();
            }
            // Even depths have to be positive and odd ones negative; a ring that runs the wrong
            // way is reversed. Inside a hole the two directions then cancel to a winding of 0,
            // which stays unfilled.
            if ((area > 0) != (depth % 2 == 0)) std::reverse(ring.begin(), ring.end());
            std::vector<std::pair<int, int>> points;
            for (const QPointF& p : ring) points.emplace_back(qRound(p.x()), qRound(p.y()));
            shape.rings.push_back(std::move(points));
        }
        if (!shape.rings.empty()) out.push_back(std::move(shape));
    }
    return out;
}

void Save_Emf(const QList<Card_Shape>& shapes, const QString& name) {
    const QString path = Out + QStringLiteral("/images/") + name;
    // encodeName() gives the path in the bytes the file system uses, since the writer takes a
    // plain std::string.
    if (!Write_Emf(QFile::encodeName(path).toStdString(), kUnitsWide, kUnitsHigh, To_Emf(shapes))) {
        std::fprintf(stderr, "artwork: cannot write %s\n", qPrintable(path));
        Failed = true;
    }
}

QImage Paint_Card(const QList<Card_Shape>& shapes, QSize size) {
    QImage image = Canvas(size.width(), size.height());
    QPainter p;
    Begin(p, image);
    // Each axis has its own factor, so the card fills the picture exactly: 108 / 900 = 0.12 and
    // 154 / 1280 = 0.1203.
    p.scale(qreal(size.width()) / kUnitsWide, qreal(size.height()) / kUnitsHigh);
    for (const Card_Shape& s : shapes) p.fillPath(s.path, s.colour);
    p.end();
    return image;
}

// The 52 faces as metafiles named by their codes ("Ah.emf"), the back as a metafile and as the
// two raster files the table reads for it.
void Cards() {
    for (QChar suit : QStringLiteral("cdhs"))
        for (QChar rank : QStringLiteral("23456789TJQKA"))
            Save_Emf(Card_Face(rank, suit), QString(rank) + suit + QStringLiteral(".emf"));
    const QList<Card_Shape> back = Card_Back();
    Save_Emf(back, QStringLiteral("cardback.emf"));
    // The same raster goes into both files. The PNG keeps the soft edge of the corners, while in
    // the GIF each pixel is either opaque or clear.
    const QImage raster = Paint_Card(back, QSize(108, 154));
    Save(raster, QStringLiteral("cardback.png"), "PNG");
    Save(raster, QStringLiteral("cardback.gif"));
}

// The dealer button: an ivory disc with a "D".
void Dealer_Button(int scale = 1) {
    QImage image = Canvas(24 * scale, 24 * scale);
    QPainter p;
    Begin(p, image);
    p.scale(scale, scale);
    p.setBrush(QColor(0x5d, 0x4a, 0x2a));
    p.drawEllipse(QRectF(0.5, 0.5, 23, 23));
    p.setBrush(QColor(0xfa, 0xf6, 0xe8));
    p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
    p.setPen(QPen(QColor(0xc9, 0xbf, 0xa0), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(4, 4, 16, 16));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(QColor(0x21, 0x21, 0x21));
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("D"));
    p.end();
    Save(image, scale == 1 ? QStringLiteral("dealer_chip.png") : QStringLiteral("dealer_chip@2x.png"),
         "PNG");
}

// The header of the buy-in panels: a green band with a chair and a "+".
void Join_Header(int scale = 1) {
    QImage image = Canvas(256 * scale, 40 * scale);
    QPainter p;
    Begin(p, image);
    p.scale(scale, scale);
    QLinearGradient g(0, 0, 0, 40);
    g.setColorAt(0, QColor(0x3d, 0x8b, 0x40));
    g.setColorAt(1, QColor(0x1b, 0x5e, 0x20));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0, 0, 256, 40), 6, 6);
    p.setBrush(QColor(0xff, 0xff, 0xff, 230));
    p.drawRoundedRect(QRectF(14, 9, 14, 12), 2, 2);  // chair back
    p.drawRect(QRectF(14, 21, 20, 3));               // seat
    p.drawRect(QRectF(14, 24, 3, 8));
    p.drawRect(QRectF(31, 24, 3, 8));
    p.drawRect(QRectF(44, 18.5, 12, 3));  // "+"
    p.drawRect(QRectF(48.5, 14, 3, 12));
    p.end();
    Save(image, scale == 1 ? QStringLiteral("ImgJoin.png") : QStringLiteral("ImgJoin@2x.png"), "PNG");
}

// The avatar of a player without one: a grey head and shoulders.
void No_Avatar(int scale = 1) {
    QImage image = Canvas(64 * scale, 64 * scale, QColor(0x90, 0xa4, 0xae));
    QPainter p;
    Begin(p, image);
    p.scale(scale, scale);
    p.setBrush(QColor(0xec, 0xef, 0xf1));
    p.drawEllipse(QRectF(20, 11, 24, 26));
    // The ellipse for the shoulders runs from y 40 to 80, and the image's lower edge at 64 cuts it
    // off.
    p.drawEllipse(QRectF(8, 40, 48, 40));
    p.end();
    Save(image, scale == 1 ? QStringLiteral("no_img.png") : QStringLiteral("no_img@2x.png"), "PNG");
}

// The rank picture of a player without a rank: a plain silver shield.
void No_Rank(int scale = 1) {
    QImage image = Canvas(32 * scale, 32 * scale);
    QPainter p;
    Begin(p, image);
    p.scale(scale, scale);
    const QPolygonF shield({QPointF(16, 2), QPointF(28, 6), QPointF(27, 18), QPointF(16, 30),
                            QPointF(5, 18), QPointF(4, 6)});
    p.setBrush(QColor(0x78, 0x90, 0x9c));
    p.drawPolygon(shield);
    p.setBrush(QColor(0xcf, 0xd8, 0xdc));
    QTransform t;
    // Shrinks the shield about its centre (16, 16), so the darker one underneath shows as a rim:
    // the point (16, 2) moves to y = 16 - 14 * 0.78 = 5.08.
    t.translate(16, 16);
    t.scale(0.78, 0.78);
    t.translate(-16, -16);
    p.drawPolygon(t.map(shield));
    p.end();
    Save(image, scale == 1 ? QStringLiteral("no_rank.png") : QStringLiteral("no_rank@2x.png"), "PNG");
}
}  // namespace

int main(int argc, char** argv) {
    // This has to happen before the QGuiApplication exists, which picks its platform on
    // construction. Offscreen painting needs no display, and a value already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // QGuiApplication takes argc by reference and removes the options it knows, so the count is
    // checked only afterwards.
    if (argc != 2) {
        std::fprintf(stderr, "usage: artwork <program folder>\n");
        return 2;
    }
    Out = QString::fromLocal8Bit(argv[1]);
    // Saving an image does not create folders, so this comes before the painters. If it fails, the
    // saves below report it.
    QDir().mkpath(Out + QStringLiteral("/images"));
    Icon();
    Like(QStringLiteral("Like1.bmp"), QColor(0x3b, 0x59, 0x98));
    Like(QStringLiteral("Like2.bmp"), QColor(0x4e, 0x6f, 0xb5));
    Social_Login();
    No_Tournament_Picture();
    Equipment_Base();
    Logo();
    Kind_Pictures();
    Chips();
    Note();
    Note(2);
    for (int scale : {1, 2}) {
        Waiting_List_Button(QStringLiteral("join_waiting_List.gif"), QColor(0x2e, 0x7d, 0x32), scale);
        Waiting_List_Button(QStringLiteral("join_waiting_List_down.gif"), QColor(0x1b, 0x5e, 0x20),
                            scale);
        Waiting_List_Button(QStringLiteral("join_waiting_List_over.gif"), QColor(0x43, 0xa0, 0x47),
                            scale);
    }
    Bars(QStringLiteral("bar_low.gif"), 1, QColor(0xd3, 0x2f, 0x2f));
    Bars(QStringLiteral("bar_medium.gif"), 2, QColor(0xf5, 0x7c, 0x00));
    Bars(QStringLiteral("bar_high.gif"), 3, QColor(0x38, 0x8e, 0x3c));
    Loading();
    Cards();
    Dealer_Button();
    Dealer_Button(2);
    for (int scale : {1, 2}) {
        Join_Header(scale);
        No_Avatar(scale);
        No_Rank(scale);
    }
    // These three run even when earlier pictures failed, and each can only raise Failed, so the
    // exit code 1 covers the whole run; 2 is kept for a wrong call.
    if (!Reconnect_Pictures(Out + QStringLiteral("/images"))) Failed = true;
    if (!Help_Pictures(Out + QStringLiteral("/images"))) Failed = true;
    if (!Write_Sounds(Out + QStringLiteral("/sounds"))) Failed = true;
    return Failed ? 1 : 0;
}
