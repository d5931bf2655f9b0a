/*
 * Paints three pictures in memory and writes each as a GIF into the folder the caller names. The
 * drawing helpers each start from a cleared canvas and return a finished image, sharing only the
 * sizes. Reconnect_Pictures passes the results to the GIF writers and merges their success into
 * one answer.
 */
#include "reconnect_art.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "gif_writer.h"

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 133;

QImage Canvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Dark panel with the skin's green rule under the title band and a broken link beside it.
QImage Background() {
    QImage image = Canvas(kWidth, kHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, kHeight);
    g.setColorAt(0, QColor(0x2e, 0x34, 0x3a));
    g.setColorAt(1, QColor(0x1b, 0x1f, 0x22));
    p.fillRect(image.rect(), g);
    p.setPen(QPen(QColor(0x0e, 0x10, 0x12), 2));
    p.setBrush(Qt::NoBrush);
    // The 2-wide pen is centred on its path, so moving the rectangle in by 1 keeps the whole
    // border inside the image.
    p.drawRect(QRectF(image.rect()).adjusted(1, 1, -1, -1));
    p.fillRect(QRect(2, 58, kWidth - 4, 2), QColor(0x48, 0x75, 0x1b));
    // Two chain links pulled apart.
    p.setPen(QPen(QColor(0x8f, 0xd0, 0x4e), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawRoundedRect(QRectF(16, 20, 22, 14), 7, 7);
    p.drawRoundedRect(QRectF(46, 26, 22, 14), 7, 7);
    p.setPen(QPen(QColor(0xef, 0x53, 0x50), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(40, 14), QPointF(43, 19));
    p.drawLine(QPointF(42, 44), QPointF(45, 40));
    // Where the quit button sits, a well so the button stands out.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x12, 0x15, 0x17));
    // The 69 by 21 button, centred here, leaves 3 pixels at each side and 2 above and below, so
    // change both sizes together.
    p.drawRoundedRect(QRectF(109, 104, 75, 25), 5, 5);
    return image;
}

// Eight frames of dots running along a track.
QList<QImage> Animation() {
    QList<QImage> frames;
    constexpr int kFrames = 8, kDots = 12;
    for (int f = 0; f < kFrames; ++f) {
        QImage image = Canvas(kWidth, 40);
        image.fill(QColor(0x23, 0x28, 0x2c));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int d = 0; d < kDots; ++d) {
            // The head stands at f * 12 / 8: 0, 1, 3, 4, 6, 7, 9, 10. Age is how far dot d trails
            // it; adding kDots avoids a negative remainder and wraps the tail, so in frame 0 dot
            // 11 has age 1.
            const int age = ((f * kDots / kFrames) - d + kDots) % kDots;
            const QColor lit(0xb5, 0xe0, 0x7f);
            p.setBrush(age < 3 ? lit.darker(100 + 40 * age) : QColor(0x3a, 0x40, 0x46));
            p.drawEllipse(QPointF(40 + d * 20, 20), age == 0 ? 6 : 5, age == 0 ? 6 : 5);
        }
        frames.append(image);
    }
    return frames;
}

QImage Button() {
    QImage image = Canvas(69, 21);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 21);
    g.setColorAt(0, QColor(0xd9, 0x4b, 0x45));
    g.setColorAt(1, QColor(0xa3, 0x2a, 0x25));
    p.setPen(QPen(QColor(0x6e, 0x17, 0x14), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 68, 20), 4, 4);
    return image;
}

}  // namespace

bool Reconnect_Pictures(const QString& imagesFolder) {
    bool ok = Write_Gif(Background(), imagesFolder + QStringLiteral("/reconnecting_bgr.gif"));
    // The call stands before "&& ok" so that an earlier failure does not skip this file.
    ok = Write_Animated_Gif(Animation(), 12, imagesFolder + QStringLiteral("/reconnecting_anim.gif")) && ok;
    ok = Write_Gif(Button(), imagesFolder + QStringLiteral("/reconnecting_btn.gif")) && ok;
    return ok;
}
