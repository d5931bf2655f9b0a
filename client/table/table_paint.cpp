/*
 * Draws the poker table from the seat state: a cached felt, then chips, cards, seat plates and
 * amounts in a fixed order that decides what hides what. Paint_Table works out the chairs'
 * rectangles with Seat_Items and hands the seats to painters that ask TTable_Pictures for ready
 * images. That class builds an image on first request, marks it with the screen's pixel ratio and
 * keeps it under a key. Plates are cut from the felt and avatars from plain pictures, so one
 * cached image can feed another. Card_At walks the seats backwards to find what a click hits.
 */
#include "client/table/table_paint.h"

#include <QFile>
#include <cmath>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "client/table/profile_panel.h"
#include "client/table/table_timers.h"
#include "platform/metafile.h"
#include "platform/paths.h"
#include "client/services/display_text.h"

namespace {

const QColor kTurnColour(55, 186, 15);
const QColor kPanelColour(254, 236, 166);

// A rectangle of a picture in its own pixels.
QRect Device_Rect(const QRect& r, qreal ratio) {
    // Grows outward to whole pixels so no edge is lost: x 10 and width 55 at ratio 1.25 span 12.5
    // to 81.25 and become 12 to 82, a width of 70.
    if (ratio == 1) return r;
    return QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio)
        .toAlignedRect();
}

QFont Label_Font(int pixels, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Text with a soft dark edge, readable on felt and on the plates.
void Shadowed_Text(QPainter& p, const QRect& r, int flags, const QString& raw, QColor colour) {
    const QString text = Displayable_Text(raw);  // names and amounts come from the server
    p.setPen(QColor(0, 0, 0, 170));
    p.drawText(r.translated(1, 1), flags, text);
    p.setPen(colour);
    p.drawText(r, flags, text);
}

}  // namespace

TSeat_Items Seat_Items(const TTable_Points& points, int seat) {
    TSeat_Items items;
    if (seat < 0 || seat >= kChairs) return items;
    const QPoint at = points.Seat_Pos[size_t(seat)];
    const int w = points.Plate_Width;
    // For seats 0 to 4 the seat point is the plate's left edge and the avatar stands to its left;
    // from 5 on it is the right edge and the avatar stands to its right. At x 300 and width 120
    // the plate starts at 300 in the first case and at 180 in the second.
    const bool right = seat < 5;
    items.Plate = QRect(right ? at.x() : at.x() - w, at.y(), w, kPlateHeight);
    const int left = items.Plate.left(), top = items.Plate.top();
    items.Name = QRect(left, top, w, 16);
    items.Balance = QRect(left, top + 16, w, 16);
    // The icon sits at the start of the balance row, 20 to 32 pixels down; Paint_Seat starts the
    // balance text 14 pixels in to stay clear of it.
    items.Note = QRect(left, top + 20, 12, 12);
    items.Avatar = QRect(right ? left - Avatar_Size : left + w, top, Avatar_Size, Avatar_Size);
    // The rank picture is three quarters of the avatar, centred on it and standing on its top
    // edge: with an Avatar_Size of 40 it is 30 wide, starts 5 in and 30 above.
    const int rank = int(std::lround(0.75 * Avatar_Size));
    items.Rank =
        QRect(items.Avatar.left() + Avatar_Size / 8,
              items.Avatar.top() - (Avatar_Size / 2 + rank / 2 - Avatar_Size / 8), rank, rank);
    items.Gauge = QRect(points.Gauge_Pos[size_t(seat)], QSize(w, 7));
    items.Turn_Frame =
        QRect(points.Turn_Frame_Pos[size_t(seat)], QSize(w + Avatar_Size, Avatar_Size));
    items.Join =
        QRect(QPoint(items.Plate.center().x() - 27, items.Plate.center().y() - 12), QSize(55, 25));
    return items;
}

