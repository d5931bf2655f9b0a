/*
 * Splits the bytes of a language file into lines and finds the text that belongs to a key.
 * Find_Lang_Text searches the lines from the top at each call, while Lang_Table walks them once in
 * Load and then answers from two hashes. Both hashes derive from lines_, so all three are replaced
 * or cleared together.
 */
#include "common/lang_file.h"

QString Trim_Blanks(const QString& text) {
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b).unicode() <= 0x20) ++b;
    while (e > b && text.at(e - 1).unicode() <= 0x20) --e;
    return text.mid(b, e - b);
}

QStringList Read_Lang_Lines(const QByteArray& data) {
    QByteArray bytes = data;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    const QString text = QString::fromUtf8(bytes);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r') continue;
        lines.append(text.mid(start, i - start));
        // Skips the LF of a CR LF pair, which would otherwise add an empty line.
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

std::optional<QString> Find_Lang_Text(const QStringList& lines, const QString& key) {
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        if (QStringView(line).left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return Trim_Blanks(line.mid(eq + 1));
    }
    return std::nullopt;
}

namespace {

QString Text_Of_Line(const QString& line) {
    return Trim_Blanks(line.mid(line.indexOf(u'=') + 1));
}

}  // namespace

void Lang_Table::Load(const QStringList& lines) {
    lines_ = lines;
    index_.clear();
    spelled_.clear();
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const qsizetype eq = lines_.at(i).indexOf(u'=');
        if (eq < 0) continue;
        const QString key = lines_.at(i).left(eq);
        const QString folded = key.toCaseFolded();
        auto first = index_.constFind(folded);
        if (first == index_.constEnd()) first = index_.insert(folded, i);
        // The text comes from the first line of the folded key, not from this one: after "Ok=A", a
        // line "OK=B" stores "A" for "OK". Otherwise the exact lookup in Text would break the rule
        // that the first line wins.
        if (!spelled_.contains(key)) spelled_.insert(key, Text_Of_Line(lines_.at(*first)));
    }
}

void Lang_Table::Clear() {
    lines_.clear();
    index_.clear();
    spelled_.clear();
}

std::optional<QString> Lang_Table::Text(const QString& key) const {
    if (const auto s = spelled_.constFind(key); s != spelled_.constEnd()) return *s;
    // Reached for spellings that no line uses; the text is then cut from its line at each call.
    const auto it = index_.constFind(key.toCaseFolded());
    if (it == index_.constEnd()) return std::nullopt;
    return Text_Of_Line(lines_.at(*it));
}
