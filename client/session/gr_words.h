#pragma once
// Words of a received game line, and the slot numbers they carry. No widgets: the fuzz build
// and the unit tests use these alone.
#include <QString>
#include <QStringList>
#include <optional>

// The line split at single blanks, counted from 0; two blanks in a row give an empty word.
QStringList Line_Words(const QString& line);

// Word i, or an empty text past the end.
QString Word_At(const QStringList& words, int i);

// The value of the first key=value word whose key equals key (case-insensitively, as the
// server's keys are read); empty when none.
QString Word_Value(const QStringList& words, const QString& key);

// The slot a word names: the whole word as a decimal number of at most 9 digits, nothing else
// (no sign, no blank). "12" is slot 12, never slot 1.
std::optional<int> Slot_Of(const QString& word);

// A strict whole number for a server value (optional sign, digits); none for anything else.
std::optional<qint64> Whole_Number_Of(const QString& text);
