// The painted table: a full hand as the player sees it, kept as screenshots.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include "client/table/table_layout.h"
#include "table_fixture.h"

namespace {

QString Artifact(const QString& name) {
    const QString dir = QStringLiteral(ZENTAK_TEST_ARTIFACTS);
    QDir().mkpath(dir);
    return dir + u'/' + name;
}

class Table_Paint : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetProgramFolder(QStringLiteral(ZENTAK_CLIENT_DIR));
        table.Points = Sample_Points(QSize(800, 600));
    }
    QImage Paint(bool fourColour) {
        QImage image(table.Points.Table_Size, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        Paint_Table(p, table, pictures, fourColour);
        p.end();
        return image;
    }
    TRecording_Host host;
    TSeat_Table table{host.Effects()};
    TTable_Pictures pictures{Folder_Loader()};
};

TEST_F(Table_Paint, FullTableScreenshots) {
    Deal_Full_Table(table);
    const QImage plain = Paint(false);
    const QImage four = Paint(true);
    ASSERT_TRUE(plain.save(Artifact(QStringLiteral("table_full.png"))));
    ASSERT_TRUE(four.save(Artifact(QStringLiteral("table_full_four_colour.png"))));
    // Only the club and diamond faces differ between the two decks.
    const TCard& sevenOfClubs = table.Player(kBoardSeat).Cards[1];
    const QRect clubRect = sevenOfClubs.Panel_Rect();
    int changed = 0;
    for (int y = clubRect.top(); y <= clubRect.bottom(); ++y)
        for (int x = clubRect.left(); x <= clubRect.right(); ++x)
            changed += plain.pixel(x, y) != four.pixel(x, y);
    EXPECT_GT(changed, 30);
    const QRect heartRect = table.Player(kBoardSeat).Cards[2].Panel_Rect().adjusted(26, 0, 0, 0);
    EXPECT_EQ(plain.copy(heartRect), four.copy(heartRect));
    EXPECT_TRUE(host.logs.isEmpty()) << host.logs.join(u'\n').toStdString();
    // A larger window: the spots move, cards and chips keep their sizes.
    table.Apply_Points(Sample_Points(QSize(1600, 1200)));
    EXPECT_EQ(table.Player(2).Bet_Text, QStringLiteral("$39.30"));
    ASSERT_TRUE(Paint(false).save(Artifact(QStringLiteral("table_full_1600.png"))));
}

TEST_F(Table_Paint, PlateIsTheFeltBelowDarkenedBy80) {
    QImage fixture(3, 1, QImage::Format_ARGB32);
    fixture.setPixel(0, 0, qRgb(200, 120, 60));
    fixture.setPixel(1, 0, qRgb(79, 80, 81));
    fixture.setPixel(2, 0, qRgb(0, 255, 10));
    QImage once = fixture;
    Shade_Plate(once);
    EXPECT_EQ(once.pixel(0, 0), qRgb(120, 40, 0));
    EXPECT_EQ(once.pixel(1, 0), qRgb(0, 0, 1));
    EXPECT_EQ(once.pixel(2, 0), qRgb(0, 175, 0));
    // The plate is shaded from the felt each time, so redrawing never darkens it further.
    Deal_Full_Table(table);
    const QRect plate = Seat_Items(table.Points, 0).Plate;
    const QImage first = pictures.Plate(table.Points.Table_Size, plate);
    const QImage felt = pictures.Felt(table.Points.Table_Size);
    const QPoint inside(plate.width() / 2, plate.height() / 2);
    const QColor under = felt.pixelColor(plate.topLeft() + inside);
    const QColor shaded = first.pixelColor(inside);
    EXPECT_NEAR(shaded.green(), std::max(under.green() - 80, 0), 12);
    Paint(false);
    EXPECT_EQ(pictures.Plate(table.Points.Table_Size, plate), first);
}

TEST_F(Table_Paint, SeatItemsFaceTheCentre) {
    // Right half: avatar left of the plate; left half: right of it. The rank picture sits 5
    // pixels right of and 32 above the avatar, the gauge 34 below the plate's top.
    const TSeat_Items right = Seat_Items(table.Points, 1), left = Seat_Items(table.Points, 8);
    EXPECT_EQ(right.Avatar.right() + 1, right.Plate.left());
    EXPECT_EQ(left.Avatar.left(), left.Plate.right() + 1);
    EXPECT_EQ(right.Rank.topLeft(), right.Avatar.topLeft() + QPoint(5, -32));
    EXPECT_EQ(right.Gauge.top(), right.Plate.top() + 34);
    EXPECT_EQ(Seat_Items(table.Points, 10).Plate, QRect());
}

