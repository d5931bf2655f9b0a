#pragma once
#include <QColor>
#include <QWidget>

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
