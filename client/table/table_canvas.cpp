#include "client/table/table_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

#include "client/table/table_form.h"
#include "client/table/table_paint.h"

TTable_Canvas::TTable_Canvas(TfrmTable* table) : QWidget(table), table_(table) {
    setObjectName(QStringLiteral("PanelMesa"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    frame_.setSingleShot(true);
    connect(&frame_, &QTimer::timeout, this, [this] {
        booked_ = true;
        update();
    });
}

namespace {
constexpr qint64 kFrameMs = 20;
}  // namespace

void TTable_Canvas::Paint_Soon() {
    // Every line asks: once a paint is booked, no clock is read until it is painted.
    if (booked_ || frame_.isActive()) return;
    const qint64 since = painted_.isValid() ? painted_.elapsed() : kFrameMs;
    if (since >= kFrameMs) {
        booked_ = true;
        update();
    } else {
        frame_.start(int(kFrameMs - since));
    }
}

void TTable_Canvas::paintEvent(QPaintEvent*) {
    // The screen's ratio now: a window moved to another screen paints its pictures anew.
    painted_.start();
    booked_ = false;
    table_->Pictures.Set_Ratio(devicePixelRatioF());
    QPainter p(this);
    Paint_Table(p, table_->Game(), table_->Pictures, table_->Option_On(9));
}

void TTable_Canvas::mousePressEvent(QMouseEvent* e) {
    if (TCard* card = Card_At(table_->Game(), e->position().toPoint())) {
        card->Image_Click();
        update();
    } else if (e->button() == Qt::LeftButton) {
        // A seat's avatar (Image12Click) asks for the player's profile.
        const QPoint at = e->position().toPoint();
        for (int seat = 0; seat < kChairs; ++seat)
            if (table_->Game().Player(seat).Avatar_Visible &&
                Seat_Items(table_->Game().Points, seat).Avatar.contains(at)) {
                table_->Image12Click(seat);
                break;
            }
    }
    QWidget::mousePressEvent(e);
}

void TTable_Canvas::mouseReleaseEvent(QMouseEvent* e) {
    table_->Seat_MouseUp(e->position().toPoint(), e->button());
    QWidget::mouseReleaseEvent(e);
}

void TTable_Canvas::mouseDoubleClickEvent(QMouseEvent* e) {
    table_->Seat_DoubleClick(e->position().toPoint());
    QWidget::mouseDoubleClickEvent(e);
}

void TTable_Canvas::mouseMoveEvent(QMouseEvent* e) {
    table_->Seat_MouseMove(e->position().toPoint());
    QWidget::mouseMoveEvent(e);
}

void TTable_Canvas::leaveEvent(QEvent* e) {
    table_->Seat_MouseMove(QPoint(-1, -1));
    QWidget::leaveEvent(e);
}

bool TTable_Canvas::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(e);
        const QString hint = table_->Seat_ToolTip(help->pos());
        // Notes are the player's own text: shown as it is, never read as markup.
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(hint), this);
        return true;
    }
    return QWidget::event(e);
}
