/*
 * Checks the language files in the assets folder against each other, against the built-in texts
 * and against the formatter. Read loads a file into a map with case-folded keys and reports format
 * errors on the way, while Conversions reduces a text to the arguments it takes, so that wording
 * and word order may differ between languages but arguments may not. A key added to English must
 * therefore be added to the other three files too, with the same conversions.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include "client/services/lang_texts.h"
#include "common/format_text.h"
#include "common/lang_file.h"

namespace {

// The conversions a text asks for, as "argument:type" words, in a stable order.
QStringList Conversions(const QString& text) {
    // Group 1 is an explicit argument number and group 2 the type. Flag, width and precision are
    // matched but dropped, so "%.2d" and "%d" count as equal.
    static const QRegularExpression conv(QStringLiteral(
        "%(?:(\\d+|\\*):)?-?(?:\\d+|\\*)?(?:\\.(?:\\d+|\\*)?)?([duxefgnsDUXEFGNS%])"));
    QStringList out;
    int next = 0;
    for (auto it = conv.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(2) == u"%") continue;
        // An explicit number also moves the counter for the conversions after it. "%1:s %0:s"
        // gives "1:s" and "0:s", which after sorting equals the result of "%s %s".
        if (!m.captured(1).isEmpty()) next = m.captured(1).toInt();
        out.append(QString::number(next++) + u':' + m.captured(2).toLower());
    }
    out.sort();
    return out;
}

struct Lang_File {
    QStringList keys;
    QMap<QString, QString> texts;  // case-folded key -> text
};

Lang_File Read(const char* name) {
    QFile f(QStringLiteral(ZENTAK_ASSETS_DIR "/files/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    const QByteArray data = f.readAll();
    // Invalid bytes decode to replacement characters, so encoding the text again would not give
    // the same bytes.
    EXPECT_EQ(QString::fromUtf8(data).toUtf8(), data) << name << " is not clean UTF-8";
    Lang_File file;
    for (const QString& line : Read_Lang_Lines(data)) {
        const qsizetype eq = line.indexOf(u'=');
        // The position is -1 without an equals sign and 0 with an empty key; such a line is
        // reported and then left out.
        EXPECT_GT(eq, 0) << name << ": " << line.toStdString();
        if (eq <= 0) continue;
        const QString key = line.left(eq);
        // Keys that differ only in case count as duplicates, since the map would keep just the
        // later text.
        EXPECT_FALSE(file.texts.contains(key.toCaseFolded()))
            << name << ": twice " << key.toStdString();
        file.keys.append(key);
        file.texts.insert(key.toCaseFolded(), Trim_Blanks(line.mid(eq + 1)));
    }
    return file;
}

TEST(LangFiles, EveryLanguageHoldsTheKeysOfEnglishWithTheSameConversions) {
    const Lang_File en = Read("lang_en.txt");
    // A nearly empty English file would let the loops below pass with little or nothing compared.
    ASSERT_GT(en.keys.size(), 400);
    for (const char* name : {"lang_esp.txt", "lang_pg.txt", "lang_ch.txt"}) {
        const Lang_File other = Read(name);
        // Comparing whole sets catches extra keys as well as missing ones.
        EXPECT_EQ(QSet<QString>(other.texts.keyBegin(), other.texts.keyEnd()),
                  QSet<QString>(en.texts.keyBegin(), en.texts.keyEnd()))
            << name;
        for (auto it = en.texts.cbegin(); it != en.texts.cend(); ++it) {
            const QString text = other.texts.value(it.key());
            EXPECT_FALSE(text.isEmpty()) << name << ": " << it.key().toStdString();
            EXPECT_EQ(Conversions(text), Conversions(it.value()))
                << name << ": " << it.key().toStdString();
        }
    }
}

TEST(LangFiles, EnglishCoversTheBuiltInTextsAndTheKeysTheWindowsUse) {
    const Lang_File en = Read("lang_en.txt");
    const QStringList& builtIn = Built_In_Lang_Texts();
    // Entry 0 of the built-in list is empty and has no key.
    for (int k = 1; k < builtIn.size(); ++k) {
        const QString key = builtIn[k].left(builtIn[k].indexOf(u'='));
        ASSERT_TRUE(en.texts.contains(key.toCaseFolded())) << key.toStdString();
        // Only the arguments must agree; the file may word the text differently from the built-in
        // one.
        EXPECT_EQ(Conversions(en.texts.value(key.toCaseFolded())),
                  Conversions(Built_In_Lang_Text(key)))
            << key.toStdString();
    }
    // Keys with no built-in text that the windows rely on.
    for (const char* key :
         {"user_enter", "user_table", "STableIsClosed", "SUnableToFindTable",
          "SMessageBigBlindChecked", "SDueToExtendedInactivityYouHaveBe", "lobby_language_menu_sp",
          "sSViewTournamentsLocked", "sSUnlocked", "sQuickHelpText3", "MsgTimesPlayer3"})
        EXPECT_TRUE(en.texts.contains(QString::fromLatin1(key).toCaseFolded())) << key;
}

TEST(LangFiles, FormattedTextsTakeTheirArguments) {
    const Lang_File en = Read("lang_en.txt");
    auto t = [&](const char* key) {
        return en.texts.value(QString::fromLatin1(key).toCaseFolded());
    };
    EXPECT_EQ(Format_Text(t("STableIsClosed"), {3}), "Table 3 is closed.");
    // The numbers are padded to two digits: 4 and 9 become 04 and 09.
    EXPECT_EQ(Format_Text(t("STheTournamentIsOnBreakTheGameWil"), {4, 9}),
              "The tournament is on break. The game will resume in 04 m 09 s");
    const QString ch = Read("lang_ch.txt").texts.value(QStringLiteral("snoplayerpotmsg"));
    // The Chinese sentence names the hand before the pot, so argument 1 ("77") is printed ahead of
    // argument 0 ("$5.00"). This works only with explicit argument numbers in the text.
    EXPECT_EQ(Format_Text(ch, {"$5.00", "77", "$1.00"}),
              QStringLiteral("第 77 手牌中 $5.00 的底池无人可赢；已退还 $1.00。"));
}

}  // namespace

TEST(LangFiles, EveryLanguageNamesTwelveMonthsForTheDates) {
    for (const char* name : {"lang_en.txt", "lang_esp.txt", "lang_pg.txt", "lang_ch.txt"}) {
        const QString text = Read(name).texts.value(QStringLiteral("smonthnames"));
        // The names are separated by blanks, so a month name cannot itself contain one.
        const QStringList months = text.split(u' ', Qt::SkipEmptyParts);
        ASSERT_EQ(months.size(), 12) << name;
        EXPECT_EQ(QSet<QString>(months.begin(), months.end()).size(), 12) << name;
        EXPECT_EQ(Month_Names(text), months) << name;
        // The 15th of each month of 2026 at 13:07 carries that month's name.
        for (int m = 1; m <= 12; ++m) {
            // Midnight UTC plus 47220 seconds is 13:07 UTC, and the expected text shows that same
            // time whatever the machine's zone.
            const qint64 s = QDate(2026, m, 15).startOfDay(Qt::UTC).toSecsSinceEpoch() + 13 * 3600 + 7 * 60;
            EXPECT_EQ(Date_Time_Text(s, Month_Names(text)),
                      QStringLiteral("15 %1 2026  13:07").arg(months[m - 1]))
                << name;
        }
    }
    const Lang_File es = Read("lang_esp.txt");
    // The list counts from zero, so index 7 is August.
    EXPECT_EQ(Month_Names(es.texts.value(QStringLiteral("smonthnames"))).at(7), "ago");
    // A text that does not name twelve months gives the English ones.
    EXPECT_EQ(Month_Names(QStringLiteral("ene feb")).at(0), "Jan");
    EXPECT_EQ(Month_Names({}).at(11), "Dec");
}
