/*
 * Computes MD5 digests through QCryptographicHash, in steps or over a stream. The steps run from
 * MD5_Init through any number of MD5_Update calls to MD5_Final, and Stream_MD5_Hex follows the
 * same order.
 */
#include "common/md5.h"

#include <QIODevice>
#include <algorithm>

void MD5_Init(MD5Context& ctx) {
    ctx.hash.reset();
}

void MD5_Update(MD5Context& ctx, const char* data, qsizetype length) {
    if (length > 0) ctx.hash.addData(QByteArrayView(data, length));
}

QByteArray MD5_Final(MD5Context& ctx) {
    const QByteArray digest = ctx.hash.result();
    ctx.hash.reset();
    return digest;
}

QString MD5_Hex(const QByteArray& digest) {
    return QString::fromLatin1(digest.toHex());
}

QString Stream_MD5_Hex(QIODevice& stream) {
    MD5Context ctx;
    MD5_Init(ctx);
    // A short file or buffer needs no full block (the settings file is read this way often).
    qint64 size = kStreamMD5Block;
    if (!stream.isSequential())
        size = std::clamp<qint64>(stream.size() - stream.pos(), 1, kStreamMD5Block);
    QByteArray block(size, Qt::Uninitialized);
    for (;;) {
        const qint64 n = stream.read(block.data(), block.size());
        if (n <= 0) break;
        MD5_Update(ctx, block.constData(), n);
    }
    return MD5_Hex(MD5_Final(ctx));
}
