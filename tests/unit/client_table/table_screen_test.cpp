// The table on the screens players have (a 2880 x 1800 screen, screens.json, at its ratio and
// once more under QT_SCALE_FACTOR=2): pictures at the screen's own pixels, margins beside the 4:3
// table in the bottom panel's colour, and every label readable on the dark table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "tests/unit/context_link.h"
#include "client/table/table_canvas.h"
#include "client/table/table_form.h"
#include "platform/metafile.h"
#include "table_fixture.h"

namespace {

// A card as its file draws it at the given pixel size.
QImage Face(const TCard& card, QSize pixels) {
    QFile f(platform::ResolvePath(card.Picture));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return platform::Render_Emf(f.readAll(), pixels)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Whether the card's inside, read from a picture of the table at ratio r, is the face rendered
// straight at the device size, pixel for pixel (a face scaled up from its logical size is not).
::testing::AssertionResult Sharp_Face(const QImage& screen, const TCard& card, qreal r,
                                      QPoint origin = {}) {
    const QImage face = Face(
        card, QSize(int(std::ceil(card.Size.width() * r)), int(std::ceil(card.Size.height() * r))));
    if (face.isNull())
        return ::testing::AssertionFailure() << "no face for " << card.Picture.toStdString();
    const QPoint at = (origin + card.Panel_Rect().topLeft() + QPoint(card.Offset, card.Offset)) * r;
    const int inset = int(4 * r);
    int differ = 0, all = 0;
    for (int y = inset; y < face.height() / 2; ++y)
        for (int x = inset; x < face.width() - inset; ++x) {
            ++all;
            const QColor a = screen.pixelColor(at + QPoint(x, y)), b = face.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                    std::abs(a.blue() - b.blue()) >
                6)
                ++differ;
        }
    if (all > 0 && differ * 100 <= all) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " of " << all << " pixels differ";
}

double Luminance(QColor c) {
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
double Contrast(QColor a, QColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class Table_Screen : public ::testing::Test {
protected:
    void SetUp() override { platform::SetProgramFolder(QStringLiteral(ZENTAK_CLIENT_DIR)); }
};

TEST_F(Table_Screen, PicturesAreMadeAtTheRatioOfTheScreen) {
    TRecording_Host host;
    TSeat_Table table{host.Effects()};
    TTable_Pictures pictures{Folder_Loader()};
    table.Points = Sample_Points(QSize(800, 600));
    Deal_Full_Table(table);
    const TCard& card = table.Player(kBoardSeat).Cards[4];  // the last, on top of the others
    for (const qreal r : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(r);
        pictures.Set_Ratio(r);
        QImage screen(table.Points.Table_Size * r, QImage::Format_ARGB32_Premultiplied);
        screen.setDevicePixelRatio(r);
        QPainter p(&screen);
        Paint_Table(p, table, pictures, false);
        p.end();
        // At a fractional ratio the card's place falls between pixels: its sizes are checked.
        if (r == std::floor(r)) {
            EXPECT_TRUE(Sharp_Face(screen, card, r));
        }
        const QImage& face = pictures.Card(card.Picture, card.Suit, false, false, card.Size);
        EXPECT_EQ(face.size(), QSize(int(std::ceil(card.Size.width() * r)),
                                     int(std::ceil(card.Size.height() * r))));
        // The felt and a chip picture hold the device's pixels and draw at their logical size.
        const QImage& felt = pictures.Felt(table.Points.Table_Size);
        EXPECT_EQ(felt.size(), table.Points.Table_Size * r);
        EXPECT_EQ(felt.deviceIndependentSize().toSize(), table.Points.Table_Size);
        const QImage& chip = pictures.Picture(QStringLiteral("chip25.gif"), QSize(22, 22));
        ASSERT_FALSE(chip.isNull());
        EXPECT_EQ(chip.size(), QSize(22, 22) * r);
        EXPECT_EQ(chip.devicePixelRatio(), r);
        if (r > 1) {
            // Scaled once, from our art made at twice its size.
            const QImage twice = Folder_Loader()(QStringLiteral("chip25@2x.gif"));
            ASSERT_EQ(twice.size(), QSize(48, 48));
            QImage expected =
                twice.scaled(chip.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            expected.setDevicePixelRatio(r);
            EXPECT_EQ(chip, expected);
        }
    }
}

class Table_Window : public Table_Screen {
protected:
    void SetUp() override {
        Table_Screen::SetUp();
        table = new TfrmTable;
    }
    void TearDown() override { delete table; }
    TContext_Link link;  // a table window without a lobby reads its settings here
    TfrmTable* table = nullptr;
};

// At the real window: the canvas paints at the screen's ratio, whatever it is.
TEST_F(Table_Window, CardFacesOnTheCanvasAreSharpAtTheScreensRatio) {
    table->resize(800, 600);
    table->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
    table->Game().Points = Sample_Points(table->PanelMesa->size());
    Deal_Full_Table(table->Game());
    const QImage screen = table->PanelMesa->grab().toImage();
    const qreal r = table->PanelMesa->devicePixelRatioF();
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    EXPECT_EQ(r, scale.isEmpty() ? 1.0 : scale.toDouble());
    EXPECT_EQ(screen.size(), table->PanelMesa->size() * r);
    EXPECT_TRUE(Sharp_Face(screen, table->Game().Player(kBoardSeat).Cards[4], r));
}

// A 16:9 window (on the large screen of screens.json): the bars beside the 4:3 table are the bottom
// panel's colour, and the table's own labels are as readable on the felt as the panel's text.
TEST_F(Table_Window, MarginsTakeThePanelColourAndLabelsReadOnTheTable) {
    table->resize(1067, 600);
    table->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->PanelMesa->x() >= 120; }))
        << table->width() << "x" << table->height();
    auto* panel = table->findChild<QWidget*>(QStringLiteral("Panel_bottom"));
    ASSERT_TRUE(panel);
    const QImage window = table->grab().toImage();
    const qreal r = table->devicePixelRatioF();
    // The panel's own colour: the one most of its pixels have.
    QHash<QRgb, int> counts;
    const QImage own = panel->grab().toImage();
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) ++counts[own.pixel(x, y)];
    QRgb most = 0;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.value() > counts.value(most)) most = it.key();
    const QColor bottom = QColor::fromRgb(most);
    for (const QPoint at : {QPoint(5, 200), QPoint(1060, 20), QPoint(60, 595)})
        EXPECT_EQ(window.pixelColor((at * r)), bottom) << at.x() << "," << at.y();
    EXPECT_EQ(bottom, QColor(0x1f, 0x24, 0x29));

    for (QLabel* label : {table->Label_Watching, table->Label_rake, table->Label_Expire}) {
        SCOPED_TRACE(label->objectName().toStdString());
        label->setText(QStringLiteral("Watching: 1"));
        label->show();
        const QImage canvas = table->PanelMesa->grab().toImage();
        const QColor text = label->palette().color(label->foregroundRole());
        const QColor under =
            canvas.pixelColor(QPointF(label->geometry().topLeft() * r).toPoint() + QPoint(1, 1));
        EXPECT_GE(Contrast(text, under), 4.5);
        EXPECT_EQ(text, QColor(0xe8, 0xe8, 0xe8));
        label->hide();
    }
}

}  // namespace

