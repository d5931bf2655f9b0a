#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "client/session/gr_words.h"

// More readers of a received game line's words (Line_Words, Word_At and Slot_Of are shared
// with the GR routing).

// A slot word (Slot_Of, blanks around it allowed) that names one of count slots; empty when it
// is not a number or out of range.
std::optional<int> Slot_Number(QStringView word, qsizetype count);
inline std::optional<int> Slot_Number(const QString& word, qsizetype count) {
    return Slot_Number(QStringView(word), count);
}

// The value of the first key=value word whose key equals name without regard to case (the
// string list's name-value lookup); found tells whether there was one.
QString Name_Value(const QStringList& words, const QString& name, bool* found = nullptr);

// The first character upper-cased when it is a letter a to z.
QString Upper_First(QString text);

// A CHAT line: "CHAT", the slot word, then the text, which is cut at its first ":" into the
// sender and the message. The text starts right after the slot word whatever it holds.
struct TChat_Line {
    QString slot;
    QString sender;
    QString message;
    bool empty = true;  // no text after the slot word
};
std::optional<TChat_Line> Cut_Chat_Line(const QString& line);
// Whether the chat pass reads the line: its first word (up to the first blank), trimmed, is
// CHAT. Only such lines are queued for that pass.
bool Can_Be_Chat(QStringView line);

// "%.2f" of cents / 100, exact for every 64-bit amount.
QString Format_Cents(qint64 cents);

// The text with the first occurrence of what replaced by by.
QString Replace_First(QString text, const QString& what, const QString& by);

// The cents of code in the words of a balance line (code=cents); empty when the code is absent
// or its value is not a whole number.
std::optional<qint64> Balance_Of(const QStringList& words, const QString& code);
