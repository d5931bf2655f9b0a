#pragma once
// The words of one tournament line, read without ever going past the end: a missing word is
// an empty text, so handlers check Count() once and read freely.
#include <QString>
#include <QStringList>
#include <optional>

class TTourn_Words {
public:
    // The lobby appends one blank to every received line; the empty words it leaves at the
    // end are not the server's and are dropped here.
    explicit TTourn_Words(QStringList words);

    int Count() const { return int(w_.size()); }
    const QStringList& All() const { return w_; }
    QString At(int i) const { return i >= 0 && i < w_.size() ? w_.at(i) : QString(); }
    // Key and value of word i, split at its first "="; a word without one has an empty value.
    QString Key(int i) const;
    QString Value(int i) const;
    // The value of the first word whose key is key, among all words; none when absent.
    std::optional<QString> Lookup(const QString& key) const;
    // Words from i to the last, each followed by sep.
    QString Join_From(int i, const QString& sep) const;
    // The line's words joined with single blanks.
    QString Line() const { return w_.join(u' '); }

private:
    QStringList w_;
};

// A strict whole number (optional sign, digits, surrounding blanks allowed).
std::optional<qint64> Tourn_Number(const QString& text);
