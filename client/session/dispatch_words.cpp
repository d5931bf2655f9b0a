/*
 * Cuts and converts the words of game lines. Missing or malformed input comes back as an empty
 * optional or a cleared found flag, so callers can tell it from a real zero or empty value.
 * Balance_Of builds on Name_Value, and Can_Be_Chat is a cheap test for lines Cut_Chat_Line may
 * accept.
 */
#include "client/session/dispatch_words.h"

#include "common/fields.h"

std::optional<int> Slot_Number(QStringView word, qsizetype count) {
    const std::optional<int> slot = Slot_Of(word.trimmed());
    // count is exclusive: with 4 slots, 3 passes and 4 doesn't.
    if (!slot || *slot >= count) return std::nullopt;
    return slot;
}

QString Name_Value(const QStringList& words, const QString& name, bool* found) {
    for (const QString& w : words) {
        const qsizetype eq = w.indexOf(u'=');
        // The first match wins, and a word starting with "=" has no name. Later equals signs stay
        // in the value.
        if (eq > 0 && QStringView(w).left(eq).compare(name, Qt::CaseInsensitive) == 0) {
            if (found) *found = true;
            return w.mid(eq + 1);
        }
    }
    if (found) *found = false;
    return {};
}

QString Upper_First(QString text) {
    if (!text.isEmpty() && text[0] >= u'a' && text[0] <= u'z') text[0] = text[0].toUpper();
    return text;
}

std::optional<TChat_Line> Cut_Chat_Line(const QString& line) {
    const qsizetype first = line.indexOf(u' ');
    if (first < 0 || line.left(first).trimmed() != u"CHAT") return std::nullopt;
    const qsizetype second = line.indexOf(u' ', first + 1);
    TChat_Line chat;
    chat.slot = second < 0 ? line.mid(first + 1) : line.mid(first + 1, second - first - 1);
    const QString text = second < 0 ? QString() : line.mid(second + 1).trimmed();
    chat.empty = text.isEmpty();
    // "CHAT 2 Ann: hi" gives slot "2", sender "Ann" and message " hi", its blank kept. Without a
    // colon, -1 + 1 = 0 makes the whole text the message.
    const qsizetype colon = text.indexOf(u':');
    chat.sender = colon < 0 ? QString() : text.left(colon);
    chat.message = text.mid(colon + 1);
    return chat;
}

QString Format_Cents(qint64 cents) {
    // Negating as unsigned keeps the lowest qint64 from overflowing. The sign is added separately,
    // so -5 gives "-0.05".
    const quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    const QString fraction = QString::number(magnitude % 100).rightJustified(2, u'0');
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + u'.' +
           fraction;
}

QString Replace_First(QString text, const QString& what, const QString& by) {
    const qsizetype at = text.indexOf(what);
    if (at >= 0) text.replace(at, what.size(), by);
    return text;
}

std::optional<qint64> Balance_Of(const QStringList& words, const QString& code) {
    bool found = false;
    const QString value = Name_Value(words, code, &found);
    if (!found) return std::nullopt;
    bool ok = false;
    const qint64 cents = value.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return cents;
}

bool Can_Be_Chat(QStringView line) {
    // Every game line is asked: a first character that is neither C nor a blank ends it.
    if (line.isEmpty() || (line.front() != u'C' && !line.front().isSpace())) return false;
    const qsizetype blank = line.indexOf(u' ');
    // A bare "CHAT" passes here, though Cut_Chat_Line rejects it for lacking a blank.
    return line.left(blank < 0 ? line.size() : blank).trimmed() == u"CHAT";
}
