/*
 * Covers the INI reader and writer together with the text decoding in text_file.h. Reading is
 * tested on one sample full of odd lines, where a key that is absent or unusable gives the
 * caller's default. Writing is tested for what it leaves alone: text around the changed value must
 * come back unchanged, line endings included. The last test takes bytes through decoding and
 * encoding, and expects the same bytes again.
 */
#include "common/ini_file.h"

#include <gtest/gtest.h>

#include "common/text_file.h"

namespace {

// The sample repeats the Client section in another case and the Name key within it, and puts a key
// before the first section, which belongs to none.
const QString kSample = QStringLiteral(
    "top=ignored before any section\r\n"
    "[Client]\r\n"
    "; a comment=not a key\r\n"
    "  Name =  VZD  \r\n"
    "GamePort=9000\r\n"
    "name=second wins nothing\r\n"
    "\r\n"
    "[CONSTANTS]\r\n"
    "Max_Tables=3\r\n"
    "FREE_VERSION=true\r\n"
    "flag_one=1\r\n"
    "flag_x=x\r\n"
    "flag_zero=0\r\n"
    "flag_neg=-1\r\n"
    "hex=$1F\r\n"
    "hex2=0x10\r\n"
    "big=99999999999\r\n"
    "empty=\r\n"
    "noequals\r\n"
    "\r\n"
    "[client]\r\n"
    "Designation=Merged\r\n");

TEST(IniFile, ReadingRules) {
    const IniFile ini = IniFile::FromText(kSample);
    // Names match in any case, the first of two equal keys wins, and spaces around key and value
    // are dropped.
    EXPECT_EQ(ini.ReadString("client", "NAME", "d"), "VZD");
    EXPECT_EQ(ini.ReadString("Client", "Designation", "d"), "Merged");  // section named twice
    EXPECT_EQ(ini.ReadString("Client", "top", "d"), "d");
    EXPECT_EQ(ini.ReadString("Client", "; a comment", "d"), "d");
    EXPECT_EQ(ini.ReadString("Constants", "noequals", "d"), "d");
    // A key with nothing after the equals sign is present, so it gives an empty string, whereas a
    // line without the sign gives the default.
    EXPECT_EQ(ini.ReadString("Constants", "empty", "d"), "");
    EXPECT_EQ(ini.ReadString("Nowhere", "Name", "d"), "d");
    EXPECT_TRUE(ini.SectionExists("constants"));
    EXPECT_FALSE(ini.SectionExists("URLs"));
    EXPECT_TRUE(ini.HasSections());
    EXPECT_FALSE(IniFile::FromText("a=1\nb=2\n").HasSections());
}

TEST(IniFile, IntegersAndBooleans) {
    const IniFile ini = IniFile::FromText(kSample);
    struct C {
        const char* key;
        int wantInt;  // default 7
        bool wantBoolDefFalse;
        bool wantBoolDefTrue;
    };
    // Booleans are read as integers: nonzero is true, so -1 is too. The word true is not a number
    // and gives the default, as does 99999999999, which overflows an int.
    const C cases[] = {
        {"Max_Tables", 3, true, true},  {"FREE_VERSION", 7, false, true},
        {"flag_one", 1, true, true},    {"flag_x", 7, false, true},
        {"flag_zero", 0, false, false}, {"flag_neg", -1, true, true},
        {"hex", 31, true, true},        {"hex2", 16, true, true},
        {"big", 7, false, true},        {"empty", 7, false, true},
        {"missing", 7, false, true},
    };
    for (const C& c : cases) {
        EXPECT_EQ(ini.ReadInteger("Constants", c.key, 7), c.wantInt) << c.key;
        EXPECT_EQ(ini.ReadBool("Constants", c.key, false), c.wantBoolDefFalse) << c.key;
        EXPECT_EQ(ini.ReadBool("Constants", c.key, true), c.wantBoolDefTrue) << c.key;
    }
    // Starting from true shows that each bad text really sets ok to false; the loop then leaves it
    // false for the good values below.
    bool ok = true;
    for (const char* bad : {"", "-", "+", "$", "0x", "1.5", "12a", "2147483648", "--1", "1 2"}) {
        Parse_Ini_Integer(bad, &ok);
        EXPECT_FALSE(ok) << bad;
    }
    EXPECT_EQ(Parse_Ini_Integer("-2147483648", &ok), INT_MIN);
    EXPECT_TRUE(ok);
    // Hex is taken as a 32-bit pattern, so all bits set means -1, although decimal 2147483648 is
    // refused above.
    EXPECT_EQ(Parse_Ini_Integer("$FFFFFFFF", &ok), -1);
    EXPECT_TRUE(ok);
}

TEST(IniFile, RewriteChangesOnlyTheWrittenValue) {
    // Text that was only read comes back as it was, and a missing final line break is not added.
    EXPECT_EQ(IniFile::FromText(kSample).Text(), kSample);
    const QString noEnd = QStringLiteral("[a]\nk=1");
    EXPECT_EQ(IniFile::FromText(noEnd).Text(), noEnd);

    struct C {
        const char* in;
        const char* section;
        const char* key;
        const char* want;
    };
    // New lines use the file's own line ending. In the first case the spaces after the old value
    // go with it. A last line without a break gets one before the new key is added, and a file
    // already ending in a blank line gets no second one.
    const C cases[] = {
        // existing key: the key's spelling and the spacing before the value stay
        {"[Client]\r\nLast_run = 45000  \r\nx=1\r\n", "client", "LAST_RUN",
         "[Client]\r\nLast_run = 45001\r\nx=1\r\n"},
        // new key: after the section's last key, before its blank line and the next section
        {"[Client]\nName=a\n\n[Colors]\nrow=1\n", "Client", "Last_run",
         "[Client]\nName=a\nLast_run=45001\n\n[Colors]\nrow=1\n"},
        {"[Client]\n[Colors]\n", "Client", "Last_run", "[Client]\nLast_run=45001\n[Colors]\n"},
        {"[Client]\nName=a", "Client", "Last_run", "[Client]\nName=a\nLast_run=45001\n"},
        // new section at the end, after a blank line
        {"[URLs]\r\nPage=x\r\n", "Client", "Last_run",
         "[URLs]\r\nPage=x\r\n\r\n[Client]\r\nLast_run=45001\r\n"},
        {"[URLs]\r\nPage=x\r\n\r\n", "Client", "Last_run",
         "[URLs]\r\nPage=x\r\n\r\n[Client]\r\nLast_run=45001\r\n"},
    };
    for (const C& c : cases) {
        IniFile ini = IniFile::FromText(c.in);
        ini.WriteString(c.section, c.key, "45001");
        EXPECT_EQ(ini.Text(), QString(c.want)) << c.in;
        EXPECT_EQ(ini.ReadInteger(c.section, c.key, 0), 45001);
    }
}

TEST(TextFile, EncodingsRoundTripByteForByte) {
    struct C {
        QByteArray bytes;
        TextEncoding enc;
        QString text;
    };
    // Bytes that are not valid UTF-8 fall back to Ansi, where 0x80 is the euro sign and 0x81,
    // which has no character there, becomes U+0081 so that it can be written back. The UTF-16
    // cases give their length because they contain zero bytes, which would end a plain literal
    // early.
    const C cases[] = {
        {"[Client]\r\nName=VZD\r\n", TextEncoding::Utf8, "[Client]\r\nName=VZD\r\n"},
        {"\xEF\xBB\xBFName=\xE2\x82\xAC", TextEncoding::Utf8Bom, QStringLiteral("Name=\u20AC")},
        {"Name=\xE2\x82\xAC", TextEncoding::Utf8, QStringLiteral("Name=\u20AC")},
        {"Name=\x80\x81\xE9", TextEncoding::Ansi, QStringLiteral("Name=\u20AC\u0081\u00E9")},
        {QByteArray("\xFF\xFEN\0=\0\xAC\x20", 8), TextEncoding::Utf16LE,
         QStringLiteral("N=\u20AC")},
        {QByteArray("\xFE\xFF\0N\0=\x20\xAC", 8), TextEncoding::Utf16BE,
         QStringLiteral("N=\u20AC")},
        {"", TextEncoding::Utf8, ""},
    };
    for (const C& c : cases) {
        const DecodedText d = Decode_Text(c.bytes);
        EXPECT_EQ(d.encoding, c.enc) << c.bytes.toHex().constData();
        EXPECT_EQ(d.text, c.text) << c.bytes.toHex().constData();
        EXPECT_TRUE(d.lossless);
        EXPECT_EQ(Encode_Text(d.text, d.encoding), c.bytes);
    }
    // All 256 byte values in order are not valid UTF-8, as 0x80 cannot follow 0x7F, so this takes
    // the Ansi path and shows that no byte is lost there.
    QByteArray every;
    for (int i = 0; i < 256; ++i) every += char(i);
    const DecodedText d = Decode_Text(every);
    EXPECT_EQ(d.encoding, TextEncoding::Ansi);
    EXPECT_TRUE(d.lossless);
    // Bytes a UTF-8 file with a byte-order mark cannot hold are not claimed to survive.
    EXPECT_FALSE(Decode_Text("\xEF\xBB\xBFName=\xFF").lossless);
}

}  // namespace
