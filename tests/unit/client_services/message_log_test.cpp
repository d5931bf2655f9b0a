// The message log's store without any window: what the client's own notes and the protocol
// lines become, and where they go while no log window exists.
#include "client/services/message_log.h"

#include <gtest/gtest.h>

#include "platform/log_output.h"

#include <QCoreApplication>
#include <QLocale>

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

TEST(MessageLogStore, LinesAddedInPartsReadAsTheirJoinedTextWouldBeLogged) {
    struct C {
        QString arrow, text, want;
    };
    const QString a995(995, u'a'), a996(996, u'a');
    const C cases[] = {
        {" -> ", "CHANNEL POKER|FUN|T1|1/2|Omaha|3|7|100|0|all",
         "s -> CHANNEL POKER|FUN|T1|1/2|Omaha|3|7|100|0|all"},
        {" -> ", "a\tb\x01\x7f", "s -> a\\x09b\\x01\\x7f"},
        {" -> pa", "ss=abc&x=1", "s -> pass=***&x=1"},  // a secret word across two parts
        {" <- ", "LOGIN bob pw VZD", "s <- LOGIN ***"},
        {" -> ", QString::fromUtf8("é\x01 ✓"), QString::fromUtf8("s -> é\\x01 ✓")},
        {" -> ", a995, "s -> " + a995},  // 1,000 characters: kept whole
        {" -> ", a996, "s -> " + a996.left(995) + " ... (1001 characters)"},
    };
    TLog_Lines lines(2);
    for (const C& c : cases) {
        lines.Add_Line({u"s", c.arrow, c.text});
        EXPECT_EQ(lines.Line(lines.Count() - 1), c.want) << c.text.toStdString();
    }
}

// What a line is logged as, by the plain road: masked, cut, escaped.
QString Logged(const QString& line) {
    const bool cut = line.size() > kMaxLogLineChars;
    QString body = platform::Clean_Log_Text(Mask_Secrets(cut ? line.left(kMaxLogLineChars) : line));
    if (cut) body += QString(" ... (%1 characters)").arg(line.size());
    return body;
}

TEST(MessageLogStore, StampedLinesOfEveryLengthReadAsTheirJoinedTextWouldBeLogged) {
    // Lengths across the copy's and the secret search's widths, with a secret word, a control
    // or a character past ASCII at every place; arrows of one size in turn, and one ending in
    // a letter that the text's first letters make a secret word; stamps shorter and longer than
    // the prefix copied in one piece.
    TLog_Lines lines(3), wide(3);
    wide.Set_Short_Date_Format("dddd, MMMM d, yyyy");
    const QString arrows[] = {" -> ", " <- ", "====>>", " -> pa"};
    int k = 0;
    for (TLog_Lines* store : {&wide, &lines}) {
        TLog_Lines& log = *store;
        for (int size = 0; size <= 70; ++size) {
            for (int at = 0; at <= size; ++at) {
                QString text(size, u'x');
                switch (k % 5) {
                    case 0: text.insert(at, QStringLiteral("Token: abc ")); break;
                    case 1: text.insert(at, QChar(0x1b)); break;
                    case 2: text.insert(at, QString::fromUtf8("é")); break;
                    case 3: text.replace(0, std::min(2, size), QStringLiteral("ss=q")); break;
                    default: break;  // plain
                }
                const QString& arrow = arrows[k % 4];
                ++k;
                const QString before = log.Stamp_Now();
                log.Add_Stamped(arrow, text);
                const QString after = log.Stamp_Now();
                const QString got = log.Line(log.Count() - 1);
                ASSERT_TRUE(got == Logged(before + arrow + text) ||
                            got == Logged(after + arrow + text))
                    << got.toStdString() << " | " << Logged(after + arrow + text).toStdString();
            }
        }
    }
    ASSERT_GT(wide.Stamp_Now().size() + 4, 32);
    // A whole line of 1,000 characters is kept; one more is cut.
    const QString stamp = lines.Stamp_Now();
    for (const qsizetype extra : {0, 1}) {
        const QString text(kMaxLogLineChars - stamp.size() - 4 + extra, u'y');
        lines.Add_Stamped(u" -> ", text);
        if (lines.Stamp_Now() == stamp) {
            EXPECT_EQ(lines.Line(lines.Count() - 1), Logged(stamp + " -> " + text)) << extra;
        }
    }
}

