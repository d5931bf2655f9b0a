/*
 * Covers the users file from its bytes up to its named values. A list of name=value lines is
 * encoded to complemented UTF-8 and decoded back, values are looked up and replaced in the decoded
 * list, and the same list goes through a file on disk. The hard part is names whose complement is
 * no longer valid UTF-16, since these must survive the encoding.
 */
#include "common/users_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/inversion.h"

namespace {

TEST(UsersFile, RoundTripsEveryNameAPlayerCanType) {
    // Complements are taken per UTF-16 unit: U+20AC gives 0xDF53, a lone low surrogate that plain
    // UTF-8 conversion would lose. U+2400 and U+2000 give 0xDBFF and 0xDFFF, which together read
    // as one character and must come apart again.
    const QString names[] = {
        QStringLiteral("somebody"),
        QStringLiteral("\u20AC uro"),            // complement is a lone low surrogate
        QStringLiteral("en\u2013dash \u2019"),   // likewise
        QStringLiteral("\u674E\u5C0F\u9F99"),    // Chinese
        QStringLiteral("J\u00F6rg \U0001F600"),  // a pair becomes two plain units
        QStringLiteral("\u2400\u2000"),          // complements form a valid surrogate pair
        QString(),
    };
    for (const QString& name : names) {
        const QStringList lines = {"usr=" + name, "upd=0"};
        EXPECT_EQ(Decode_Users_File(Encode_Users_File(lines)), lines) << name.toStdString();
    }
}

TEST(UsersFile, FileLayout) {
    const QByteArray bytes = Encode_Users_File({"upd=1"});
    // Both ends must be as expected before they are cut off below: 3 bytes of mark and 2 of plain
    // CR LF make the 5.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // The complemented text, UTF-8: "u" (0x75) becomes U+FF8A, CR U+FFF2, LF U+FFF5.
    const QString inner = QString::fromUtf8(bytes.mid(3, bytes.size() - 5));
    EXPECT_EQ(inner, EnDeCrypt("upd=1\r\n"));
}

TEST(UsersFile, ReadsFilesOfTheOlderWriter) {
    // Written the older way: complement, then plain UTF-8 of the result, then CR LF.
    const QString text = EnDeCrypt(QStringLiteral("usr=\u674E\u5C0F\r\nupd=1\r\n"));
    const QByteArray old = "\xEF\xBB\xBF" + text.toUtf8() + "\r\n";
    const QStringList lines = Decode_Users_File(old);
    EXPECT_EQ(Users_Value(lines, "usr"), QStringLiteral("\u674E\u5C0F"));
    EXPECT_EQ(Users_Value(lines, "upd"), "1");
    // Without the byte-order mark too.
    EXPECT_EQ(Decode_Users_File(old.mid(3)), lines);
}

TEST(UsersFile, NewFileHoldsNoValue) {
    const QStringList lines = Decode_Users_File(kNewUsersFile);
    // Starts as true, so the check proves that a failed lookup clears it.
    bool found = true;
    Users_Value(lines, "upd", &found);
    EXPECT_FALSE(found);
    for (const QString& l : lines) EXPECT_FALSE(l.contains(u'='));
}

TEST(UsersFile, ValuesByName) {
    // Names match without regard to case, and the value is all that follows the first equals sign,
    // so "usr=a=b" yields "a=b".
    QStringList lines = {"junk", "UPD=1 ", "upd=1", "usr=a=b"};
    bool found = false;
    EXPECT_EQ(Users_Value(lines, "upd", &found), "1 ");  // first line of the name, untrimmed
    EXPECT_TRUE(found);
    EXPECT_EQ(Users_Value(lines, "usr"), "a=b");
    // Only the whole name matches: "up" does not find "upd", and "upd " with its space is another
    // name.
    Users_Value(lines, "up", &found);
    EXPECT_FALSE(found);
    Users_Value({"upd =1"}, "upd", &found);
    EXPECT_FALSE(found);

    // Replaces the value in the first matching line, keeps that line's spelling of the name and
    // leaves the later duplicate alone.
    Set_Users_Value(lines, "upd", "0");
    EXPECT_EQ(lines, QStringList({"junk", "UPD=0", "upd=1", "usr=a=b"}));
    // A name not yet in the list is appended.
    Set_Users_Value(lines, "new", "x");
    EXPECT_EQ(lines.last(), "new=x");
}

TEST(UsersFile, WriteAndRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("users.dat");
    QStringList lines;
    EXPECT_FALSE(Read_Users_File(path, &lines));
    const QStringList want = {QStringLiteral("usr=\u20AC\u2013\u2019"), "upd=0"};
    ASSERT_TRUE(Write_Users_File(path, want));
    ASSERT_TRUE(Read_Users_File(path, &lines));
    EXPECT_EQ(lines, want);
    // Writing does not create missing folders.
    EXPECT_FALSE(Write_Users_File(dir.filePath("no/dir/users.dat"), want));
}

}  // namespace

namespace {

// A blank line gained from the line ends in each pass would show up as extra entries after three.
TEST(UsersFile, RepeatedRewritesAddNothing) {
    QStringList lines = Decode_Users_File(Encode_Users_File({"usr=a", "upd=1"}));
    for (int i = 0; i < 3; ++i) {
        Set_Users_Value(lines, "upd", "0");
        lines = Decode_Users_File(Encode_Users_File(lines));
    }
    EXPECT_EQ(lines, QStringList({"usr=a", "upd=0"}));
}

}  // namespace
