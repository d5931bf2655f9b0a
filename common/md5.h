#pragma once
#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

class QIODevice;

// MD5 digests (the settings file's header, the updater's file comparison), in steps or over a
// stream read in large blocks.
struct MD5Context {
    QCryptographicHash hash{QCryptographicHash::Md5};
};

void MD5_Init(MD5Context& ctx);
void MD5_Update(MD5Context& ctx, const char* data, qsizetype length);
// The 16 digest bytes; the context starts over.
QByteArray MD5_Final(MD5Context& ctx);
// 32 lower-case hexadecimal digits.
QString MD5_Hex(const QByteArray& digest);

constexpr qint64 kStreamMD5Block = 524288;
// The digest of stream from its current position to its end, as MD5_Hex gives it. The stream
// is read in blocks of kStreamMD5Block bytes, never whole.
QString Stream_MD5_Hex(QIODevice& stream);
