#pragma once
// Small rules of the lobby's commands, apart so a test can call them.
#include <QColor>
#include <QString>
#include <optional>

#include "client/dialogs/shape_button.h"

class QWidget;

// The refer-a-friend button of the promotion's "BUTTON" record: caption, colour text "r,g,b"
// and target (an address, or "Refer_a_Friend" for the refer-a-friend data window).
extern QString ReferButton_Caption;
extern QString ReferButton_Color;
extern QString ReferButton_Link;
// A whole address as it is; a relative link joined to base with exactly one "/".
QString Join_Web_Address(const QString& base, const QString& link);
