/*
 * Reads and writes the settings file in both forms, telling them apart by whether the leading
 * digest matches the bytes after it. Reading tries the protected form first and falls back to
 * plain text; both writers end in Save, which replaces the file as a whole.
 */
#include "common/config_file.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

#include "common/md5.h"
#include "common/scrambler.h"

namespace {

constexpr qsizetype kHeaderSize = 32;

// Upper-case digits don't count, as the digest is written in lower case.
bool Looks_Like_Header(QByteArrayView head) {
    if (head.size() != kHeaderSize) return false;
    for (char c : head)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool Save(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile f(path);
    // The old file stays as it was unless commit succeeds; a failed or short write never gets that
    // far.
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit()) return true;
    if (error) *error = f.errorString();
    return false;
}

}  // namespace

bool Is_Protected_Config(const QString& path, QString* header) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(kHeaderSize);
    if (header) *header = QString::fromLatin1(head);
    if (head.size() < kHeaderSize) return false;
    // The read above left the file at byte 32, so the digest covers only the rest.
    return QString::fromLatin1(head) == Stream_MD5_Hex(f);
}

QString Write_Protected_Config(const QString& path, const QStringList& lines, QString* error) {
    // Scrambling comes before the digest, so a reader can check the stored bytes without
    // unscrambling them.
    const QByteArray body = ScrambleText(lines.join(QStringLiteral("\r\n")), kConfigKey).toLatin1();
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    const QString header = Stream_MD5_Hex(buffer);
    if (!Save(path, header.toLatin1() + body, error)) return {};
    return header;
}

ConfigText Parse_Config_Bytes(const QByteArray& bytes) {
    ConfigText c;
    c.exists = true;
    // The min keeps first() within bounds for files under 32 bytes.
    const QByteArrayView head =
        QByteArrayView(bytes).first(std::min<qsizetype>(kHeaderSize, bytes.size()));
    if (bytes.size() >= kHeaderSize) {
        QBuffer rest;
        rest.setData(bytes);
        rest.open(QIODevice::ReadOnly);
        rest.seek(kHeaderSize);
        c.header = QString::fromLatin1(head);
        if (c.header == Stream_MD5_Hex(rest)) {
            c.Protected = true;
            c.text = UnscrambleText(QString::fromLatin1(QByteArrayView(bytes).sliced(kHeaderSize)),
                                    kConfigKey);
            return c;
        }
        // No return here: a damaged file is still decoded below as plain text, header included,
        // with the flag set for the caller.
        c.damaged = Looks_Like_Header(head);
    }
    const DecodedText plain = Decode_Text(bytes);
    c.text = plain.text;
    c.encoding = plain.encoding;
    c.lossless = plain.lossless;
    return c;
}

ConfigText Read_Config_Text(const QString& path) {
    QFile f(path);
    // An unreadable file leaves exists false, while an empty one goes through parsing and has it
    // true.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Parse_Config_Bytes(f.readAll());
}

bool Write_Plain_Config(const QString& path, const QString& text, TextEncoding encoding,
                        QString* error) {
    return Save(path, Encode_Text(text, encoding), error);
}
