#include "client/table/table_canvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "client/table/table_form.h"
#include "client/table/table_paint.h"

TTable_Canvas::TTable_Canvas(TfrmTable* table) : QWidget(table), table_(table) {
    setObjectName(QStringLiteral("PanelMesa"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTable_Canvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Paint_Table(p, *table_, table_->Pictures, table_->Seat_Host.Option_On(9));
}

void TTable_Canvas::mousePressEvent(QMouseEvent* e) {
    if (TCard* card = Card_At(*table_, e->position().toPoint())) {
        card->Image_Click();
        update();
    }
    QWidget::mousePressEvent(e);
}
