// Our card pictures as the table reads them: every face and the back through the metafile
// reader at both card sizes, kept as a contact sheet.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include "table_fixture.h"

namespace {

// A card's code is its rank letter followed by its suit letter, so T and d give "Td".
const QString kSuits = QStringLiteral("cdhs");
const QString kRanks = QStringLiteral("23456789TJQKA");

QString Artifact(const QString& name) {
    const QString dir = QStringLiteral(ZENTAK_TEST_ARTIFACTS);
    // The folder is made first because saving an image does not create missing folders.
    QDir().mkpath(dir);
    return dir + u'/' + name;
}

class Card_Pictures : public ::testing::Test {
protected:
    void SetUp() override { platform::SetProgramFolder(QStringLiteral(ZENTAK_CLIENT_DIR)); }
    // The loader is built before SetUp runs, so pictures must be asked for in the test bodies,
    // once the program folder is set.
    TTable_Pictures pictures{Folder_Loader()};
};

// Pixels in r that are opaque and dark or strongly coloured: ink, not paper.
int Ink(const QImage& image, const QRect& r) {
    int n = 0;
    // QRect's bottom() and right() are the last pixels inside the rectangle, hence the inclusive
    // bounds.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Black ink such as (23, 23, 23) passes by its low value; red ink such as (179, 38,
            // 33) has value 179 and passes by its saturation of about 208. White paper has value
            // 255 and saturation 0 and fails both.
            if (c.alpha() > 200 && (c.value() < 120 || c.saturation() > 120)) ++n;
        }
    return n;
}

TEST_F(Card_Pictures, EveryFaceAndTheBackReadAtBothSizes) {
    for (QSize size : {QSize(45, 64), QSize(54, 77)}) {
        // The boxes below are measured on the 45-pixel card and scaled: s is 1 there and 1.2 at
        // 54. Ink limits grow with the area, so 20 pixels become int(20 * 1.44) = 28.
        const double s = size.width() / 45.0;
        for (QChar suit : kSuits)
            for (QChar rank : kRanks) {
                const QString code = QString(rank) + suit;
                const QImage& image = pictures.Card(Card_File(code, QStringLiteral(".emf")), suit,
                                                    false, false, size);
                ASSERT_FALSE(image.isNull()) << code.toStdString();
                ASSERT_EQ(image.size(), size);
                // Rounded corners let the felt through; the middle is opaque.
                EXPECT_LT(image.pixelColor(0, 0).alpha(), 60) << code.toStdString();
                EXPECT_EQ(image.pixelColor(size.width() / 2, size.height() - 3).alpha(), 255);
                // The rank and the suit of the index, in the strip a fanned card shows.
                const QRect rankBox(int(2 * s), int(2 * s), int(12 * s), int(13 * s));
                const QRect suitBox(int(3 * s), int(17 * s), int(10 * s), int(11 * s));
                EXPECT_GT(Ink(image, rankBox), int(20 * s * s)) << code.toStdString();
                EXPECT_GT(Ink(image, suitBox), int(25 * s * s)) << code.toStdString();
                // A point inside the suit mark, (7, 23) on the small card and (9, 28) on the large
                // one. The red channel alone separates the red suits from the black ones.
                const QColor mid = image.pixelColor(int(7.9 * s), int(23.5 * s));
                if (suit == u'h' || suit == u'd')
                    EXPECT_GT(mid.red(), 150) << code.toStdString();
                else
                    EXPECT_LT(mid.red(), 60) << code.toStdString();
            }
        for (const char* back : {"cardback.png", "cardback.gif"}) {
            // The back belongs to no suit, so a null QChar is passed. Both file names must give a
            // picture.
            const QImage& image = pictures.Card(QStringLiteral("Images\\") + QLatin1String(back),
                                                QChar(), false, false, size);
            ASSERT_FALSE(image.isNull()) << back;
            EXPECT_EQ(image.pixelColor(size.width() / 2, size.height() / 2).alpha(), 255);
        }
    }
}

