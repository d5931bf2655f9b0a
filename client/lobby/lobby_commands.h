#pragma once
// Small rules of the lobby's commands, apart so a test can call them.
#include <QColor>
#include <QString>
#include <optional>

class QWidget;

// The refer-a-friend button of the promotion's "BUTTON" record: caption, colour text "r,g,b"
// and target (an address, or "Refer_a_Friend" for the refer-a-friend data window).
extern QString ReferButton_Caption;
extern QString ReferButton_Color;
extern QString ReferButton_Link;
extern const QColor Accent_Color;

// Each of red, green and blue times 0.8, rounded.
QColor Hover_Color(const QColor& c);
// The brush and pen colour of a shape button.
void Set_Shape_Color(QWidget* shape, const QColor& color);
// "r,g,b" with three whole numbers 0-255; anything else gives none.
std::optional<QColor> Parse_RGB_Text(const QString& text);
// A whole address as it is; a relative link joined to base with exactly one "/".
QString Join_Web_Address(const QString& base, const QString& link);
