/*
 * Writes config files in a temporary folder and reads them back, both in the protected form, an
 * MD5 header before a scrambled body, and as plain text. The raw bytes are compared as well as the
 * decoded text, so the layout on disk is fixed too. A reader has to tell three states apart:
 * protected, damaged and plain.
 */
#include "common/config_file.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include "common/scrambler.h"

namespace {

// A file that cannot be opened reads as empty, so a failure here shows up only in the caller's
// comparison.
QByteArray Read_All(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs it; a failed open ends this helper alone, and the calling
// test runs on.
void Write_All(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The empty last item makes the joined text end with a line break.
const QStringList kLines = {"[Client]",     "Name=VZD", "Last_run=45000", "", "[Constants]",
                            "Max_Tables=2", ""};

TEST(ProtectedConfig, WrittenFileIsRecognisedAndReadsBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.Dat");
    const QString header = Write_Protected_Config(path, kLines);
    ASSERT_EQ(header.size(), 32);

    const QByteArray bytes = Read_All(path);
    // The header is the MD5 of the scrambled body as 32 hex digits, so the body starts at byte 32.
    const QByteArray body = bytes.mid(32);
    EXPECT_EQ(bytes.left(32), header.toLatin1());
    EXPECT_EQ(header.toLatin1(), QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex());
    EXPECT_EQ(body, ScrambleText(kLines.join("\r\n"), kConfigKey).toLatin1());

    QString seen;
    EXPECT_TRUE(Is_Protected_Config(path, &seen));
    EXPECT_EQ(seen, header);
    const ConfigText c = Read_Config_Text(path);
    EXPECT_TRUE(c.exists);
    EXPECT_TRUE(c.Protected);
    EXPECT_FALSE(c.damaged);
    EXPECT_EQ(c.text, kLines.join("\r\n"));
}

TEST(ProtectedConfig, EmptyBodyAndEightBitText) {
    QTemporaryDir dir;
    const QString path = dir.filePath("c.dat");
    // This is the MD5 of zero bytes: no lines give an empty body under a normal header.
    EXPECT_EQ(Write_Protected_Config(path, {}), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_TRUE(Is_Protected_Config(path));
    EXPECT_EQ(Read_Config_Text(path).text, "");

    // Both letters lie within Latin-1, whose last code is U+00FF, so each fits the body's one byte
    // per character.
    const QStringList eight = {"[Client]", QStringLiteral("Designation=Caf\u00E9 \u00FF")};
    Write_Protected_Config(path, eight);
    EXPECT_EQ(Read_Config_Text(path).text, eight.join("\r\n"));
}

TEST(ProtectedConfig, DamagedAndPlainFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.Dat");
    Write_Protected_Config(path, kLines);
    QByteArray bytes = Read_All(path);
    // Byte 40 is the ninth of the body. One flipped bit breaks the match with the header, which
    // still looks like a hash, so the file counts as damaged, not plain.
    bytes[40] = char(bytes[40] ^ 1);
    Write_All(path, bytes);
    EXPECT_FALSE(Is_Protected_Config(path));
    ConfigText c = Read_Config_Text(path);
    EXPECT_FALSE(c.Protected);
    EXPECT_TRUE(c.damaged);

    // At 51 bytes this is longer than a header, yet it must not be taken for a damaged protected
    // file.
    const QByteArray plain = "[Client]\r\nName=VZD\r\nGamePort=9000\r\nLast_run=45000\r\n";
    Write_All(path, plain);
    EXPECT_FALSE(Is_Protected_Config(path));
    c = Read_Config_Text(path);
    EXPECT_FALSE(c.Protected);
    EXPECT_FALSE(c.damaged);
    EXPECT_EQ(c.text, QString::fromLatin1(plain));
    EXPECT_EQ(c.encoding, TextEncoding::Utf8);

    Write_All(path, "[a]");  // shorter than a header
    EXPECT_FALSE(Is_Protected_Config(path));
    EXPECT_EQ(Read_Config_Text(path).text, "[a]");

    EXPECT_FALSE(Read_Config_Text(dir.filePath("missing")).exists);
    EXPECT_FALSE(Is_Protected_Config(dir.filePath("missing")));
}

TEST(PlainConfig, WrittenInItsEncoding) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.Dat");
    const QByteArray bom = "\xEF\xBB\xBF[Client]\r\nDesignation=Caf\xC3\xA9\r\n";
    Write_All(path, bom);
    const ConfigText c = Read_Config_Text(path);
    ASSERT_EQ(c.encoding, TextEncoding::Utf8Bom);
    // Passing on the encoding found by the read is what brings the byte-order mark back.
    ASSERT_TRUE(Write_Plain_Config(path, c.text, c.encoding));
    EXPECT_EQ(Read_All(path), bom);

    QString error;
    EXPECT_FALSE(
        Write_Plain_Config(dir.filePath("no/such/dir/x"), "x", TextEncoding::Utf8, &error));
    EXPECT_FALSE(error.isEmpty());
    // Failure is reported here by an empty header, as there is no error argument.
    EXPECT_TRUE(Write_Protected_Config(dir.filePath("no/such/dir/x"), kLines).isEmpty());
}

}  // namespace
