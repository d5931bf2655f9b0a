/*
 * Draws the coloured rounded rectangles that serve as buttons and lays a separate caption label
 * over each. The colour travels through a dynamic property: Set_Shape_Color writes it and asks for
 * a repaint, and paintEvent reads it back. Place_ShapeButton joins the steps, from colour text to
 * placed shape and label.
 */
#include "client/dialogs/shape_button.h"

#include <QLabel>
#include <QPainter>
#include <QStringList>

TShape_Button::TShape_Button(const char* name, QColor color, QWidget* parent)
    : QWidget(parent), color_(color) {
    setObjectName(QLatin1StringView(name));
    setCursor(Qt::PointingHandCursor);
}

void TShape_Button::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The constructor's colour counts only until the property is set; Disabled_Color overrides
    // both.
    const QVariant set = property("shapeColor");
    QColor color = set.isValid() ? set.value<QColor>() : color_;
    if (!isEnabled() && Disabled_Color.isValid()) color = Disabled_Color;
    p.setPen(QPen(color, 1));
    p.setBrush(color);
    // The half-pixel inset keeps the outline inside the widget: a width of 100 is drawn from 0.5
    // to 99.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

const QColor Accent_Color(72, 117, 27);

// The accent 72,117,27 becomes 58,94,22.
QColor Hover_Color(const QColor& c) {
    return QColor(qRound(c.red() * 0.8), qRound(c.green() * 0.8), qRound(c.blue() * 0.8));
}

void Set_Shape_Color(QWidget* shape, const QColor& color) {
    if (!shape) return;
    shape->setProperty("shapeColor", color);
    shape->update();
}

std::optional<QColor> Parse_RGB_Text(const QString& text) {
    // "72, 117, 27" passes because parts are trimmed; "72,117" and "256,0,0" give none.
    const QStringList parts = text.split(u',');
    if (parts.size() != 3) return std::nullopt;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || rgb[i] < 0 || rgb[i] > 255) return std::nullopt;
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

void Place_ShapeButton(int left, int top, QWidget* panel, const QString& caption, QLabel* label,
                       const QString& colorText, QWidget* shape) {
    if (!shape || !label) return;
    label->setText(QString(caption).replace(u'_', u' '));
    // Sized first, because the centring below reads the label's width and height.
    label->adjustSize();
    if (panel) shape->setParent(panel);
    // A colour text that is not three numbers 0-255 keeps the accent colour.
    Set_Shape_Color(shape, Parse_RGB_Text(colorText).value_or(Accent_Color));
    shape->move(left, top);
    shape->show();
    label->setParent(shape->parentWidget());
    label->move(left + (shape->width() - label->width()) / 2,
                top + (shape->height() - label->height()) / 2);
    label->show();
    // Shape and label are siblings, so the label must be on top to be seen.
    label->raise();
}
