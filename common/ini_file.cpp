/*
 * Reads and changes INI text held as a list of lines, each with its own line end. No parsed copy
 * is kept: every lookup runs Parse_Line over the lines again from the top, so a written value is
 * seen by the next read. ValueExists, the Read functions and WriteString all find their line
 * through Find_Key and therefore agree on which one counts. Parse_Ini_Integer needs no IniFile and
 * serves ReadInteger.
 */
#include "common/ini_file.h"

#include <climits>

namespace {

bool Same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

int Parse_Ini_Integer(const QString& text, bool* ok) {
    *ok = false;
    QStringView s(text);
    s = s.trimmed();
    bool negative = false;
    // The sign comes before the base mark, so "-$10" is -16.
    if (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+')) {
        negative = s[0] == u'-';
        s = s.mid(1);
    }
    int base = 10;
    if (s.startsWith(u'$')) {
        base = 16;
        s = s.mid(1);
    } else if (s.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s = s.mid(2);
    }
    if (s.isEmpty()) return 0;
    qint64 value = 0;
    for (QChar c : s) {
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        else
            return 0;
        // Checking the limit after each digit keeps value far from overflowing qint64. The decimal
        // limit is one above INT_MAX so that "-2147483648" gets through; the same digits without
        // "-" fail the range test at the end.
        value = value * base + digit;
        // Hexadecimal texts may spell the negative integers as their 32-bit pattern.
        if (value > (base == 16 ? qint64(0xFFFFFFFF) : qint64(0x80000000))) return 0;
    }
    // "$FFFFFFFF" becomes 4294967295 - 4294967296 = -1.
    if (base == 16 && value > 0x7FFFFFFF) value -= qint64(0x100000000);
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return 0;
    *ok = true;
    return int(value);
}

IniFile IniFile::FromText(const QString& text) {
    IniFile ini;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        const qsizetype eolLen = (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
        ini.lines_.append({text.mid(start, i - start), text.mid(i, eolLen)});
        // Steps onto the LF of a CR LF pair, which would otherwise count as a second, empty line.
        i += eolLen - 1;
        start = i + 1;
    }
    // Only a last line without a line end is left over here; its empty eol lets Text() give back
    // the same characters.
    if (start < n) ini.lines_.append({text.mid(start), QString()});
    return ini;
}

QString IniFile::Text() const {
    QString out;
    for (const Line& l : lines_) out += l.text + l.eol;
    return out;
}

IniFile::Parsed IniFile::Parse_Line(const QString& text) {
    Parsed p;
    const QString s = text.trimmed();
    if (s.isEmpty() || s.startsWith(u';')) return p;
    // Tested before "=", so "[a=b]" is a section header and not a key.
    if (s.startsWith(u'[') && s.endsWith(u']') && s.size() >= 2) {
        p.kind = Kind::Section;
        p.name = s.mid(1, s.size() - 2).trimmed();
        return p;
    }
    // The first "=" divides the line, so "a=b=c" has the value "b=c".
    const qsizetype eq = s.indexOf(u'=');
    if (eq < 0) return p;
    p.kind = Kind::Key;
    p.name = s.left(eq).trimmed();
    p.value = s.mid(eq + 1).trimmed();
    return p;
}

bool IniFile::HasSections() const {
    for (const Line& l : lines_)
        if (Parse_Line(l.text).kind == Kind::Section) return true;
    return false;
}

bool IniFile::SectionExists(const QString& section) const {
    for (const Line& l : lines_) {
        const Parsed p = Parse_Line(l.text);
        if (p.kind == Kind::Section && Same(p.name, section)) return true;
    }
    return false;
}

qsizetype IniFile::Find_Key(const QString& section, const QString& key) const {
    // Set anew at each header, so keys before the first one never match, and the search goes on
    // into later sections of the same name.
    bool inSection = false;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const Parsed p = Parse_Line(lines_[i].text);
        if (p.kind == Kind::Section)
            inSection = Same(p.name, section);
        else if (p.kind == Kind::Key && inSection && Same(p.name, key))
            return i;
    }
    return -1;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
    return Find_Key(section, key) >= 0;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    const qsizetype i = Find_Key(section, key);
    return i < 0 ? def : Parse_Line(lines_[i].text).value;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
    const qsizetype i = Find_Key(section, key);
    if (i < 0) return def;
    bool ok = false;
    const int v = Parse_Ini_Integer(Parse_Line(lines_[i].text).value, &ok);
    return ok ? v : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    // def travels as 1 or 0 and so comes back unchanged when the key is missing or its value is no
    // integer.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

QString IniFile::Line_End() const {
    // New lines take the first line end found in the text; CR LF serves when there is none.
    for (const Line& l : lines_)
        if (!l.eol.isEmpty()) return l.eol;
    return QStringLiteral("\r\n");
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const qsizetype at = Find_Key(section, key);
    if (at >= 0) {
        // Keep the key and the spacing up to the value as they were.
        QString& text = lines_[at].text;
        // Find_Key matched this line as a key, so it has an "=". Blanks after the old value go
        // with it: "a = 1  " set to 2 becomes "a = 2".
        qsizetype v = text.indexOf(u'=') + 1;
        while (v < text.size() && text[v].isSpace()) ++v;
        text = text.left(v) + value;
        return;
    }
    const QString eol = Line_End();
    // After the last key line of the first section of that name (or its header).
    qsizetype insertAfter = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const Parsed p = Parse_Line(lines_[i].text);
        if (p.kind == Kind::Section) {
            // The next header ends the search once the section is found, even if it bears the same
            // name again.
            if (insertAfter >= 0) break;
            inSection = Same(p.name, section);
            if (inSection) insertAfter = i;
        } else if (p.kind == Kind::Key && inSection) {
            // Comments and blank lines after the last key therefore stay below the added line.
            insertAfter = i;
        }
    }
    if (insertAfter >= 0) {
        // Without a line end here the new key would run on in the same line of Text().
        if (lines_[insertAfter].eol.isEmpty()) lines_[insertAfter].eol = eol;
        lines_.insert(insertAfter + 1, {key + u'=' + value, eol});
        return;
    }
    if (!lines_.isEmpty()) {
        if (lines_.last().eol.isEmpty()) lines_.last().eol = eol;
        // A blank line sets the new section apart, unless the text already ends with one.
        if (!lines_.last().text.trimmed().isEmpty()) lines_.append({QString(), eol});
    }
    lines_.append({u'[' + section + u']', eol});
    lines_.append({key + u'=' + value, eol});
}
