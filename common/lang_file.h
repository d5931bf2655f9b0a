#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// Removes leading and trailing characters up to U+0020 (blanks and control characters).
QString Trim_Blanks(const QString& text);

// The lines of a language file: UTF-8, a leading byte-order mark dropped, lines split at
// CR LF, LF or CR.
QStringList Read_Lang_Lines(const QByteArray& data);

// The text of key in lines of the form key "=" text: the part before a line's first "=" is its
// key, taken exactly and matched without regard to case; the first line holding the key wins
// and its text comes back trimmed. nullopt when no line holds the key.
std::optional<QString> Find_Lang_Text(const QStringList& lines, const QString& key);

// The lines of one loaded language file, with an index over their keys.
class Lang_Table {
public:
    void Load(const QStringList& lines);
    void Clear();
    bool Empty() const { return lines_.isEmpty(); }
    const QStringList& Lines() const { return lines_; }
    // Same rule as Find_Lang_Text.
    std::optional<QString> Text(const QString& key) const;

private:
    QStringList lines_;
    QHash<QString, qsizetype> index_;  // case-folded key -> first line holding it
    // Each key as a line spells it -> its text by the rule above: a window asks for the same
    // texts at every line, most of them spelled as the file spells them.
    QHash<QString, QString> spelled_;
};
