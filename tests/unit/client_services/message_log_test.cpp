// The message log's store without any window: what the client's own notes and the protocol
// lines become, and where they go while no log window exists.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "client/services/message_log.h"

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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
