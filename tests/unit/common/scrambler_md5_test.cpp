/*
 * Pins the results of the text scrambler, the MD5 routines and the bitwise complement. Each is
 * checked against fixed outputs or Qt's own hash, and the reversible ones also by applying them
 * and undoing them. The scrambler works on single characters under a 16-bit key. MD5 is driven
 * through its context in small steps and through a device stream.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>

#include "common/inversion.h"
#include "common/md5.h"
#include "common/scrambler.h"

namespace {

// One character for each code from U+0000 to U+00FF, the embedded null included. The char16_t cast
// picks QChar's constructor for a UTF-16 code unit.
QString All_Bytes() {
    QString s;
    for (int i = 0; i < 256; ++i) s += QChar(char16_t(i));
    return s;
}

TEST(Scrambler, KnownCipherTextUnderTheConfigurationKey) {
    // Pinned: a change of key or constants would make existing protected files unreadable.
    const QString out = ScrambleText(QStringLiteral("abc"), kConfigKey);
    // Latin-1 turns each character into one byte, so the hex has two digits for each character of
    // input: 3 give 6 here, 18 give 36 below.
    EXPECT_EQ(out.toLatin1().toHex(), "0a22d7");
    EXPECT_EQ(ScrambleText(QStringLiteral("[Client]\r\nName=VZD"), kConfigKey).toLatin1().toHex(),
              "309fa01a2f1986f71eb5bd561c7237c52a7d");
}

TEST(Scrambler, RoundTripsEveryEightBitText) {
    const QString texts[] = {QString(), QStringLiteral("x"), All_Bytes(),
                             QStringLiteral("[Client]\r\nLast_run=45000\r\n")};
    // The two ends of the 16-bit key range and the key in real use.
    for (quint16 key : {quint16(0), quint16(kConfigKey), quint16(0xFFFF)}) {
        for (const QString& t : texts) {
            const QString s = ScrambleText(t, key);
            EXPECT_EQ(s.size(), t.size());
            EXPECT_EQ(UnscrambleText(s, key), t) << key;
        }
    }
    // A scrambler that changed nothing would pass the round trips above.
    EXPECT_NE(ScrambleText(All_Bytes(), kConfigKey), All_Bytes());
}

TEST(Scrambler, CharactersAboveEightBitsComeBackCut) {
    const QString t = QStringLiteral("a\u20ACb");  // U+20AC keeps its low byte 0xAC
    // The b after the cut character still decodes, so the loss stays within one character.
    EXPECT_EQ(UnscrambleText(ScrambleText(t, kConfigKey), kConfigKey), QStringLiteral("a\u00ACb"));
}

TEST(MD5, StandardVectors) {
    // The 80-digit input goes in as eleven steps of 7 bytes and one of 3; the tenth step covers
    // bytes 63 to 69 and so crosses the block edge at 64. The empty input makes no update call.
    const std::pair<QByteArray, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [in, want] : cases) {
        MD5Context ctx;
        MD5_Init(ctx);
        // Uneven steps across the 64-byte blocks give the one-shot digest.
        for (qsizetype i = 0; i < in.size(); i += 7)
            MD5_Update(ctx, in.constData() + i, std::min<qsizetype>(7, in.size() - i));
        EXPECT_EQ(MD5_Hex(MD5_Final(ctx)), QLatin1String(want)) << in.constData();
        // Final starts the context over.
        EXPECT_EQ(MD5_Hex(MD5_Final(ctx)), QLatin1String("d41d8cd98f00b204e9800998ecf8427e"));
    }
}

TEST(MD5, StreamFromItsCurrentPositionAcrossBlocks) {
    QByteArray data(kStreamMD5Block * 2 + 1000, Qt::Uninitialized);
    // i * 31 alone repeats every 256 bytes; adding i >> 9 shifts the pattern by one after each
    // 512.
    for (qsizetype i = 0; i < data.size(); ++i) data[i] = char(i * 31 + (i >> 9));
    QBuffer buf(&data);
    ASSERT_TRUE(buf.open(QIODevice::ReadOnly));
    ASSERT_TRUE(buf.seek(32));
    const QByteArray want = QCryptographicHash::hash(data.mid(32), QCryptographicHash::Md5).toHex();
    EXPECT_EQ(Stream_MD5_Hex(buf), QString::fromLatin1(want));
    EXPECT_EQ(Stream_MD5_Hex(buf), QLatin1String("d41d8cd98f00b204e9800998ecf8427e"));  // at end
}

TEST(Inversion, ComplementsAndUndoesItself) {
    // 65535 - 65 = 65470, the 16-bit complement of "A".
    EXPECT_EQ(EnDeCrypt(QStringLiteral("A")), QString(QChar(char16_t(65470))));
    EXPECT_TRUE(EnDeCrypt(QString()).isEmpty());
    const QString names =
        QStringLiteral("usr=J\u00F6rg \u20AC\u2013\u2019 \u674E\u5C0F\u9F99 \U0001F600");
    EXPECT_EQ(EnDeCrypt(EnDeCrypt(names)), names);

    // Here the complement is taken byte by byte: 0x6F gives 0x90, 0x6E gives 0x91 and 0x66 gives
    // 0x99.
    EXPECT_EQ(Decrypte("on"), QByteArray("\x90\x91"));
    EXPECT_EQ(Decrypte("of"), QByteArray("\x90\x99"));
    QByteArray all(256, 0);
    for (int i = 0; i < 256; ++i) all[i] = char(i);
    EXPECT_EQ(Decrypte(Decrypte(all)), all);
}

}  // namespace
