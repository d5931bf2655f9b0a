#include "common/text_file.h"

#include <QStringDecoder>
#include <array>

namespace {

// Code page 1252 from 0x80 to 0x9F; its five unassigned bytes map to the C1 controls of the
// same value so that every byte survives a round trip.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString Decode_Ansi(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const quint8 b = quint8(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray Encode_Ansi(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        char b = '?';
        if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
            b = char(c);
        } else {
            for (int j = 0; j < 32; ++j)
                if (kCp1252High[j] == c) {
                    b = char(0x80 + j);
                    break;
                }
        }
        out[i] = b;
    }
    return out;
}

QString Decode_Utf16(QByteArrayView bytes, bool bigEndian) {
    QString out(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const quint8 a = quint8(bytes[i]), b = quint8(bytes[i + 1]);
        out[i / 2] = QChar(char16_t(bigEndian ? (a << 8 | b) : (b << 8 | a)));
    }
    return out;
}

QByteArray Encode_Utf16(const QString& text, bool bigEndian) {
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        out[2 * i + (bigEndian ? 0 : 1)] = char(c >> 8);
        out[2 * i + (bigEndian ? 1 : 0)] = char(c & 0xFF);
    }
    return out;
}

}  // namespace

DecodedText Decode_Text(const QByteArray& bytes) {
    DecodedText d;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        d.encoding = TextEncoding::Utf8Bom;
        d.text = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        d.encoding = TextEncoding::Utf16LE;
        d.text = Decode_Utf16(QByteArrayView(bytes).sliced(2), false);
    } else if (bytes.startsWith("\xFE\xFF")) {
        d.encoding = TextEncoding::Utf16BE;
        d.text = Decode_Utf16(QByteArrayView(bytes).sliced(2), true);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError()) {
            d.encoding = TextEncoding::Utf8;
            d.text = std::move(text);
        } else {
            d.encoding = TextEncoding::Ansi;
            d.text = Decode_Ansi(bytes);
        }
    }
    d.lossless = Encode_Text(d.text, d.encoding) == bytes;
    return d;
}

QByteArray Encode_Text(const QString& text, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Ansi:
            return Encode_Ansi(text);
        case TextEncoding::Utf8:
            return text.toUtf8();
        case TextEncoding::Utf8Bom:
            return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        case TextEncoding::Utf16LE:
            return QByteArray("\xFF\xFE") + Encode_Utf16(text, false);
        case TextEncoding::Utf16BE:
            return QByteArray("\xFE\xFF") + Encode_Utf16(text, true);
    }
    return {};
}
