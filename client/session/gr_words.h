#pragma once
// Words of a received game line, and the slot numbers they carry. No widgets: the fuzz build
// and the unit tests use these alone.
#include <QString>
#include <QStringList>
#include <optional>

// The line split at single blanks, counted from 0; two blanks in a row give an empty word.
QStringList Line_Words(const QString& line);
// The words of line with a blank appended after its last field (an empty last word), without
// making that text.
QStringList Line_Words_Blank_Ended(const QString& line);

// A received line's text with the blank after its last field, for the handlers that read the
// raw line: made on the first ask, so a line read by its words alone is not copied.
class TLine_Text {
public:
    // text ends with that blank already when blankEnded.
    TLine_Text(const QString& text, bool blankEnded) : text_(text), blank_ended_(blankEnded) {}
    TLine_Text(const TLine_Text&) = delete;
    TLine_Text& operator=(const TLine_Text&) = delete;

    const QString& operator()() const {
        if (blank_ended_) return text_;
        if (!made_) {
            made_ = true;
            with_blank_.reserve(text_.size() + 1);
            with_blank_ += text_;
            with_blank_ += u' ';
        }
        return with_blank_;
    }

private:
    const QString& text_;
    const bool blank_ended_;
    mutable bool made_ = false;
    mutable QString with_blank_;
};

// Word i, or an empty text past the end.
QString Word_At(const QStringList& words, int i);

// The value of the first key=value word whose key equals key (case-insensitively, as the
// server's keys are read); empty when none.
QString Word_Value(const QStringList& words, const QString& key);

// The slot a word names: the whole word as a decimal number of at most 9 digits, nothing else
// (no sign, no blank). "12" is slot 12, never slot 1.
std::optional<int> Slot_Of(QStringView word);
inline std::optional<int> Slot_Of(const QString& word) {
    return Slot_Of(QStringView(word));
}

// A strict whole number for a server value (optional sign, digits); none for anything else.
std::optional<qint64> Whole_Number_Of(const QString& text);