TEST_F(Table_Paint, ClicksFindTheCardOnTop) {
    table.My_Seat = 6;
    table.Discard_Mode = table.Discard_Open = true;
    for (int seat : {1, 6})
        for (const char* code : {"2c", "3d", "4h"})
            table.Player(seat).Deal_Card(seat, QLatin1String(code));
    // Fanned 15 pixels apart: on the right half the later card lies on top, on the left card 1.
    const QPoint right = table.Points.Card_Pos[1] + QPoint(20, 5);
    EXPECT_EQ(Card_At(table, right), &table.Player(1).Cards[1]);
    const QPoint left = table.Points.Card_Pos[6] + QPoint(10, 5);
    EXPECT_EQ(Card_At(table, left), &table.Player(6).Cards[0]);
    Card_At(table, left)->Image_Click();
    EXPECT_TRUE(table.Player(6).Cards[0].Selected);
    EXPECT_EQ(Card_At(table, QPoint(1, 1)), nullptr);
}


// The pot's chips lie under the community cards, and at a showdown the dimmed cards under the
// winners: what the player must read is never covered.
TEST_F(Table_Paint, PotAndDimmedCardsNeverCoverTheCardsThatCount) {
    Deal_Full_Table(table);
    TPlayer& board = table.Player(kBoardSeat);
    auto cards_of = [&](const QImage& image, const TCard& card) {
        return image.copy(card.Panel_Rect().adjusted(3, 3, -3, -3));
    };
    // A big pot whose chips reach into the cards.
    board.Draw_Chips(kBoardSeat, false, 999900);
    const QImage withPot = Paint(false);
    ASSERT_FALSE(board.Chips.isEmpty());
    const QList<TChip> chips = board.Chips;
    board.Chips.clear();
    const QImage withoutPot = Paint(false);
    board.Chips = chips;
    for (int k = 0; k < board.Card_Count; ++k)
        EXPECT_EQ(cards_of(withPot, board.Cards[size_t(k)]),
                  cards_of(withoutPot, board.Cards[size_t(k)]))
            << "card " << k + 1 << " is covered";

    // Card 2 lost, card 1 won: card 1 lies whole over card 2.
    board.Cards[1].Set_Dimmed(true);
    const QImage dimmed = Paint(false);
    board.Cards[1].Set_Visible(false);
    const QImage without = Paint(false);
    EXPECT_EQ(cards_of(dimmed, board.Cards[0]), cards_of(without, board.Cards[0]));
    ASSERT_TRUE(dimmed.save(Artifact(QStringLiteral("table_showdown_order.png"))));
}


// The window's own layout in the canvas's points, at a window size (the table area is the
// window less its lower panel).
TTable_Points Layout_Points(QSize window, int studShift) {
    TTable_Design d = Table_Design();
    d.plate_width += studShift;
    TLayout_Input in;
    in.panel = QSize(window.width(), window.height() - (600 - d.panel.height()));
    in.Width_Ratio = window.width() / 800.0;
    in.Stud_Shift = studShift;
    in.Label_round = QSize(161, 18);
    in.Panel_tournament = QSize(301, 81);
    const TTable_Layout l = Compute_Table_Layout(d, in);
    TTable_Points points;
    points.Table_Size = in.panel;
    points.Plate_Width = d.plate_width;
    for (int i = 0; i < kSeats; ++i) points.Seat_Pos[size_t(i)] = l.Seat_Pos[size_t(i)];
    for (int i = 0; i <= kSeats; ++i) {
        points.Dealer_Pos[size_t(i)] = l.Dealer_Pos[size_t(i)];
        points.Bet_Pos[size_t(i)] = l.Bet_Pos[size_t(i)];
        points.Card_Pos[size_t(i)] = l.Card_Pos[size_t(i)];
        points.Card_Origin[size_t(i)] = l.Card_Origin[size_t(i)];
        points.Gauge_Pos[size_t(i)] = l.Gauge_Pos[size_t(i)];
        points.Turn_Frame_Pos[size_t(i)] = l.Turn_Frame_Pos[size_t(i)];
    }
    return points;
}

