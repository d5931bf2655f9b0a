#pragma once
#include <QColor>
#include <QString>

class QWidget;

namespace platform {

// The skin every box, question and dialog of the client is drawn in: the window colour of the
// settings, text that stands out from it, and the skin's buttons and edits. A dialog given the
// skin keeps it whatever style its parent passes down.
QString Dialog_Skin();
// The skin on this window colour (the lobby sets it from the settings).
void Set_Dialog_Background(const QColor& window);
QColor Dialog_Background();
// The colour text takes on that window colour.
QColor Dialog_Text_Color();
// Text that stands out from any background colour.
QColor Text_Color_On(const QColor& background);
void Apply_Dialog_Skin(QWidget* dialog);

}  // namespace platform
