#pragma once
#include <QByteArray>
#include <QString>

// Text files in the encodings the settings file comes in. A byte-order mark selects UTF-8 or
// UTF-16; a file without one is UTF-8 when its bytes are valid UTF-8 and otherwise the Windows
// ANSI code page (1252) it was written in. Decoding then encoding gives back the same bytes.
enum class TextEncoding { Ansi, Utf8, Utf8Bom, Utf16LE, Utf16BE };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    // Encoding text again gives exactly the bytes it came from.
    bool lossless = true;
};

DecodedText Decode_Text(const QByteArray& bytes);
// Characters the encoding cannot hold become "?".
QByteArray Encode_Text(const QString& text, TextEncoding encoding);
