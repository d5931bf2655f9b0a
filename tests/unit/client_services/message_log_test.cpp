// The message log's store without any window: what the client's own notes and the protocol
// lines become, and where they go while no log window exists.
#include "client/services/message_log.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

TEST(MessageLogStore, NotesGoToTheStoreMaskedCleanedAndCutAndNowhereWithoutOne) {
    Set_Message_Log(nullptr);
    Log_Note("dropped: there is no store");
    TLog_Lines lines(3);
    Set_Message_Log(&lines);
    Log_Note("first");
    Log_Add_Line("x -> LOGIN ann secret");
    Log_Add_Line("x -> pass=hunter2&next=1");
    Log_Add_Line(QString(kMaxLogLineChars + 10, u'a'));
    ASSERT_EQ(lines.Count(), 3);  // the oldest made room
    EXPECT_EQ(lines.Line(0), "x -> LOGIN ***");
    EXPECT_EQ(lines.Line(1), "x -> pass=***&next=1");
    EXPECT_TRUE(lines.Line(2).endsWith(QString(" ... (%1 characters)").arg(kMaxLogLineChars + 10)));
    Log_Add_Line(QStringLiteral("tab\there\x01"));
    EXPECT_FALSE(lines.Line(2).contains(QChar(1)));

    // A line for another store leaves the process's store alone.
    TLog_Lines other(2);
    Log_Add_Line("elsewhere", &other);
    EXPECT_EQ(other.Line(0), "elsewhere");
    EXPECT_NE(lines.Line(2), "elsewhere");
    Set_Message_Log(nullptr);
}

TEST(MessageLogStore, LinesReadBackAcrossTheStoresBlocksAsTheOldestMakeRoom) {
    // Lines of every size, one larger than any block, through many turns of a small ring.
    TLog_Lines lines(7);
    std::vector<QString> written;
    for (int k = 0; k < 400; ++k) {
        QString line = QString::number(k) + QString((k * 7919) % 9000, QChar(u'a' + k % 26));
        if (k % 5 == 0) line += QString::fromUtf8(" ✓ ü");
        if (k == 200) line = QString(300 * 1024, u'z');
        lines.Append(line);
        written.push_back(line);
        ASSERT_EQ(lines.Count(), std::min(k + 1, 7));
        for (int i = 0; i < lines.Count(); ++i)
            ASSERT_EQ(lines.Line(i), written[size_t(k + 1 - lines.Count() + i)]) << k << " " << i;
    }
    // Escaped lines share the store: controls become "\x..", the tail stays as given.
    lines.Append_Escaped(
        u"a\x01\x7f"
        "b",
        u" tail");
    EXPECT_EQ(lines.Line(6), QStringLiteral("a\\x01\\x7fb tail"));
    lines.Append_Escaped(QString::fromUtf8("é\x1b"));
    EXPECT_EQ(lines.Line(6), QString::fromUtf8("é\\x1b"));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
