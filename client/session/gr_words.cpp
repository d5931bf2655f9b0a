/*
 * Splits a received line into words, then reads them by position, by key or as numbers. A missing
 * word or key gives an empty text and a malformed number gives nullopt, so short lines need no
 * length check first.
 */
#include "client/session/gr_words.h"

namespace {

// As split(' '), empty words kept, with the list allocated once for the words and extra more.
QStringList Split_Blanks(const QString& line, qsizetype extra) {
    QStringList words;
    words.reserve(line.count(u' ') + 1 + extra);
    qsizetype from = 0;
    for (qsizetype end; (end = line.indexOf(u' ', from)) >= 0; from = end + 1)
        words.append(line.mid(from, end - from));
    words.append(line.mid(from));
    return words;
}

}  // namespace

QStringList Line_Words(const QString& line) {
    return Split_Blanks(line, 0);
}

QStringList Line_Words_Blank_Ended(const QString& line) {
    QStringList words = Split_Blanks(line, 1);
    words.append(line.mid(line.size()));  // empty, not null, as the split of the blank gives
    return words;
}

QString Word_At(const QStringList& words, int i) {
    return i >= 0 && i < words.size() ? words.at(i) : QString();
}

QString Word_Value(const QStringList& words, const QString& key) {
    for (const QString& w : words) {
        const qsizetype eq = w.indexOf(u'=');
        if (eq < 0) continue;
        // The first '=' splits, so "k=a=b" yields "a=b"; a key with nothing after it reads as
        // empty, like a missing one.
        if (QStringView(w).left(eq).compare(key, Qt::CaseInsensitive) == 0) return w.mid(eq + 1);
    }
    return {};
}

std::optional<int> Slot_Of(QStringView word) {
    // Nine digits reach at most 999999999, so the sum below cannot overflow an int.
    if (word.isEmpty() || word.size() > 9) return std::nullopt;
    int value = 0;
    for (const QChar c : word) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

std::optional<qint64> Whole_Number_Of(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // Empty text and values beyond the qint64 range end here too.
    if (!ok) return std::nullopt;
    return v;
}
