#include "common/scrambler.h"

namespace {

quint16 Next_Key(quint16 key, quint8 cipher) {
    const quint32 k = (quint32(key) + cipher) * kScrambleMultiplier + kScrambleAddend;
    return quint16(k & 0xFFFF);
}

}  // namespace

QString ScrambleText(const QString& text, quint16 key) {
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const quint8 c = quint8(text[i].unicode() & 0xFF) ^ quint8(key >> 8);
        out[i] = QChar(c);
        key = Next_Key(key, c);
    }
    return out;
}

QString UnscrambleText(const QString& text, quint16 key) {
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const quint8 c = quint8(text[i].unicode() & 0xFF);
        out[i] = QChar(quint8(c ^ quint8(key >> 8)));
        key = Next_Key(key, c);
    }
    return out;
}
