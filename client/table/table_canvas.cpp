#include "client/table/table_canvas.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

#include "client/table/table_form.h"

namespace {
const qint64 kChipValues[14] = {1,    5,     10,    25,     50,     100,     500,
                                2500, 10000, 50000, 100000, 500000, 2500000, 10000000};
}

QList<qint64> Chips_Of(qint64 cents) {
    QList<qint64> chips;
    for (int i = 13; i >= 0 && cents > 0 && chips.size() < 20; --i)
        while (cents >= kChipValues[i] && chips.size() < 20) {
            chips.append(kChipValues[i]);
            cents -= kChipValues[i];
        }
    return chips;
}

namespace {

// Card and chip pictures are drawn once and reused by every table.
const QPixmap& Card_Picture(const QString& code) {
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(code);
    if (it != cache.end()) return *it;
    QPixmap pm(Card_Width, Card_Height);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(code == u"xx" ? QColor(40, 60, 160) : QColor(250, 250, 250));
    p.setPen(QColor(0, 0, 0));
    p.drawRoundedRect(QRectF(0.5, 0.5, Card_Width - 1, Card_Height - 1), 3, 3);
    if (code != u"xx")
        p.drawText(QRect(3, 2, Card_Width - 3, Card_Height - 2), Qt::AlignLeft | Qt::AlignTop,
                   code);
    p.end();
    return *cache.insert(code, pm);
}

const QPixmap& Chip_Picture(qint64 value) {
    static QHash<qint64, QPixmap> cache;
    auto it = cache.find(value);
    if (it != cache.end()) return *it;
    QPixmap pm(17, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromHsv(int((value * 37) % 360), 160, 220));
    p.setPen(QColor(0, 0, 0, 120));
    p.drawEllipse(QRectF(0.5, 0.5, 16, 11));
    p.end();
    return *cache.insert(value, pm);
}

}  // namespace

TTable_Canvas::TTable_Canvas(TfrmTable* table) : QWidget(table), table_(table) {
    setObjectName(QStringLiteral("PanelMesa"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTable_Canvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The felt, without antialiasing: it is the largest surface and is redrawn at every size.
    p.fillRect(rect(), QColor(20, 40, 30));
    // Rim and cloth as two filled ovals: a wide pen's stroke costs more than a fill.
    const QRectF rim =
        QRectF(rect()).adjusted(width() * 0.08, height() * 0.12, -width() * 0.08, -height() * 0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 30));
    p.drawEllipse(rim);
    p.setBrush(QColor(30, 110, 60));
    p.drawEllipse(rim.adjusted(8, 8, -8, -8));

    const TTable_Layout& l = table_->Layout;
    const TTable_State& s = table_->State;
    // Plates, cards and bets of every seat, then the pot and the board.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < kSeats; ++i) {
        const TPlayer& pl = table_->Players[i];
        if (pl.Back_Visible) {
            p.setBrush(QColor(25, 25, 25, 220));
            p.drawRoundedRect(pl.Back_Image, 6, 6);
        }
    }
    auto drawCards = [&](const TPlayer& pl) {
        auto one = [&](const TCard& c) {
            if (c.visible && !c.code.isEmpty() && c.code != u"00")
                p.drawPixmap(c.pos, Card_Picture(c.code));
        };
        if (pl.First_Card_On_Top)
            for (int k = kSeatCards - 1; k >= 0; --k) one(pl.Cards[k]);
        else
            for (int k = 0; k < kSeatCards; ++k) one(pl.Cards[k]);
    };
    auto drawChips = [&](QPoint at, qint64 cents) {
        const QList<qint64> chips = Chips_Of(cents);
        for (int k = 0; k < chips.size(); ++k)
            p.drawPixmap(at + QPoint(0, -3 * k), Chip_Picture(chips[k]));
    };
    for (int i = 0; i <= kSeats; ++i) {
        drawCards(table_->Players[i]);
        if (s.seats[i].bet > 0) drawChips(l.Bet_Pos[i], s.seats[i].bet);
    }
    if (s.Dealer_Shown) {
        p.setBrush(QColor(245, 245, 245));
        p.setPen(QColor(0, 0, 0));
        const QRect button(l.dealer_button, QSize(21, 21));
        p.drawEllipse(button);
        p.drawText(button, Qt::AlignCenter, QStringLiteral("D"));
    }
}
