#include "common/users_file.h"

#include <QFile>
#include <QSaveFile>

#include "common/inversion.h"

namespace {

// UTF-8 that also carries lone surrogates as three-byte sequences; a proper surrogate pair is
// written as its four-byte code point.
QByteArray To_Utf8_Keeping_Surrogates(const QString& text) {
    QByteArray out;
    out.reserve(text.size() * 3);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
            ++i;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The reverse; a byte that starts no valid sequence becomes U+FFFD.
QString From_Utf8_Keeping_Surrogates(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    auto cont = [&](qsizetype k) { return k < n && (quint8(bytes[k]) & 0xC0) == 0x80; };
    while (i < n) {
        const quint8 b = quint8(bytes[i]);
        char32_t c = 0xFFFD;
        qsizetype len = 1;
        if (b < 0x80) {
            c = b;
        } else if (b >= 0xC2 && b < 0xE0 && cont(i + 1)) {
            c = (char32_t(b & 0x1F) << 6) | (quint8(bytes[i + 1]) & 0x3F);
            len = 2;
        } else if (b >= 0xE0 && b < 0xF0 && cont(i + 1) && cont(i + 2)) {
            const char32_t v = (char32_t(b & 0x0F) << 12) |
                               (char32_t(quint8(bytes[i + 1]) & 0x3F) << 6) |
                               (quint8(bytes[i + 2]) & 0x3F);
            if (v >= 0x800) {
                c = v;
                len = 3;
            }
        } else if (b >= 0xF0 && b < 0xF5 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            const char32_t v =
                (char32_t(b & 0x07) << 18) | (char32_t(quint8(bytes[i + 1]) & 0x3F) << 12) |
                (char32_t(quint8(bytes[i + 2]) & 0x3F) << 6) | (quint8(bytes[i + 3]) & 0x3F);
            if (v >= 0x10000 && v <= 0x10FFFF) {
                c = v;
                len = 4;
            }
        }
        if (c >= 0x10000) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(char16_t(c));
        }
        i += len;
    }
    return out;
}

// Lines split at CR, LF or CR LF; a line end at the very end starts no further line.
QStringList Split_Lines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

QString Name_Of(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq);
}

qsizetype Find_Name(const QStringList& lines, const QString& name) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf(u'=');
        if (eq >= 0 && QStringView(lines[i]).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

}  // namespace

QByteArray Encode_Users_File(const QStringList& lines) {
    QString text;
    for (const QString& l : lines) text += l + QStringLiteral("\r\n");
    return QByteArray("\xEF\xBB\xBF") + To_Utf8_Keeping_Surrogates(EnDeCrypt(text)) + "\r\n";
}

QStringList Decode_Users_File(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
    // The line end after the complemented text is the writer's own, not part of the text:
    // complemented it would come back as one more line at every read and write.
    QString text = From_Utf8_Keeping_Surrogates(view);
    if (text.endsWith(u'\n')) text.chop(1);
    if (text.endsWith(u'\r')) text.chop(1);
    return Split_Lines(EnDeCrypt(text));
}

bool Read_Users_File(const QString& path, QStringList* lines) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    *lines = Decode_Users_File(f.readAll());
    return true;
}

bool Write_Users_File(const QString& path, const QStringList& lines, QString* error) {
    const QByteArray bytes = Encode_Users_File(lines);
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit()) return true;
    if (error) *error = f.errorString();
    return false;
}

QString Users_Value(const QStringList& lines, const QString& name, bool* found) {
    const qsizetype i = Find_Name(lines, name);
    if (found) *found = i >= 0;
    return i < 0 ? QString() : lines[i].mid(lines[i].indexOf(u'=') + 1);
}

void Set_Users_Value(QStringList& lines, const QString& name, const QString& value) {
    const qsizetype i = Find_Name(lines, name);
    if (i >= 0)
        lines[i] = Name_Of(lines[i]) + u'=' + value;
    else
        lines.append(name + u'=' + value);
}
