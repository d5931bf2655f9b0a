#pragma once
#include <QString>
#include <QStringList>
#include <utility>

// Field parsing of received lines. None of these fail: a missing field is an empty text.

// The n-th field (counted from 1) of text, fields separated by the one character sep.
// n = 0 or n past the last field gives an empty text; empty fields count.
QString Parse(QChar sep, const QString& text, int n);

// Appends every field of text, split at the non-empty separator sep, to list and returns it.
// The list is not cleared; an empty text adds one empty item.
QStringList& Split_String(const QString& text, const QString& sep, QStringList& list);

// The part before the first separator and everything after it; without one, text and "".
std::pair<QString, QString> Split_Two(const QString& text, QChar sep);

// Lenient number reading for server values: a plain "." decimal number, or else a scan that
// skips every character that is not a digit, a leading "-" or the first ".".
long double Str_To_Float(const QString& text);

// Control characters (CR, LF, TAB, ...) become blanks, so no text can add a protocol line.
QString Blank_Controls(const QString& text);