void Shade_Plate(QImage& image) {
    // The loop reads pixels as straight 32-bit colours. Other layouts are converted first,
    // premultiplied ones too, since their channels are already scaled by alpha and a fixed step
    // would darken them unevenly.
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // Each channel stops at 0 and alpha stays: the cloth's (47, 143, 82) becomes (0, 63,
            // 2).
            line[x] = qRgba(std::max(qRed(c) - 80, 0), std::max(qGreen(c) - 80, 0),
                            std::max(qBlue(c) - 80, 0), qAlpha(c));
        }
    }
}

TTable_Pictures::TTable_Pictures(Loader loader) : loader(std::move(loader)) {}

void TTable_Pictures::Set_Ratio(qreal r) {
    // Written as a negation so that a ratio that is not a number is refused too, like zero and
    // negatives. An unchanged ratio keeps the cache. The file checks in exists do not depend on
    // the ratio and stay.
    if (!(r > 0) || r == ratio) return;
    // The window moved to a screen of another ratio: the old pictures are not drawn again.
    ratio = r;
    cache.clear();
}

QSize TTable_Pictures::Device(QSize size) const {
    if (ratio == 1) return size;
    return QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
}

QString TTable_Pictures::Key(const QString& kind, const QString& name, QSize size,
                             int flags) const {
    // Everything that changes the pixels must be in the key, or two different pictures share one
    // entry. The note icon at ratio 1 is "picture|note.gif|12x12|0@1"; the kind keeps it apart
    // from an avatar of the same name and size.
    return kind + u'|' + name + u'|' + QString::number(size.width()) + u'x' +
           QString::number(size.height()) + u'|' + QString::number(flags) + u'@' +
           QString::number(ratio);
}

bool TTable_Pictures::Card_Exists(const QString& file) {
    // The answer is kept for the life of this object, a missing file included, so the disk is
    // asked once for each name.
    auto it = exists.constFind(file);
    if (it != exists.constEnd()) return *it;
    const QString path = platform::ResolvePath(file);
    const bool ok = !path.isEmpty() && QFileInfo(path).isFile();
    exists.insert(file, ok);
    return ok;
}