// At a showdown with large bets at every seat of the window's own layout, the chips hide no
// bet amount, no card and no plate: those pixels are the same with the stacks and without; no
// amount meets a board card and the pot's chips stay off the board.
TEST_F(Table_Paint, LargeBetsChipsCoverNoAmountNoCardAndNoPlate) {
    struct Case {
        QSize window;
        int stud;
    };
    const Case cases[] = {{{800, 600}, 0}, {{800, 600}, 30}, {{1024, 768}, 0}, {{1400, 1050}, 0}};
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.window.width()) + " stud " + std::to_string(c.stud);
        TRecording_Host host;
        TSeat_Table table{host.Effects()};
        table.Points = Layout_Points(c.window, c.stud);
        Deal_Full_Table(table);
        auto Paint = [&](bool fourColour) {
            QImage image(table.Points.Table_Size, QImage::Format_ARGB32_Premultiplied);
            QPainter p(&image);
            Paint_Table(p, table, pictures, fourColour);
            p.end();
            return image;
        };
        for (int seat = 0; seat < kChairs; ++seat)
            table.Player(seat).Draw_Chips(seat, false, 987650 + seat * 1111);
        table.Player(kBoardSeat).Draw_Chips(kBoardSeat, false, 9876500);
        const QImage with = Paint(false);
        std::array<QList<TChip>, kSeatCount> stacks;
        for (int seat = 0; seat < kSeatCount; ++seat) {
            ASSERT_FALSE(table.Player(seat).Chips.isEmpty()) << what;
            stacks[size_t(seat)] = table.Player(seat).Chips;
            table.Player(seat).Chips.clear();
        }
        const QImage without = Paint(false);
        if (c.window.width() == 800 && c.stud == 0) {
            ASSERT_TRUE(with.save(Artifact(QStringLiteral("table_large_bets_800.png"))));
        }
        auto same = [&](const QRect& r) {
            const QRect inside = r.intersected(with.rect());
            return with.copy(inside) == without.copy(inside);
        };
        // The letters are the bright pixels painted without the stacks; with them they stay.
        auto Letters_Kept = [&](const QRect& r) {
            int letters = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QColor a = without.pixelColor(x, y), b = with.pixelColor(x, y);
                    if (a.lightness() < 230) continue;  // the letters' cores, not their edges
                    ++letters;
                    if (std::abs(a.lightness() - b.lightness()) > 24) return false;
                }
            return letters > 20;
        };
        for (int seat = 0; seat < kSeatCount; ++seat) {
            const TPlayer& player = table.Player(seat);
            // The amount's letters, from the label's left end (its backdrop is translucent).
            if (seat < kChairs) {
                EXPECT_TRUE(Letters_Kept(QRect(player.Bet_Label_Pos, QSize(60, 18))))
                    << what << " amount of " << seat;
            }
            // No amount runs under a board card, and the pot's chips lie clear of the board (a
            // stud table has none).
            for (const TCard& card : table.Player(kBoardSeat).Cards) {
                if (!card.Visible || c.stud != 0) continue;
                EXPECT_FALSE(
                    QRect(player.Bet_Label_Pos, QSize(80, 20)).intersects(card.Panel_Rect()))
                    << what << " amount of " << seat << " under the board";
                if (seat != kBoardSeat) continue;
                for (const TChip& chip : stacks[size_t(seat)])
                    EXPECT_FALSE(chip.Rect.intersects(card.Panel_Rect())) << what << " pot's chip";
            }
            for (const TCard& card : player.Cards) {
                if (card.Visible) {
                    EXPECT_TRUE(same(card.Panel_Rect().adjusted(2, 2, -2, -2)))
                        << what << " card of " << seat;
                }
            }
            // Its rounded corners and soft edge are felt: a wide stack may show there, under it.
            if (seat < kChairs) {
                EXPECT_TRUE(same(Seat_Items(table.Points, seat).Plate.adjusted(6, 1, -6, -1)))
                    << what << " plate " << seat;
            }
        }
        for (int seat = 0; seat < kSeatCount; ++seat) table.Player(seat).Chips = stacks[size_t(seat)];
    }
}

}  // namespace
