/*
 * Fills a result of the input's size with the complement of each unit; the input stays unchanged,
 * and empty input gives empty output.
 */
#include "common/inversion.h"

QString EnDeCrypt(const QString& text) {
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(char16_t(0xFFFF - text[i].unicode()));
    return out;
}

QByteArray Decrypte(const QByteArray& bytes) {
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = char(~quint8(bytes[i]));
    return out;
}
