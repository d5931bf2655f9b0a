#pragma once
#include <QString>

// Server text as it may be shown in a title, on a canvas or in a grid: without control
// characters (C0, DEL, C1) and without the characters that embed, override or isolate a
// writing direction, so no text can ring, escape a terminal or draw itself reversed.
QString Displayable_Text(const QString& text);
