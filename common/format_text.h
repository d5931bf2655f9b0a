#pragma once
#include <QString>
#include <QVariantList>

// Delphi-style Format for texts that come from language files and settings:
//   "%" [index ":"] ["-"] [width] ["." precision] type, with type d, u, x, e, f, g, n or s
//   (either case), "*" for index, width or precision taken from the arguments, "%%" for "%".
// It never fails and never reads past its arguments: a conversion without an argument left,
// an unknown type or a lone "%" is copied as written; an argument of another kind is converted
// (a number for %s, a text that reads as a number for %d or %f, else the text itself). Widths
// and precisions are capped so that no text can ask for a huge result.
QString Format_Text(const QString& format, const QVariantList& args = {});
