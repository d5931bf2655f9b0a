#pragma once
#include <QColor>
#include <QWidget>
#include <optional>

class QLabel;

// A rounded rectangle that a caption label lies on: the forms' coloured buttons. Its colour
// is the "shapeColor" property (Set_Shape_Color); a disabled shape draws its own greyed colour
// when one is given.
class TShape_Button : public QWidget {
public:
    TShape_Button(const char* name, QColor color, QWidget* parent);
    QColor Disabled_Color;  // invalid: a disabled shape keeps its colour

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor color_;
};

extern const QColor Accent_Color;

// Each of red, green and blue times 0.8, rounded.
QColor Hover_Color(const QColor& c);
// The brush and pen colour of a shape button.
void Set_Shape_Color(QWidget* shape, const QColor& color);
// "r,g,b" with three whole numbers 0-255; anything else gives none.
std::optional<QColor> Parse_RGB_Text(const QString& text);
// The caption ("_" as blanks) centred on the shape, both placed at (left, top) of panel (the
// shape's own parent when none) and shown; a colour text that is not "r,g,b" keeps the accent.
void Place_ShapeButton(int left, int top, QWidget* panel, const QString& caption, QLabel* label,
                       const QString& colorText, QWidget* shape);