TEST(MessageLogStore, AStampedLineAfterTheFormatChangesCarriesTheNewStamp) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TLog_Lines lines(4);
    lines.Add_Stamped(QStringLiteral(" -> "), QStringLiteral("one"));  // kept whole, waiting
    lines.Set_Short_Date_Format("yyyy~MM~dd");
    lines.Add_Stamped(u" -> ", u"two");
    EXPECT_FALSE(lines.Line(0).contains(u'~'));
    EXPECT_TRUE(lines.Line(1).startsWith(QDate::currentDate().toString("yyyy~MM~dd")) ||
                lines.Line(1).startsWith(QDate::currentDate().addDays(-1).toString("yyyy~MM~dd")))
        << lines.Line(1).toStdString();
    EXPECT_TRUE(lines.Line(1).endsWith(" -> two"));
    // A line given whole between stamped ones leaves the next stamped line whole.
    lines.Add_Line({u"whole"});
    lines.Add_Stamped(u" -> ", u"three");
    EXPECT_EQ(lines.Line(2), "whole");
    EXPECT_EQ(lines.Line(3), lines.Stamp_Now() + " -> three");
    QLocale::setDefault(QLocale::c());
}

TEST(MessageLogStore, LinesKeptWholeAreWrittenInTheirPlaceAndReachTheViewsAsTheLoopTurns) {
    TLog_Lines lines(1000);
    int inserted = 0;
    QObject::connect(&lines, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
    const QString arrow = QStringLiteral(" -> ");
    for (int i = 0; i < 300; ++i) {  // more than a batch
        lines.Add_Stamped(arrow, QStringLiteral("GR %1").arg(i));
        if (i == 200) lines.Add_Line({u"between"});
    }
    EXPECT_EQ(lines.rowCount(), 0);  // the views hear of them once the loop turns
    QCoreApplication::processEvents();
    EXPECT_EQ(inserted, 301);
    ASSERT_EQ(lines.rowCount(), 301);
    EXPECT_TRUE(lines.data(lines.index(300), Qt::DisplayRole).toString().endsWith(" -> GR 299"));
    EXPECT_TRUE(lines.Line(200).endsWith(" -> GR 200"));
    EXPECT_EQ(lines.Line(201), "between");
    EXPECT_TRUE(lines.Line(202).endsWith(" -> GR 201"));
    // What still waits when the store is cleared goes with the lines before it.
    lines.Add_Stamped(arrow, QStringLiteral("dropped"));
    lines.Clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_EQ(lines.rowCount(), 0);
}

TEST(MessageLogStore, EachStoreStampsInItsOwnDateFormat) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TLog_Lines set(2), other(2);
    set.Set_Short_Date_Format("d/MMM/yyyy");
    const QDate before = QDate::currentDate();
    const QString stamp = set.Stamp_Now(), plain = other.Stamp_Now();
    const QDate after = QDate::currentDate();
    const auto dated = [&](const QString& s, const QString& format) {
        for (const QDate d : {before, after})
            if (s.startsWith((format.isEmpty() ? QLocale().toString(d, QLocale::ShortFormat)
                                               : QLocale().toString(d, format)) +
                             ", "))
                return true;
        return false;
    };
    EXPECT_TRUE(dated(stamp, "d/MMM/yyyy")) << stamp.toStdString();
    EXPECT_TRUE(dated(plain, {})) << plain.toStdString();
    set.Add_Stamped(u" -> ", u"x");
    EXPECT_TRUE(dated(set.Line(0), "d/MMM/yyyy"));
    QLocale::setDefault(QLocale::c());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