TEST_F(Card_Pictures, FourColourDeckTurnsClubsGreenAndDiamondsBlue) {
    const QSize size(54, 77);
    auto count = [](const QImage& image, QRgb rgb) {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        int n = 0;
        // Only exact, fully opaque matches count, as qRgb sets alpha to 255. Smoothed edge pixels
        // hold mixed colours and are left out on both sides of the comparisons.
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x) n += argb.pixel(x, y) == rgb;
        return n;
    };
    const QImage club = pictures.Card(QStringLiteral("Images\\8c.emf"), u'c', false, false, size);
    const QImage clubFour =
        pictures.Card(QStringLiteral("Images\\8c.emf"), u'c', true, false, size);
    EXPECT_GT(count(club, qRgb(23, 23, 23)), 100);
    EXPECT_EQ(count(clubFour, qRgb(23, 23, 23)), 0);
    // Equal counts show that the green replaces the black pixel for pixel, with none lost or
    // added.
    EXPECT_EQ(count(clubFour, qRgb(10, 140, 10)), count(club, qRgb(23, 23, 23)));
    const QImage diamond = pictures.Card(QStringLiteral("Images\\Kd.emf"), u'd', true, false, size);
    EXPECT_GT(count(diamond, qRgb(10, 10, 255)), 100);
    EXPECT_EQ(count(diamond, qRgb(179, 38, 33)), 0);
    const QImage heart = pictures.Card(QStringLiteral("Images\\Kh.emf"), u'h', true, false, size);
    // Hearts keep their red although the four-colour flag is set.
    EXPECT_GT(count(heart, qRgb(179, 38, 33)), 100);
}

TEST_F(Card_Pictures, ContactSheet) {
    // Rows of 13 faces per suit and the back: at 45 x 64, at 54 x 77, four-coloured, and fanned
    // hands showing only their upper half as a seat does.
    const int cellW = 58, cellH = 82;
    // Fourteen columns of 58 plus margins make 832 pixels. The three passes use 280, 332 and 280
    // pixels of rows plus 12 after each, so the fans start at y = 938 and fit in the height of
    // 1184.
    QImage sheet(14 * cellW + 20, 4 * 3 * cellH + 4 * 40 + 40, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x1f, 0x6e, 0x3d));
    QPainter p(&sheet);
    int y = 10;
    struct Pass {
        QSize size;
        bool four;
    };
    for (const Pass pass : {Pass{{45, 64}, false}, Pass{{54, 77}, false}, Pass{{45, 64}, true}}) {
        for (QChar suit : kSuits) {
            int x = 10;
            for (QChar rank : kRanks) {
                p.drawImage(x, y,
                            pictures.Card(Card_File(QString(rank) + suit, QStringLiteral(".emf")),
                                          suit, pass.four, false, pass.size));
                x += cellW;
            }
            p.drawImage(x, y,
                        pictures.Card(QStringLiteral("Images\\cardback.png"), QChar(), false, false,
                                      pass.size));
            y += pass.size.height() + 6;
        }
        y += 12;
    }
    // Fanned hole cards, 15 pixels apart, upper half only; and a dimmed pair.
    int x = 10;
    for (QChar suit : kSuits) {
        for (int k = 0; k < 4; ++k) {
            // Steps of three give four different ranks per suit, and the letter's code shifts the
            // start: for c (99) the indexes are 8, 11, 1 and 4, which are T, K, 3 and 6.
            const QChar rank = kRanks[(k * 3 + suit.unicode()) % 13];
            const QImage& card =
                pictures.Card(Card_File(QString(rank) + suit, QStringLiteral(".emf")), suit, false,
                              false, QSize(45, 64));
            // Source and target are both 45 by 32, so the upper half is drawn without scaling. A
            // fan is 90 wide and the next starts 120 further on.
            p.drawImage(QRect(x + 15 * k, y, 45, 32), card, QRect(0, 0, 45, 32));
        }
        x += 120;
    }
    for (int k = 0; k < 2; ++k)
        p.drawImage(
            x + 15 * k, y,
            pictures.Card(QStringLiteral("Images\\Qh.emf"), u'h', false, true, QSize(45, 64)));
    // The painter has to finish with the image before the image is saved.
    p.end();
    ASSERT_TRUE(sheet.save(Artifact(QStringLiteral("card_contact_sheet.png"))));
    // The court cards and a few numbers at the seat size, enlarged pixel for pixel.
    QImage zoom(8 * 50, 2 * 70, QImage::Format_ARGB32_Premultiplied);
    zoom.fill(QColor(0x1f, 0x6e, 0x3d));
    QPainter z(&zoom);
    int k = 0;
    for (const char* code : {"Jc", "Qd", "Kh", "Ks", "Th", "9c", "Ad", "7s", "Jh", "Qs", "Kc", "Jd",
                             "Tc", "8d", "5h", "As"}) {
        const QChar suit = QLatin1Char(code[1]);
        // Eight cards to a row: k = 9 lands in column 1 of row 1, at (55, 73).
        z.drawImage(5 + (k % 8) * 50, 3 + (k / 8) * 70,
                    pictures.Card(Card_File(QLatin1String(code), QStringLiteral(".emf")), suit,
                                  false, false, QSize(45, 64)));
        ++k;
    }
    z.end();
    // The fast transformation does not smooth, so every pixel becomes a clean 3 by 3 block and the
    // 400 by 140 sheet grows to 1200 by 420.
    ASSERT_TRUE(zoom.scaled(zoom.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .save(Artifact(QStringLiteral("card_zoom_x3.png"))));
}

}  // namespace