QImage TTable_Pictures::Load_Card(const QString& file, QSize size) {
    // A file that cannot be found or read gives a null image. A metafile is rendered at the target
    // size, while a bitmap is decoded first and then scaled.
    const QString path = platform::ResolvePath(file);
    if (path.isEmpty()) return {};
    if (file.endsWith(QStringLiteral(".emf"), Qt::CaseInsensitive)) {
        // Vector faces are drawn at the size they are shown, never stretched.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return platform::Render_Emf(f.readAll(), Device(size));
    }
    const QImage image = platform::Load_Picture_File(path);
    if (image.isNull()) return {};
    // Scaled once, from the file straight to the screen's pixels.
    return image.scaled(Device(size), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

const QImage& TTable_Pictures::Card(const QString& file, QChar suit, bool fourColour, bool dimmed,
                                    QSize size) {
    // Bit 0 of the flags is the recolouring and bit 1 the dimming, so a card with both has 3. A
    // null suit turns recolouring off even when four colours are asked for.
    const bool recolour = fourColour && !suit.isNull();
    const QString key =
        Key(QStringLiteral("card"), file + suit, size, int(recolour) | int(dimmed) << 1);
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    QImage image = Load_Card(file, size);
    if (!image.isNull()) {
        if (recolour) {
            Four_Colour(image, suit);
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        if (dimmed) {
            // Grey under the picture, the picture at alpha 110: the card reads as folded.
            QImage grey(image.size(), QImage::Format_ARGB32_Premultiplied);
            // The card is drawn here only to lend its outline: SourceIn keeps the alpha and
            // replaces the colour by grey 128, so clear corners stay clear. The picture at 110 of
            // 255 then counts for about 43 percent, which turns white into about 183 and black
            // into about 73.
            grey.fill(Qt::transparent);
            QPainter p(&grey);
            p.drawImage(0, 0, image);
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(grey.rect(), QColor(128, 128, 128));
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setOpacity(110.0 / 255.0);
            p.drawImage(0, 0, image);
            p.end();
            image = grey;
        }
        image.setDevicePixelRatio(ratio);
    }
    // A null image is stored too, so a broken file is not read again at every paint and the caller
    // must test isNull. The reference points into the cache: use it before the next request, since
    // an insertion may move entries and Set_Ratio drops them.
    return *cache.insert(key, image);
}

const QImage& TTable_Pictures::Picture(const QString& name, QSize size) {
    const QString key = Key(QStringLiteral("picture"), name, size);
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    QImage image;
    // Our own art is made at twice its size as well: the larger source for a finer screen.
    if (loader && ratio > 1) {
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot > 0) image = loader(name.left(dot) + QStringLiteral("@2x") + name.mid(dot));
    }
    if (image.isNull() && loader) image = loader(name);
    if (!image.isNull()) {
        image = image.scaled(Device(size), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
    }
    return *cache.insert(key, image);
}

const QImage& TTable_Pictures::Avatar(const QString& name, int side) {
    const QString key = Key(QStringLiteral("avatar"), name, QSize(side, side));
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    // Taken before this avatar is inserted and not used afterwards, because the insertion may move
    // the cached picture that source refers to.
    const QImage& source = Picture(name, QSize(side, side));
    QImage image(Device(QSize(side, side)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);  // drawn in logical pixels from here on
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(1, 1, side - 2, side - 2));
    p.setClipPath(ellipse);
    if (source.isNull())
        p.fillRect(image.rect(), QColor(0x78, 0x90, 0x9c));
    else
        p.drawImage(0, 0, source);
    // The ring needs the clip off: its pen is 2 wide on an ellipse inset by 1, so it reaches from
    // the image's edge to 2 pixels in, and the clip would cut its outer half.
    p.setClipping(false);
    p.setPen(QPen(QColor(0xd9, 0xc2, 0x7a), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    p.end();
    return *cache.insert(key, image);
}

const QImage& TTable_Pictures::Felt(QSize size) {
    const QString key = Key(QStringLiteral("felt"), QString(), size);
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    // Opaque: drawn under everything at every paint, it is then copied, not blended.
    QImage image(Device(size), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // All measures are fractions of the table, in logical pixels. At 800 by 600 the rail's outer
    // box starts at 44, 60 and is 712 by 444, the rail is 24 wide and the cloth is 664 by 396.
    // Corner radii of half the height turn both ends into half circles.
    const qreal w = size.width(), h = size.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The room: dark, a little lighter behind the table.
    QRadialGradient room(w / 2, h * 0.45, w * 0.7);
    room.setColorAt(0, QColor(0x2b, 0x33, 0x3b));
    room.setColorAt(1, QColor(0x0f, 0x13, 0x17));
    p.fillRect(QRectF(0, 0, w, h), room);
    const QRectF outer(w * 0.055, h * 0.1, w * 0.89, h * 0.74);
    // Shadow, padded rail and its highlight.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawRoundedRect(outer.translated(0, h * 0.018), outer.height() / 2, outer.height() / 2);
    QLinearGradient rail(0, outer.top(), 0, outer.bottom());
    rail.setColorAt(0, QColor(0x5a, 0x36, 0x22));
    rail.setColorAt(0.5, QColor(0x3e, 0x23, 0x15));
    rail.setColorAt(1, QColor(0x2a, 0x17, 0x0e));
    p.setBrush(rail);
    p.drawRoundedRect(outer, outer.height() / 2, outer.height() / 2);
    const qreal railWidth = h * 0.04;
    const QRectF felt = outer.adjusted(railWidth, railWidth, -railWidth, -railWidth);
    p.setPen(QPen(QColor(0x8a, 0x5c, 0x3a), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(outer.adjusted(2, 2, -2, -2), outer.height() / 2 - 2, outer.height() / 2 - 2);
    QRadialGradient cloth(felt.center().x(), felt.center().y() - felt.height() * 0.1,
                          felt.width() * 0.55);
    cloth.setColorAt(0, QColor(0x2f, 0x8f, 0x52));
    cloth.setColorAt(0.7, QColor(0x1f, 0x6e, 0x3d));
    cloth.setColorAt(1, QColor(0x16, 0x52, 0x2d));
    p.setPen(QPen(QColor(0x12, 0x3d, 0x22), 2));
    p.setBrush(cloth);
    p.drawRoundedRect(felt, felt.height() / 2, felt.height() / 2);
    // The betting line.
    const QRectF line = felt.adjusted(felt.width() * 0.09, felt.height() * 0.16,
                                      -felt.width() * 0.09, -felt.height() * 0.16);
    p.setPen(QPen(QColor(255, 255, 255, 38), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(line, line.height() / 2, line.height() / 2);
    p.end();
    return *cache.insert(key, image);
}

const QImage& TTable_Pictures::Plate(QSize tableSize, const QRect& rect) {
    // The rectangle stands in the key's name part, since the same plate at another place or on
    // another table size lies over other felt.
    const QString key = Key(QStringLiteral("plate"),
                            QStringLiteral("%1,%2,%3,%4")
                                .arg(rect.x())
                                .arg(rect.y())
                                .arg(rect.width())
                                .arg(rect.height()),
                            tableSize);
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    // The plate takes what lies under it on the table and darkens it.
    QImage under = Felt(tableSize)
                       .copy(Device_Rect(rect, ratio))
                       .convertToFormat(QImage::Format_ARGB32);
    Shade_Plate(under);
    under.setDevicePixelRatio(ratio);
    QImage image(Device(rect.size()), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Inset by half a pixel so that at ratio 1 the outline runs through pixel centres and stays
    // inside the image. Outside the rounded shape the image stays transparent and the felt shows
    // through.
    shape.addRoundedRect(QRectF(0.5, 0.5, rect.width() - 1, rect.height() - 1), 6, 6);
    p.setClipPath(shape);
    p.drawImage(0, 0, under);
    QLinearGradient gloss(0, 0, 0, rect.height());
    gloss.setColorAt(0, QColor(255, 255, 255, 34));
    gloss.setColorAt(0.5, QColor(255, 255, 255, 6));
    gloss.setColorAt(1, QColor(0, 0, 0, 40));
    p.fillRect(QRect(QPoint(0, 0), rect.size()), gloss);
    p.setClipping(false);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.end();
    return *cache.insert(key, image);
}

namespace {

void Paint_Cards(QPainter& p, const TPlayer& player, TTable_Pictures& pictures, bool fourColour) {
    const int seat = player.Number;
    auto one = [&](const TCard& card) {
        if (!card.Visible || card.Picture.isEmpty()) return;
        const QImage& image =
            pictures.Card(card.Picture, card.Suit, fourColour, card.Dimmed, card.Size);
        const QRect panel = card.Panel_Rect();
        if (card.Offset > 0) p.fillRect(panel, kPanelColour);
        // The panel may be shorter than the card: the same part is then cut from the top of the
        // picture instead of squeezing it. A panel 50 high with an Offset of 2 shows the upper 46
        // rows, which are 92 image rows at ratio 2.
        const QSize shown(card.Size.width(), panel.height() - 2 * card.Offset);
        if (image.isNull()) {
            p.fillRect(QRect(panel.topLeft() + QPoint(card.Offset, card.Offset), shown),
                       QColor(0x9c, 0x1c, 0x24));
            return;
        }
        p.drawImage(QRect(panel.topLeft() + QPoint(card.Offset, card.Offset), shown), image,
                    Device_Rect(QRect(QPoint(0, 0), shown), image.devicePixelRatio()));
    };
    // The right half fans its cards rightwards, each over the last; the left half leftwards
    // with card 1 on top. Dimmed cards go first, so at a showdown the raised winners lie over
    // them and stay readable.
    for (const bool dimmedPass : {true, false}) {
        auto pass = [&](const TCard& card) {
            if (card.Dimmed == dimmedPass) one(card);
        };
        if (seat >= 5 && seat < kBoardSeat) {
            for (int k = kCardsPerSeat - 1; k >= 0; --k) pass(player.Cards[size_t(k)]);
        } else {
            for (const TCard& card : player.Cards) pass(card);
        }
    }
}

void Paint_Chips(QPainter& p, const TPlayer& player, TTable_Pictures& pictures) {
    for (const TChip& chip : player.Chips) {
        const QImage& image = pictures.Picture(chip.Picture, chip.Rect.size());
        if (image.isNull()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xe0, 0xe0, 0xe0));
            p.drawEllipse(chip.Rect);
        } else {
            p.drawImage(chip.Rect.topLeft(), image);
        }
    }
}

void Paint_Amount(QPainter& p, const QPoint& at, const QString& text, bool pot) {
    // The font must be set before the metrics are read, since the box grows with the text: 40
    // pixels of text make a box 50 wide. A radius of half the height rounds both ends.
    p.setFont(Label_Font(pot ? 12 : 11, true));
    const QFontMetrics fm = p.fontMetrics();
    const QRect box(at, QSize(fm.horizontalAdvance(text) + 10, fm.height() + 2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, pot ? 120 : 95));
    p.drawRoundedRect(QRectF(box).adjusted(-1, 0, 0, 0), box.height() / 2.0, box.height() / 2.0);
    Shadowed_Text(p, box, Qt::AlignCenter, text, pot ? QColor(0xff, 0xe0, 0x82) : Qt::white);
}

void Paint_Seat(QPainter& p, const TSeat_Table& table, const TPlayer& player,
                TTable_Pictures& pictures, const TSeat_Items& items) {
    const QSize tableSize = table.Points.Table_Size;
    if (player.Back_Visible) {
        // Cards were painted before the seats and reach under the plate. Without shading the same
        // piece of plain felt is laid over them, so their lower part is hidden in both cases.
        if (player.Back_Shaded)
            p.drawImage(items.Plate.topLeft(), pictures.Plate(tableSize, items.Plate));
        else
            p.drawImage(items.Plate.topLeft(), pictures.Felt(tableSize),
                        Device_Rect(items.Plate, pictures.Ratio()));
    }
    if (player.Avatar_Visible)
        p.drawImage(items.Avatar.topLeft(), pictures.Avatar(player.Avatar_File, Avatar_Size));
    if (player.Rank_Visible) {
        const QRect rank = player.Rank_Large ? Rank_Rect(items.Avatar, true) : items.Rank;
        p.drawImage(rank.topLeft(), pictures.Picture(player.Rank_File, rank.size()));
    }
    const QColor nameColour = player.Folded ? QColor(0xb0, 0xb0, 0xb0) : QColor(Qt::white);
    if (player.Name_Visible) {
        p.setFont(Label_Font(11, true));
        const QString name =
            p.fontMetrics().elidedText(player.Name, Qt::ElideRight, items.Name.width() - 8);
        Shadowed_Text(p, items.Name.adjusted(4, 1, -4, 0), Qt::AlignHCenter | Qt::AlignVCenter,
                      name, nameColour);
    }
    if (player.Balance_Visible) {
        p.setFont(Label_Font(11, false));
        Shadowed_Text(p, items.Balance.adjusted(14, -1, -4, -1),
                      Qt::AlignHCenter | Qt::AlignVCenter, player.Balance_Text,
                      player.All_In ? QColor(0xff, 0x8a, 0x65) : QColor(0xff, 0xd5, 0x4f));
    }
    if (player.Note_Visible)
        p.drawImage(items.Note.topLeft(),
                    pictures.Picture(QStringLiteral("note.gif"), items.Note.size()));
    if (player.Gauge_Visible) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 150));
        p.drawRoundedRect(items.Gauge, 3, 3);
        // The bar is what remains: it shrinks as the percentage grows. At 25 percent of a gauge
        // 120 wide it is 90 long, over the dark track drawn first.
        const int value = Gauge_Percent(player.Gauge_Value, player.Gauge_Max);
        p.setBrush(Gauge_Colour(value));
        p.drawRoundedRect(
            QRect(items.Gauge.topLeft(),
                  QSize(items.Gauge.width() * (100 - value) / 100, items.Gauge.height())),
            3, 3);
    }
}

}  // namespace

void Paint_Table(QPainter& p, const TSeat_Table& table, TTable_Pictures& pictures,
                 bool fourColour) {
    const TTable_Points& points = table.Points;
    p.drawImage(0, 0, pictures.Felt(points.Table_Size));
    p.setRenderHint(QPainter::Antialiasing);
    std::array<TSeat_Items, kChairs> items;
    for (int seat = 0; seat < kChairs; ++seat) items[size_t(seat)] = Seat_Items(points, seat);

    // Chips lie on the felt under everything else: a stack never hides a card, a plate or an
    // amount, wherever a large bet runs.
    for (int seat = 0; seat < kSeatCount; ++seat) Paint_Chips(p, table.Player(seat), pictures);
    // Cards next: their lower half goes under the plate.
    for (int seat = 0; seat < kChairs; ++seat)
        Paint_Cards(p, table.Player(seat), pictures, fourColour);
    for (int seat = 0; seat < kChairs; ++seat)
        Paint_Seat(p, table, table.Player(seat), pictures, items[size_t(seat)]);
    if (table.Turn_Frame_Visible && table.Turn_Seat >= 0 && table.Turn_Seat < kChairs) {
        p.setPen(QPen(kTurnColour, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(items[size_t(table.Turn_Seat)].Turn_Frame).adjusted(-2, -2, 2, 2),
                          8, 8);
    }
    // The dealer button under the amounts: it never hides a bet.
    if (table.Dealer_Visible && table.Dealer_Seat >= 0 && table.Dealer_Seat < kChairs)
        p.drawImage(points.Dealer_Pos[size_t(table.Dealer_Seat)],
                    pictures.Picture(QStringLiteral("images\\dealer_chip.png"), QSize(20, 20)));
    // The amounts over every stack, the pot's under the community cards.
    for (int seat = 0; seat < kSeatCount; ++seat) {
        const TPlayer& player = table.Player(seat);
        if (player.Bet_Visible)
            Paint_Amount(p, player.Bet_Label_Pos, player.Bet_Text, seat == kBoardSeat);
    }
    // The community cards come last and alone, so nothing painted earlier can cover them.
    const TPlayer& board = table.Player(kBoardSeat);
    Paint_Cards(p, board, pictures, fourColour);
}

TCard* Card_At(TSeat_Table& table, QPoint at) {
    // The reverse of the painting order: the board, then the chairs from the last.
    auto hit = [&](TCard& card) { return card.Visible && card.Panel_Rect().contains(at); };
    // The returned pointer leads into table itself, so the caller can change the card through it.
    TPlayer& board = table.Player(kBoardSeat);
    for (int k = kCardsPerSeat - 1; k >= 0; --k)
        if (hit(board.Cards[size_t(k)])) return &board.Cards[size_t(k)];
    for (int seat = kChairs - 1; seat >= 0; --seat) {
        TPlayer& p = table.Player(seat);
        for (int i = 0; i < kCardsPerSeat; ++i) {
            // From seat 5 on the painter ends with card 0, so that one is tried first; before seat
            // 5 it ends with the highest number and the test starts there.
            const int k = seat >= 5 ? i : kCardsPerSeat - 1 - i;
            if (hit(p.Cards[size_t(k)])) return &p.Cards[size_t(k)];
        }
    }
    return nullptr;
}
