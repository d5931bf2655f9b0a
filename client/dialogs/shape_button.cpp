#include "client/dialogs/shape_button.h"

#include <QPainter>

TShape_Button::TShape_Button(const char* name, QColor color, QWidget* parent)
    : QWidget(parent), color_(color) {
    setObjectName(QLatin1StringView(name));
    setCursor(Qt::PointingHandCursor);
}

void TShape_Button::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QVariant set = property("shapeColor");
    QColor color = set.isValid() ? set.value<QColor>() : color_;
    if (!isEnabled() && Disabled_Color.isValid()) color = Disabled_Color;
    p.setPen(QPen(color, 1));
    p.setBrush(color);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
