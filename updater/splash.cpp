/*
 * Paints the splash as an image in memory: a vertical gradient, four pale cards, then the title
 * and a line of text on top. The variant changes the two gradient colours and the text line; the
 * layout stays the same.
 */
#include "updater/splash.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

QImage Paint_Splash(SplashVariant variant) {
    QColor top(0x1d, 0x3f, 0x72);
    QColor bottom(0x0b, 0x1a, 0x33);
    QString line = QStringLiteral("Updating");
    if (variant == SplashVariant::Chinese) {
        top = QColor(0x8a, 0x1c, 0x1c);
        bottom = QColor(0x3a, 0x08, 0x08);
        line = QStringLiteral("Updating \u00b7 ZH");
    } else if (variant == SplashVariant::Portuguese) {
        top = QColor(0x17, 0x6b, 0x3a);
        bottom = QColor(0x06, 0x2b, 0x16);
        line = QStringLiteral("Atualizando");
    }
    // A new QImage holds undefined pixels; the gradient below fills the whole area, so it has to
    // come first.
    QImage image(kSplashWidth, kSplashHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, kSplashHeight);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);

    // Four card suits across the top, drawn as simple shapes.
    p.setPen(Qt::NoPen);
    const QColor pale(255, 255, 255, 40);
    p.setBrush(pale);
    for (int i = 0; i < 4; ++i) {
        // The left edges are 22, 106, 190 and 274. The last card ends at 338, inside the width of
        // 362, with gaps of 20 between cards.
        const QRectF card(22 + i * 84, 18, 64, 88);
        p.drawRoundedRect(card, 6, 6);
    }

    QFont title(QStringLiteral("DejaVu Sans"), 30, QFont::Bold);
    p.setFont(title);
    p.setPen(QColor(0xf2, 0xc9, 0x4c));
    p.drawText(QRect(0, 28, kSplashWidth, 50), Qt::AlignCenter, QStringLiteral("Zentak"));
    QFont sub(QStringLiteral("DejaVu Sans"), 12);
    p.setFont(sub);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 80, kSplashWidth, 24), Qt::AlignCenter, line);
    // Painting is ended before the image is handed out, as a painter must not outlive its work on
    // it.
    p.end();
    return image;
}