// Our own art comes at twice its size as well: on a finer screen the avatar and rank stand-ins,
// the buy-in panel's header and the waiting-list button's face are taken from the larger files.
TEST_F(Table_Window, OwnArtIsTakenFromItsTwiceSizeFilesOnAFinerScreen) {
    table->resize(800, 600);
    table->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
    const qreal r = table->devicePixelRatioF();
    const auto source = [r](QString name) {
        if (r > 1) name.insert(name.lastIndexOf(u'.'), QStringLiteral("@2x"));
        return Folder_Loader()(name);
    };
    TTable_Pictures pictures{Folder_Loader()};
    pictures.Set_Ratio(r);
    for (const QString& name : {QStringLiteral("images\\no_img.png"), QStringLiteral("images\\no_rank.png")}) {
        SCOPED_TRACE(name.toStdString());
        const QImage& shown = pictures.Picture(name, QSize(40, 40));
        const QImage file = source(name);
        ASSERT_FALSE(file.isNull());
        QImage expected = file.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(r);
        EXPECT_EQ(shown, expected);
    }

    auto* header = table->findChild<QLabel*>(QStringLiteral("Panel_buy_header"));
    ASSERT_NE(header, nullptr);
    const QPixmap picture = header->pixmap();
    EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(256, 40));
    EXPECT_EQ(picture.toImage().convertToFormat(QImage::Format_ARGB32),
              source(QStringLiteral("images\\ImgJoin.png")).convertToFormat(QImage::Format_ARGB32));

    // The button's face without its caption: nearer the larger file than the plain one.
    QPushButton* button = table->Waiting_List_button;
    button->setText(QString());
    const QImage face = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(face.size(), button->size() * r);
    const auto distance = [&face](const QImage& file) {
        const QImage scaled = file.scaled(face.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_ARGB32);
        qint64 sum = 0;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x) {
                const QColor a = face.pixelColor(x, y), b = scaled.pixelColor(x, y);
                sum += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                       std::abs(a.blue() - b.blue());
            }
        return sum;
    };
    const QImage plain = Folder_Loader()(QStringLiteral("join_waiting_List.gif"));
    const QImage twice = Folder_Loader()(QStringLiteral("join_waiting_List@2x.gif"));
    ASSERT_FALSE(twice.isNull());
    if (r > 1) {
        EXPECT_LT(distance(twice), distance(plain));
    } else {
        EXPECT_LE(distance(plain), distance(twice));
    }
}
