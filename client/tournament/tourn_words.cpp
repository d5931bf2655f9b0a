/*
 * Splits a line's words into keys and values, joins their tail and parses whole numbers, answering
 * absent or malformed input with an empty text or no value.
 */
#include "client/tournament/tourn_words.h"

TTourn_Words::TTourn_Words(QStringList words) : w_(std::move(words)) {
    while (!w_.isEmpty() && w_.last().isEmpty()) w_.removeLast();
}

QString TTourn_Words::Key(int i) const {
    const QString w = At(i);
    const qsizetype eq = w.indexOf(u'=');
    return eq < 0 ? w : w.left(eq);
}

QString TTourn_Words::Value(int i) const {
    const QString w = At(i);
    const qsizetype eq = w.indexOf(u'=');
    return eq < 0 ? QString() : w.mid(eq + 1);
}

std::optional<QString> TTourn_Words::Lookup(const QString& key) const {
    for (const QString& w : w_) {
        const qsizetype eq = w.indexOf(u'=');
        if (eq >= 0 && QStringView(w).left(eq) == key) return w.mid(eq + 1);
    }
    return std::nullopt;
}

QString TTourn_Words::Join_From(int i, const QString& sep) const {
    QString out;
    // A negative start reads from word 0, and one past the end gives an empty text. The words a
    // and b joined with a blank give "a b ", separator last.
    for (int k = std::max(i, 0); k < w_.size(); ++k) out += w_.at(k) + sep;
    return out;
}

std::optional<qint64> Tourn_Number(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}
