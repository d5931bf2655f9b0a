/*
 * Cuts received text into fields, reads numbers from it and blanks its control characters. The
 * splitting functions search forward for the separator and copy out the pieces between, while
 * Str_To_Float tries the strict Standard_Float first and falls back to its own scan only when that
 * refuses. The functions share no state, so the order of calls does not matter.
 */
#include "common/fields.h"

#include <cmath>
#include <cstdlib>

QString Parse(QChar sep, const QString& text, int n) {
    if (text.isEmpty() || n <= 0) return {};
    qsizetype start = 0;
    const qsizetype len = text.size();
    // Each pass steps over one separator, leaving start on field i + 1: for "a,b,c" and n = 3 it
    // goes 0, 2, 4.
    for (int i = 1; i < n; ++i) {
        const qsizetype at = text.indexOf(sep, start);
        if (at < 0) return {};
        start = at + 1;
        if (start >= len) return {};  // the appended separator ends the text
    }
    const qsizetype end = text.indexOf(sep, start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

QStringList& Split_String(const QString& text, const QString& sep, QStringList& list) {
    // An empty separator would match at start again and again without moving it, so the loop below
    // would never end.
    if (sep.isEmpty()) {
        list.append(text);
        return list;
    }
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = text.indexOf(sep, start);
        if (at < 0) {
            list.append(text.mid(start));
            return list;
        }
        list.append(text.mid(start, at - start));
        start = at + sep.size();
    }
}

std::pair<QString, QString> Split_Two(const QString& text, QChar sep) {
    const qsizetype at = text.indexOf(sep);
    if (at < 0) return {text, QString()};
    return {text.left(at), text.mid(at + 1)};
}

namespace {

// The standard conversion: an optional sign, digits, an optional "." and digits, an optional
// exponent, and nothing else (blanks around are accepted, as the system's conversion does).
bool Standard_Float(const QString& text, long double& out) {
    const QByteArray s = text.trimmed().toLatin1();
    if (s.isEmpty()) return false;
    // Keeps out "inf", "nan" and hexadecimal texts, which strtold would accept.
    for (char c : s) {
        const bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' ||
                        c == 'E';
        if (!ok) return false;
    }
    char* end = nullptr;
    const long double v = std::strtold(s.constData(), &end);
    // The number must reach the last character, so "1.2.3" is refused here.
    if (end != s.constData() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

long double Str_To_Float(const QString& text) {
    long double v = 0;
    if (Standard_Float(text, v)) return v;
    const bool negative = text.startsWith(u'-');
    bool decimals = false;
    long double result = 0, scale = 0.1L;
    // "12a3.4.5" reads as 123.4: the letter is skipped and the second "." ends the scan.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9') {
            const int d = c.unicode() - u'0';
            if (decimals) {
                result += d * scale;
                scale /= 10;
            } else {
                result = result * 10 + d;
            }
        } else if (c == u'.') {
            if (decimals) break;
            decimals = true;
        }
    }
    return negative ? -result : result;
}

QString Blank_Controls(const QString& text) {
    const auto control = [](char16_t u) {
        return u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029;
    };
    // A clean text (almost every one) is shared, not copied.
    qsizetype first = 0;
    while (first < text.size() && !control(text.at(first).unicode())) ++first;
    if (first == text.size()) return text;
    // The first write detaches out, so the caller's text keeps its characters.
    QString out = text;
    for (qsizetype i = first; i < out.size(); ++i)
        if (control(out.at(i).unicode())) out[i] = u' ';
    return out;
}
