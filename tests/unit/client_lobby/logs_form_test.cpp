/*
 * Checks the client's message log from the text of a line to the window that shows it. Add_Line
 * masks secrets, escapes control characters, cuts overlong text and puts the result in Lines, a
 * ring that drops its oldest line when full. MemoLog reads that ring: its plain text is current at
 * once, but its model gains rows only when the event loop runs. Save_Log writes the same lines to
 * a file named after the time it is given.
 */
#include "client/services/logs_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include "client/lobby/lobby_form.h"
#include "platform/message_dialogs.h"
#include "test_folder.h"

namespace {

// The rightmost digits are kept, so 123 at width 2 gives "23", and a width of zero or less gives
// an empty string.
TEST(Logs, PadNumber) {
    struct C {
        int value, width;
        const char* want;
    };
    const C cases[] = {{7, 2, "07"}, {2014, 4, "2014"}, {0, 3, "000"}, {123, 2, "23"},
                       {5, 0, ""},   {5, -1, ""},       {9, 1, "9"}};
    for (const C& c : cases) EXPECT_EQ(Pad_Number(c.value, c.width), c.want) << c.value;
}

TEST(Logs, LineStampIsDateCommaTimeWithoutZone) {
    // The default locale is shared by the whole process, so it is fixed here to get the AM/PM form
    // and set back to C at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDateTime when(QDate(2014, 3, 7), QTime(9, 5, 3));
    const QString stamp = Log_Stamp(when);
    // The date half is built with the same locale call, as its short format is the locale data's
    // choice; the time half is spelled out, with an unpadded hour and with seconds.
    EXPECT_EQ(stamp, QLocale().toString(when.date(), QLocale::ShortFormat) + ", 9:05:03 AM");
    QLocale::setDefault(QLocale::c());
}

TEST(Logs, SecretsNeverReachTheLog) {
    struct C {
        const char* in;
        const char* want;
    };
    // After the word LOGIN everything to the end of the line goes, since any part may be secret. A
    // LOGIN with nothing behind it and the longer word LOGINS stay as they are. A named value is
    // masked up to the next & or space, so the fields after it survive.
    const C cases[] = {
        {"1/1/14, 9:00:00 <- LOGIN bob s3cret VZD 0", "1/1/14, 9:00:00 <- LOGIN ***"},
        {"LOGIN XXX 1234 VZD 1 EAAB-token", "LOGIN ***"},
        {"1/1/14, 9:00:00 -> ERR: E1222 LOGIN", "1/1/14, 9:00:00 -> ERR: E1222 LOGIN"},
        {"-> CHAT 0 poker bob: LOGINS are fun", "-> CHAT 0 poker bob: LOGINS are fun"},
        {"page?user=bob&password=abc&x=1", "page?user=bob&password=***&x=1"},
        {"access_token=EAAB12 expires=5", "access_token=*** expires=5"},
        {"FBAccessToken: EAAB12", "FBAccessToken: ***"},
        {"-> TABLE 1 poker info players=6", "-> TABLE 1 poker info players=6"},
    };
    for (const C& c : cases) EXPECT_EQ(Mask_Secrets(c.in), c.want) << c.in;

    TfrmLogs logs;
    logs.Add_Line("x <- LOGIN bob pw\r");
    logs.Add_Line("y -> a\tb");
    // The escape sequence would clear a terminal and U+202E would reverse the reading direction,
    // so both must come out as visible codes.
    logs.Add_Line(QString::fromUtf8("z <- GR 0 bad\x1b[2J\u202eevil"));
    // Shown escaped, as on the console.
    EXPECT_EQ(logs.MemoLog->toPlainText(),
              "x <- LOGIN ***\ny -> a\\x09b\nz <- GR 0 bad\\x1b[2J\\x202eevil");
}

TEST(Logs, KeepsOnlyTheRecentLines) {
    TfrmLogs logs;
    // Ten lines more than fit: "0" to "9" fall out and "10" becomes the first.
    for (int k = 0; k < kMaxLogLines + 10; ++k) logs.Add_Line(QString::number(k));
    EXPECT_EQ(logs.MemoLog->Line_Count(), kMaxLogLines);
    EXPECT_EQ(logs.Lines->Line(0), "10");
}

TEST(Logs, LinesReadBackAsWrittenWhateverTheirCharactersAndTheSlotTheyReuse) {
    // Room for two lines, so from the third append on each line replaces an older one. The samples
    // switch between accented and plain, long, short and empty text, so leftovers of the replaced
    // line would show.
    TLog_Lines ring(2);
    const QString lines[] = {QString::fromUtf8("Jörg <- CHAT 0 ✓ naïve"), "GRB 0 poker call 0 10",
                             "a much longer plain line than the one before it", QString::fromUtf8("ü"),
                             ""};
    for (int k = 0; k < 5; ++k) {
        ring.Append(lines[k]);
        EXPECT_EQ(ring.Line(ring.Count() - 1), lines[k]) << k;
        if (k > 0) {
            EXPECT_EQ(ring.Line(0), lines[k - 1]) << k;
        }
    }
}

TEST(Logs, SaveWritesTheStampedFileInTheCurrentDirectory) {
    Test_Folder folder;
    TfrmLogs logs;
    EXPECT_EQ(logs.lbMessageSaved->text(), "Message Log not saved.");
    logs.Add_Line("a -> one");
    logs.Add_Line("b <- two");
    // The time is passed in, which makes the file name predictable.
    ASSERT_TRUE(logs.Save_Log(QDateTime(QDate(2014, 3, 7), QTime(9, 5, 3))));
    QFile f(folder.Path("MessageLog-20140307-090503.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "a -> one\nb <- two\n");
    EXPECT_EQ(logs.lbMessageSaved->text(),
              "Saved message log in file MessageLog-20140307-090503.txt");

    // A file that cannot be written is reported and the status keeps "Saving".
    QDir().mkpath(folder.Path("MessageLog-20150101-000000.txt"));
    // Empties the list of shown dialogs first, so the count below covers this save alone. The save
    // fails because a directory already has the file's name.
    platform::TakeShownDialogs();
    EXPECT_FALSE(logs.Save_Log(QDateTime(QDate(2015, 1, 1), QTime(0, 0, 0))));
    EXPECT_EQ(logs.lbMessageSaved->text(), "Saving message log .....");
    EXPECT_EQ(platform::TakeShownDialogs().size(), 1);
}

TEST(Logs, ClosingOnlyHidesUntilTheLobbyAllowsIt) {
    TfrmLogs logs;
    logs.show();
    // close() returns false because the window refuses the close event, yet it is hidden all the
    // same.
    EXPECT_FALSE(logs.close());
    EXPECT_FALSE(logs.isVisible());
    logs.show();
    logs.btnCerrar->click();
    EXPECT_FALSE(logs.isVisible());
    EXPECT_FALSE(logs.AllowClose);
    logs.show();
    logs.AllowClose = true;
    EXPECT_TRUE(logs.close());
}

TEST(Logs, TheMenuItemIsHiddenAndShowsTheWindow) {
    TfrmLogs logs;
    // The menu item reaches the log window through this global. It points at a local, so it is
    // cleared before the test returns.
    frmLogs = &logs;
    Tlobby_form1 lobby;
    ASSERT_NE(lobby.mnuLog, nullptr);
    EXPECT_EQ(lobby.mnuLog->objectName(), "mnuLog");
    EXPECT_EQ(lobby.mnuLog->text(), "Message Logs");
    EXPECT_FALSE(lobby.mnuLog->isVisible());
    lobby.mnuLog->trigger();
    EXPECT_TRUE(logs.isVisible());
    frmLogs = nullptr;
}

}  // namespace

TEST(Logs, TheViewShowsTheRingOnceTheEventLoopRuns) {
    TfrmLogs logs;
    logs.Lines->Set_Capacity(5);
    logs.show();
    for (int k = 0; k < 8; ++k) logs.Add_Line(QString("line %1").arg(k));
    // Views hear of the lines once per turn of the event loop.
    EXPECT_EQ(logs.MemoLog->model()->rowCount(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(logs.MemoLog->model()->rowCount(), 5);
    EXPECT_EQ(logs.MemoLog->model()->index(0, 0).data().toString(), "line 3");
    EXPECT_EQ(logs.MemoLog->model()->index(4, 0).data().toString(), "line 7");
    logs.Add_Line("line 8");
    QCoreApplication::processEvents();
    EXPECT_EQ(logs.MemoLog->model()->index(0, 0).data().toString(), "line 4");
    EXPECT_EQ(logs.MemoLog->toPlainText(), "line 4\nline 5\nline 6\nline 7\nline 8");

    // A long line is cut, with its length noted.
    logs.Add_Line(QString(5000, u'y'));
    // The full ring has dropped its oldest line again, so the newest is at index 4. The cut keeps
    // the first kMaxLogLineChars characters and appends the original length.
    EXPECT_EQ(logs.Lines->Line(4), QString(kMaxLogLineChars, u'y') + " ... (5000 characters)");
    logs.AllowClose = true;
}
