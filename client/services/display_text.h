#pragma once
#include <QString>

// The one road by which server text reaches the screen.
//
// Server text as it may be shown in a title, on a canvas or in a grid: without control
// characters (C0, DEL, C1) and without the characters that mark, embed, override or isolate a
// writing direction, so no text can ring, escape a terminal or draw itself reversed. Line and
// paragraph separators (U+2028, U+2029) become blanks: a piece of server text never breaks a
// line. Markup is not touched: the labels show it as literal text. Each piece is filtered
// before the program joins pieces with line breaks of its own.
QString Displayable_Text(const QString& text);
// The same, keeping line feeds when keepBreaks: for a text the program has already joined.
QString Displayable_Text(const QString& text, bool keepBreaks);

// Installed once on the application (display_guard.cpp): the last stage of the road, for a
// window that forgot the first. Before a label or a button paints, and when a window title or an item-view cell
// is shown, what Displayable_Text removes goes (in labels and cells the program's own line
// feeds stay: a received line never holds one). The message log escapes its lines before.
void Guard_Display();
