#pragma once
// The colours of a buy-in error strip, shared by the table and tournament windows: the text in
// Color_msg_error, on a strip that keeps its colour when the text stands out from it, else is
// darkened (or, for a dark text, lightened) until it does.
#include <QColor>
#include <QString>

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double Contrast_Ratio(const QColor& a, const QColor& b);
// The strip's colour nearest to strip on which text reaches ratio.
QColor Readable_Strip(const QColor& text, const QColor& strip, double ratio = 4.0);
// The strip of the buy-in error panels.
inline const QColor kError_Strip{0xDF, 0x48, 0x48};
// The style sheets of the strip and its label for the text colour Color_msg_error.
QString Error_Strip_Style(int msgErrorColor);
QString Error_Label_Style(int msgErrorColor);
