/*
 * Checks how the lobby's text records become sorted and filtered rows. A line goes with a
 * List_Context through Read_Ring_Record or Read_Tourn_Record; the result's kind says whether its
 * Row is to be stored, removed, passed over or refused as malformed. Stored rows go into
 * TRing_Data or TTourn_Data, where a known table or tournament is replaced in place, and a
 * TList_View_Model on top decides which rows show and in what order. Since the view has its own
 * numbering, the tests go from a view row through Source_Row to the data set's row before reading
 * a name. The rest covers the pieces on their own: stakes text, leading numbers, start dates, the
 * filter language, the lock list, and the burst calls that hold back row inserts until Begin_Burst
 * is matched by End_Burst.
 */
#include "client/lobby/list_records.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QLocale>

#include "client/lobby/list_filter.h"
#include "client/lobby/list_models.h"
#include "client/services/lang_texts.h"

namespace {

// The defaults describe a guest on site VZD with no time shift and XJQ as the points currency.
// Money is built from the same code as Currency_create, so a test that passes another code, such
// as USD, changes both together.
List_Context Ctx(const QString& currencyCreate = QStringLiteral("XJQ"), qint64 bias = 0,
                 bool loggedIn = false) {
    List_Context c;
    c.Site = QStringLiteral("VZD");
    c.Currency_create = currencyCreate;
    c.Money = Default_Money(currencyCreate);
    c.TimeZone_Bias = bias;
    c.Logged_In = loggedIn;
    // Returns the key itself, so the expected texts below are language keys such as sRegistering
    // and do not depend on a translation.
    c.Lang = [](const QString& key) { return key; };
    return c;
}

// One record line with what it must give. The stakes, pot and seated texts are compared for Upsert
// and Remove alone, so the other kinds leave them empty.
struct Ring_Case {
    const char* line;
    Record_Result::Kind kind;
    const char* stakes;
    const char* pot;
    const char* seated;
};

}  // namespace

TEST(RingRecord, ReadsEachFieldOrRefusesTheRecord) {
    const QString euro = QString(QChar(0x20AC));
    // The fields are record kind, currency, table, stakes, game, players, free seats, average pot
    // in hundredths, waiting and site. In the first case 3 players and 7 free seats give "03/10",
    // and 12345 gives "123.45f". A player count of -1 turns the record into a removal, yet its
    // seats are still added up: -1 and 3 give "-1/02". An empty seat field is accepted and leaves
    // the seated text empty, while a word there is malformed. The site matches whatever its letter
    // case, as "ALL" and "vzd" show.
    const Ring_Case cases[] = {
        {"CHANNEL POKER|FUN|Aurora|0.50-1/NL|Omaha|3|7|12345|2|all", Record_Result::Upsert,
         "0.50-1/NL", "123.45f", "03/10"},
        {"CHANNEL POKER|FUN|Aurora|1/2|Omaha|3|3|5|0|ALL", Record_Result::Upsert, "1/2", "0.05f",
         "03/06"},
        {"CHANNEL POKER|CRD|Aurora|1/2|Omaha|10|0|100|0|vzd", Record_Result::Upsert, "1/2", "1.00c",
         "10/10"},
        {"CHANNEL POKER|XJQ|Aurora|1/2|Omaha|0||1200|0|all", Record_Result::Upsert, "1/2",
         "12.00pts ", ""},
        {"CHANNEL POKER|FUN|Aurora|1/2|Omaha|-1|3|0|0|all", Record_Result::Remove, "1/2", "0.00f",
         "-1/02"},
        {"CHANNEL POKER|USD|Aurora|1/2|Omaha|3|3|100|0|all", Record_Result::Skipped, "", "", ""},
        {"CHANNEL POKER|GBP|Aurora|1/2|Omaha|3|3|100|0|all", Record_Result::Skipped, "", "", ""},
        {"CHANNEL POKER|FUN|Aurora|1/2|Omaha|3|3|100|0|other", Record_Result::Skipped, "", "", ""},
        {"CHANNEL POKER|T|Aurora|1/2|Omaha|3|3|100|0|all", Record_Result::Skipped, "", "", ""},
        {"CHANNEL POKER|FUN|Aurora|1/2|Omaha|3|3|100|0", Record_Result::Malformed, "", "", ""},
        {"CHANNEL POKER", Record_Result::Malformed, "", "", ""},
        {"CHANNEL POKER|FUN|Aurora|1/2|Omaha|three|3|100|0|all", Record_Result::Malformed, "", "",
         ""},
        {"CHANNEL POKER|FUN|Aurora|1/2|Omaha|3|x|100|0|all", Record_Result::Malformed, "", "", ""},
        {"CHANNEL POKER|FUN|Aurora|1/2|Omaha|3|3|1.5|0|all", Record_Result::Malformed, "", "", ""},
    };
    for (const Ring_Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Ring_Result r = Read_Ring_Record(QString::fromUtf8(c.line), Ctx());
        // An EXPECT, not an ASSERT, so one wrong case still lets the remaining lines of the table
        // run.
        EXPECT_EQ(r.kind, c.kind) << r.Reason.toStdString();
        if (c.kind == Record_Result::Malformed) {
            EXPECT_FALSE(r.Reason.isEmpty());
        }
        if (c.kind != Record_Result::Upsert && c.kind != Record_Result::Remove) continue;
        EXPECT_EQ(r.Row.Stakes, QString::fromUtf8(c.stakes));
        EXPECT_EQ(r.Row.AvgPot, QString::fromUtf8(c.pot));
        // The seated text is filled in by the data set's before-post step, not taken from the
        // reader's result, so the test runs that step itself. It changes the row it is given,
        // hence the copy of the const result.
        TRing_Row posted = r.Row;
        TRing_Data::JvDataBeforePost(posted);
        EXPECT_EQ(posted.Seated, QString::fromUtf8(c.seated));
        EXPECT_EQ(r.Row.NameOfTable, u"Aurora");
        EXPECT_EQ(r.Row.NameOfGame, u"Omaha");
    }
    const Ring_Result eur =
        Read_Ring_Record(QStringLiteral("CHANNEL POKER|EUR|A|1/2|G|1|1|250|0|all"), Ctx());
    // The euro sign follows the amount, so it is reported as the suffix and the prefix stays
    // empty. For USD below it is the other way round.
    EXPECT_EQ(eur.Row.AvgPot, QStringLiteral("2.50") + euro);
    EXPECT_EQ(eur.Price_Suffix, euro);
    EXPECT_TRUE(eur.Price_Prefix.isEmpty());
}

TEST(RingRecord, CurrenciesAndGameNames) {
    // USD is not a list currency unless it is the configured points currency; its game name
    // still counts for the game-type list.
    const QString usd = QStringLiteral("CHANNEL POKER|USD|A|1/2|Razz|1|1|1200|0|all");
    // Two separate decisions: the row is skipped for its currency, but the flag still offers its
    // game name to the game-type list. Code that returns early on an unlisted currency must set
    // the flag first.
    const Ring_Result dropped = Read_Ring_Record(usd, Ctx());
    EXPECT_EQ(dropped.kind, Record_Result::Skipped);
    EXPECT_TRUE(dropped.Add_Game_Name);
    const Ring_Result kept = Read_Ring_Record(usd, Ctx(QStringLiteral("USD")));
    EXPECT_EQ(kept.kind, Record_Result::Upsert);
    EXPECT_EQ(kept.Row.AvgPot, u"$12.00");
    EXPECT_EQ(kept.Price_Prefix, u"$");
    // A record in the points currency is the opposite case: it does not offer its game name. Its
    // suffix is the short "p", whereas the pot text of the row spells the unit "pts ", as the
    // table in the previous test shows.
    const Ring_Result points =
        Read_Ring_Record(QStringLiteral("CHANNEL POKER|XJQ|A|1/2|Razz|1|1|1|0|all"), Ctx());
    EXPECT_FALSE(points.Add_Game_Name);
    EXPECT_EQ(points.Price_Suffix, u"p");
}

TEST(RingRecord, StakesCharactersOutsideTheCodePageBecomeB) {
    // U+0E3F is replaced at both places, which shows that the whole text is converted and not just
    // its first sign.
    EXPECT_EQ(Stakes_Text(QString(QChar(0x0E3F)) + QStringLiteral("1/") + QChar(0x0E3F) + u'2'),
              u"B1/B2");
    // A plain question mark counts as a replaced character too and becomes "B".
    EXPECT_EQ(Stakes_Text(QStringLiteral("1?2")), u"1B2");
    // The euro sign and the accented letter must survive, so a test for plain ASCII would be too
    // strict here.
    EXPECT_EQ(Stakes_Text(QString(QChar(0x20AC)) + QStringLiteral("1 caf") + QChar(0xE9)),
              QString(QChar(0x20AC)) + QStringLiteral("1 caf") + QChar(0xE9));
    // These four bytes are one character beyond U+FFFF, which a QString holds as two UTF-16 units.
    // Replacing unit by unit would give "BB/2".
    EXPECT_EQ(Stakes_Text(QString::fromUtf8("\xF0\x9F\x82\xA1/2")), u"B/2");  // one sign, one B
}

TEST(RingRecord, NumbersReadAsTheGeneralParserReadsThem) {
    // The stakes' value: the first number of the text, whatever its length or form, read to
    // the nearest double as the compiler reads the same digits.
    const std::pair<const char*, double> stakes[] = {{"0.05-0.10/NL", 0.05},
                                                     {"1/2", 1},
                                                     {"x0.1", 0.1},
                                                     {"5./NL", 5},
                                                     {"2.5.1", 2.5},
                                                     {"1234567890123456.5/NL", 1234567890123456.5},
                                                     {"0.000000000000000001", 1e-18},
                                                     {"0.30000000000000004", 0.30000000000000004},
                                                     {"007", 7},
                                                     {"none", 0}};
    for (const auto& [s, want] : stakes) {
        SCOPED_TRACE(s);
        // The doubles are compared exactly on purpose. 0.30000000000000004 and 0.3 are different
        // doubles, so a reader that adds up digits with rounding errors fails here even though the
        // difference would not show in the grid.
        EXPECT_EQ(Leading_Number(QString::fromLatin1(s)), want);
        // The same text goes through a whole record as well, because Stakes_Value is what a sort
        // by stakes relies on and must agree with Leading_Number.
        const Ring_Result r = Read_Ring_Record(
            QStringLiteral("CHANNEL POKER|FUN|A|%1|G|1|1|1|0|all").arg(QLatin1StringView(s)),
            Ctx());
        EXPECT_EQ(r.Row.Stakes_Value, want);
    }

    // Counts with blanks and signs, and counts past their type.
    struct C {
        const char* players;
        const char* seats;
        const char* pot;
        Record_Result::Kind kind;
        const char* seated;
        const char* avgPot;
    };
    // Blanks and a plus sign around a count are accepted, and "-0" is zero, so it stores the row
    // where -1 would remove it. The pot may go up to the largest 64-bit value and one more is
    // malformed. The counts are held to the int range: 4294967296 is 2 to the power of 32 and
    // would turn into 0 if it were cut to 32 bits, so it has to be refused and not shortened.
    const C cases[] = {
        {" 3 ", " 7", "-5", Record_Result::Upsert, "03/10", "-0.05f"},
        {"+3", "+1", "+100", Record_Result::Upsert, "03/04", "1.00f"},
        {"-0", "0", "9223372036854775807", Record_Result::Upsert, "00/00", "92233720368547758.07f"},
        {"2147483648", "1", "0", Record_Result::Malformed, "", ""},
        {"3", "4294967296", "0", Record_Result::Malformed, "", ""},
        {"3", "1", "9223372036854775808", Record_Result::Malformed, "", ""},
        {"-1", "2", "0", Record_Result::Remove, "-1/01", "0.00f"},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.players);
        const Ring_Result r =
            Read_Ring_Record(QStringLiteral("CHANNEL POKER|FUN|A|1/2|G|%1|%2|%3|0|all")
                                 .arg(QLatin1StringView(c.players), QLatin1StringView(c.seats),
                                      QLatin1StringView(c.pot)),
                             Ctx());
        EXPECT_EQ(r.kind, c.kind);
        if (c.kind == Record_Result::Malformed) continue;
        TRing_Row posted = r.Row;
        TRing_Data::JvDataBeforePost(posted);
        EXPECT_EQ(posted.Seated, QLatin1StringView(c.seated));
        EXPECT_EQ(r.Row.AvgPot, QLatin1StringView(c.avgPot));
    }

    // A text shared between records is the reading of its own field: the stakes' "?" becomes
    // "B", the game name's stays.
    const Ring_Result both =
        Read_Ring_Record(QStringLiteral("CHANNEL POKER|FUN|A|1?2|1?2|1|1|1|1?2|all"), Ctx());
    EXPECT_EQ(both.Row.Stakes, u"1B2");
    EXPECT_EQ(both.Row.NameOfGame, u"1?2");
    EXPECT_EQ(both.Row.Waiting, u"1?2");
}

TEST(TournRecord, ReadsEachFieldOrRefusesTheRecord) {
    const List_Context ctx = Ctx(QStringLiteral("XJQ"), 3600);
    auto read = [&](const char* line) { return Read_Tourn_Record(QString::fromUtf8(line), ctx); };

    // The fifth field joins a two-letter type and the name, so "WSSunday Special" splits into "WS"
    // and "Sunday Special". Of the pair "1000 100" the fee text shows the first number, in
    // hundredths: "10.00f", not the sum of 11.00.
    const Tourn_Result t =
        read("CHANNEL T_POKER|FUN|77|1000 100|WSSunday Special|12|100|3600|1|all|39");
    ASSERT_EQ(t.kind, Record_Result::Upsert);
    EXPECT_EQ(t.Row.TypeTournament, u"WS");
    EXPECT_EQ(t.Row.NameOfTournament, u"Sunday Special");
    EXPECT_EQ(t.Row.Id, u"77");
    EXPECT_EQ(t.Row.Fees, u"10.00f");
    EXPECT_EQ(t.Row.CurrPlay, 12);
    EXPECT_EQ(t.Row.Status, u"sRegistering");
    EXPECT_EQ(t.Row.Curr, u"FUN");
    // The start is 3600 and the context's bias 3600, which leaves second 0 of the epoch, a date
    // that is shown. The next record has 0 in the field itself and shows nothing. The test for an
    // unscheduled start therefore has to look at the field before the bias is taken off.
    EXPECT_EQ(t.Row.WaitingPlayers, u"01 Jan 1970  00:00");
    EXPECT_EQ(t.Lock_Code, u"39");
    const Tourn_Result unscheduled = read("CHANNEL T_POKER|FUN|78|0 0|WSLater|0|100|0|1|all|0");
    ASSERT_EQ(unscheduled.kind, Record_Result::Upsert);
    EXPECT_EQ(unscheduled.Row.WaitingPlayers, u"");

    // Without a start time, these GS records show how the seats fill: 6 of 6 is running, and 4 of
    // 6 waits for 6 - 4 = 2 more players.
    EXPECT_EQ(read("CHANNEL T_POKER|CRD|5|500 50|GSSix|6|6|0|1|all|0").Row.WaitingPlayers,
              u"sRunning");
    EXPECT_EQ(read("CHANNEL T_POKER|CRD|5|500 50|GSSix|4|6|0|1|all|0").Row.WaitingPlayers,
              u"sDataWaiting1 2 sDataWaiting2");
    // Once started, nobody is waited for, whatever the count: the start shows the status.
    const std::pair<const char*, const char*> started[] = {
        {"2", "sSeating"}, {"3", "sPlaying"}, {"4", "sFinished"}};
    for (const auto& [status, shown] : started)
        EXPECT_EQ(
            read((std::string("CHANNEL T_POKER|CRD|5|500 50|GSSix|4|6|0|") + status + "|all|0")
                     .c_str())
                .Row.WaitingPlayers,
            QLatin1String(shown))
            << status;
    // An unknown status code leaves the status text empty and does not refuse the record.
    EXPECT_EQ(read("CHANNEL T_POKER|CRD|5|500 50|GSSix|4|6|0|9|all|0").Row.Status, u"");
    // USD takes its sign in front; with the default points currency that sign is the code.
    EXPECT_EQ(read("CHANNEL T_POKER|USD|5|500 50|WSx|4|6|0|1|all|0").Row.Fees, u"USD5.00");
    // A fee that cannot be read counts as zero, unlike the player counts and the start below,
    // which make the record malformed.
    EXPECT_EQ(read("CHANNEL T_POKER|FUN|5|junk|WSx|4|6|0|1|all|0").Row.Fees, u"0.00f");
    // For tournaments the removal mark is -1 in the second count, the field that holds the places,
    // not in the players as for ring tables. It wins over the unreadable start "x", so a removal
    // is not lost to a field it does not need.
    EXPECT_EQ(read("CHANNEL T_POKER|FUN|5|0 0|WSx|4|-1|x|1|all|0").kind, Record_Result::Remove);
    EXPECT_EQ(read("CHANNEL T_POKER|FUN|5|0 0|WSx|4|6|0|1|other|0").kind, Record_Result::Skipped);

    // In turn: one field short, an empty id, two counts in words, a start in words, and a start
    // out of range. The last number fits a 64-bit integer, so it is refused for its size as a date
    // and not because it fails to parse.
    for (const char* bad :
         {"CHANNEL T_POKER|FUN|5|0 0|WSx|4|6|0|1|all", "CHANNEL T_POKER|FUN||0 0|WSx|4|6|0|1|all|0",
          "CHANNEL T_POKER|FUN|5|0 0|WSx|4|six|0|1|all|0",
          "CHANNEL T_POKER|FUN|5|0 0|WSx|four|6|0|1|all|0",
          "CHANNEL T_POKER|FUN|5|0 0|WSx|4|6|soon|1|all|0",
          "CHANNEL T_POKER|FUN|5|0 0|WSx|4|6|99999999999999999|1|all|0"}) {
        SCOPED_TRACE(bad);
        const Tourn_Result r = read(bad);
        EXPECT_EQ(r.kind, Record_Result::Malformed);
        EXPECT_FALSE(r.Reason.isEmpty());
    }
}

TEST(TournLocks, RecordFindAndRemove) {
    TTourn_Locks locks;
    // Record returns true when the id is new and false when it replaces the entry already held, as
    // the second call for "2" shows: the count stays at 3 and the code becomes 42.
    EXPECT_TRUE(locks.Record("1", "39", "Locked"));
    EXPECT_TRUE(locks.Record("2", "40", "Unlocked"));
    EXPECT_TRUE(locks.Record("3", "41", "Locked"));
    EXPECT_FALSE(locks.Record("2", "42", "Locked"));
    EXPECT_EQ(locks.Count(), 3);
    EXPECT_EQ(locks.At(locks.Find("2")).Code, u"42");
    // Removing an entry closes the gap, so "2" moves from index 1 to 0 and "3" from 2 to 1. An
    // index obtained from Find must not be kept across a Remove.
    locks.Remove("1");
    EXPECT_EQ(locks.Count(), 2);
    EXPECT_EQ(locks.Find("2"), 0);
    EXPECT_EQ(locks.Find("3"), 1);
    EXPECT_EQ(locks.Find("1"), -1);
    // An unknown id is ignored and leaves the count alone.
    locks.Remove("unknown");
    EXPECT_EQ(locks.Count(), 2);
}

TEST(ListFilter, ReadsTheDataSetSyntax) {
    const QStringList fields = {"PlayType", "NameOfGame", "Stakes"};
    // Turns a field name into its index, whatever the letter case, and gives -1 for an unknown
    // name. Compile must report that as an error, which the "Nope='x'" case below checks.
    auto resolve = [&](const QString& n) {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].compare(n, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    // Stands in for a data row: a function from field index to text, which is how Accepts reads
    // values without knowing any model.
    auto row = [](QString a, QString b, QString c) {
        return [=](int f) { return f == 0 ? a : f == 1 ? b : c; };
    };
    TList_Filter f;
    // Covers the syntax in one text: a quote doubled inside a literal, keywords in either case,
    // nested brackets, blanks after a bracket, and LIKE with % on both sides. Each rejected row
    // below breaks just one of the three joined conditions.
    ASSERT_TRUE(
        f.Compile("(NameOfGame='Texas Hold''em' OR NameOfGame='Omaha') AND ( Stakes LIKE '%NL%')"
                  " and ((PlayType='FUN') or (PlayType='EUR'))",
                  resolve));
    EXPECT_TRUE(f.Accepts(row("FUN", "Texas Hold'em", "1-2/NL")));
    EXPECT_TRUE(f.Accepts(row("EUR", "Omaha", "NL 5/10")));
    EXPECT_FALSE(f.Accepts(row("CRD", "Omaha", "1-2/NL")));
    EXPECT_FALSE(f.Accepts(row("FUN", "Omaha", "1-2/PL")));
    EXPECT_FALSE(f.Accepts(row("FUN", "Razz", "1-2/NL")));
    EXPECT_EQ(TList_Filter::Quote("Texas Hold'em"), u"'Texas Hold''em'");

    ASSERT_TRUE(f.Compile("", resolve));
    EXPECT_TRUE(f.Accepts(row("X", "Y", "Z")));
    // After a text that does not compile, the filter lets rows through and keeps an error message.
    // A bad filter thus shows too much and does not empty the list.
    for (const char* bad : {"PlayType=", "PlayType='FUN", "(PlayType='FUN'", "Nope='x'",
                            "PlayType='a' OR", "PlayType LIKE", "='x'", "PlayType='a')"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(f.Compile(bad, resolve));
        EXPECT_FALSE(f.Error().isEmpty());
        EXPECT_TRUE(f.Accepts(row("X", "Y", "Z")));
    }
    // The brackets are balanced and the condition inside is valid, so the refusal comes from the
    // depth of nesting alone.
    EXPECT_FALSE(f.Compile(QString(5000, u'(') + "PlayType='a'" + QString(5000, u')'), resolve));
}

TEST(ListFilter, LikeMatchesRunsOfCharacters) {
    EXPECT_TRUE(TList_Filter::Like(u"1-2/NL", u"%NL%"));
    EXPECT_TRUE(TList_Filter::Like(u"NL", u"%NL%"));
    EXPECT_TRUE(TList_Filter::Like(u"abc", u"a%c"));
    EXPECT_TRUE(TList_Filter::Like(u"", u"%"));
    EXPECT_FALSE(TList_Filter::Like(u"1-2/PL", u"%NL%"));
    EXPECT_FALSE(TList_Filter::Like(u"ab", u"abc"));
    EXPECT_TRUE(TList_Filter::Like(QString(4000, u'a'), QString(40, u'%') + "a"));
    // Forty wildcards in a row before a letter that does not occur. A matcher that tries every
    // split for each % would need an astronomical number of steps here, so this line also guards
    // the running time.
    EXPECT_FALSE(TList_Filter::Like(QString(4000, u'a'), QString(40, u'%') + "b"));
}

TEST(RingData, UpdatesReplaceRowsAndViewsSortByValue) {
    TRing_Data data;
    TList_View_Model rows(&data);
    // The player count is passed a second time for %5, so the waiting field equals the players. A
    // failed ASSERT leaves just the lambda, not the test.
    auto put = [&](const char* name, int players, qint64 pot, const char* stakes = "1/2") {
        const Ring_Result r =
            Read_Ring_Record(QStringLiteral("CHANNEL POKER|FUN|%1|%2|Omaha|%3|2|%4|%5|all")
                                 .arg(QLatin1StringView(name), QLatin1StringView(stakes))
                                 .arg(players)
                                 .arg(pot)
                                 .arg(players),
                             Ctx());
        ASSERT_EQ(r.kind, Record_Result::Upsert);
        data.Upsert(r.Row);
    };
    put("A", 3, 900);
    put("B", 1, 12000);
    put("C", 2, 10000, "10/20");
    // Replaces the first row and adds none: 4 players and 2 free seats now read "04/06", and the
    // pot becomes 15.00.
    put("A", 4, 1500);
    EXPECT_EQ(data.rowCount(), 3);
    EXPECT_EQ(data.Row(data.Find("A")).PlayersTable, 4);
    EXPECT_EQ(data.Row(data.Find("A")).Seated, u"04/06");

    auto order = [&](int column, Qt::SortOrder o) {
        rows.sort(column, o);
        QStringList names;
        for (int r = 0; r < rows.rowCount(); ++r) names << data.Row(rows.Source_Row(r)).NameOfTable;
        return names.join(u',');
    };
    // "15.00f" < "100.00f" < "120.00f" by value, not as text.
    EXPECT_EQ(order(TRing_Data::AvgPot, Qt::AscendingOrder), u"A,C,B");
    EXPECT_EQ(order(TRing_Data::PlayersTable, Qt::DescendingOrder), u"A,C,B");
    // A and B both have the stakes value 1 and stay in data set order behind C with 10, also when
    // sorting downwards.
    EXPECT_EQ(order(TRing_Data::Stakes, Qt::DescendingOrder), u"C,A,B");
    EXPECT_EQ(order(TRing_Data::Waiting, Qt::AscendingOrder), u"B,C,A");

    // Setting the text and switching the filter on are separate steps; until the second one the
    // view still shows the 3 rows.
    rows.Set_Filter("NameOfTable='B' or NameOfTable='C'");
    EXPECT_EQ(rows.rowCount(), 3);  // filtering is off
    rows.Set_Filtered(true);
    EXPECT_EQ(rows.rowCount(), 2);
    data.Free_Version = true;
    rows.Refilter();
    EXPECT_EQ(rows.rowCount(), 2);  // every row is FUN
    EXPECT_TRUE(data.Remove("B"));
    EXPECT_FALSE(data.Remove("B"));
    EXPECT_EQ(rows.rowCount(), 1);
    // C was row 2 and is row 1 now that B is gone, so the name lookup has to follow a removal.
    EXPECT_EQ(data.Find("C"), 1);
}

TEST(RingData, ABurstsEndPlacesTheRowsItAddedAndChangedByTheOrderAndTheFilter) {
    TRing_Data data;
    TList_View_Model rows(&data);
    rows.sort(TRing_Data::PlayersTable, Qt::DescendingOrder);
    auto put = [&](const char* name, int players, const char* currency = "FUN") {
        // Not const, because the row is moved into the data set; std::move on a const result would
        // quietly copy it.
        Ring_Result r =
            Read_Ring_Record(QStringLiteral("CHANNEL POKER|%1|%2|1/2|Omaha|%3|9|100|0|all")
                                 .arg(QLatin1StringView(currency), QLatin1StringView(name))
                                 .arg(players),
                             Ctx());
        ASSERT_EQ(r.kind, Record_Result::Upsert) << name;
        data.Upsert(std::move(r.Row));
    };
    auto names = [&] {
        QStringList n;
        for (int r = 0; r < rows.rowCount(); ++r) n << data.Row(rows.Source_Row(r)).NameOfTable;
        return n.join(u',');
    };
    rows.Set_Filter("PlayType='FUN'");
    rows.Set_Filtered(true);
    put("A", 3);
    put("B", 5);
    // F is stored but hidden by the filter for now. The burst below brings it into view.
    put("F", 9, "EUR");
    EXPECT_EQ(names(), u"B,A");

    // The burst mixes the possible effects on the view: C and D are new, A leaves the filter, F
    // enters it and B drops from 5 players to 2. Sorted by players this must end as F 8, D 4, B 2,
    // C 1.
    rows.Begin_Burst();
    put("C", 1);
    put("D", 4);
    put("A", 6, "EUR");  // no longer passes the filter
    put("F", 8);         // passes it now
    put("B", 2);
    // A, B, F, C and D. The hidden A counts as well, since the filter belongs to the view and not
    // to the data set.
    EXPECT_EQ(data.rowCount(), 5);  // the data set holds every record at once
    rows.End_Burst();
    EXPECT_EQ(names(), u"F,D,B,C");
}

TEST(RingData, TableTextComposesCurrencyNameGameAndLimit) {
    TRing_Row row;
    row.PlayType = "FUN";
    row.NameOfTable = "Aurora";
    row.NameOfGame = "Omaha";
    row.Stakes = "1-2/NL";
    EXPECT_EQ(TRing_Data::JvDataNameOfTableGetText(row), u"[FUN]  Aurora   Omaha   NL");
    row.Stakes = "1/2 NL";
    // What follows the slash is "2 NL", which is not taken as a limit, so the text ends with the
    // game. Blanks around a limit, as in "/ PL ", are trimmed.
    EXPECT_EQ(TRing_Data::JvDataNameOfTableGetText(row), u"[FUN]  Aurora   Omaha");
    row.Stakes = "1-2/ PL ";
    EXPECT_EQ(TRing_Data::JvDataNameOfTableGetText(row), u"[FUN]  Aurora   Omaha   PL");
    row.NameOfTable.clear();
    // Without a table name the text is empty, even though the currency, game and limit are still
    // set.
    EXPECT_EQ(TRing_Data::JvDataNameOfTableGetText(row), u"");
}

// By table name the rows sort as the grid shows them: currency, name, game and limit, also
// after a row is replaced or one before it removed.
TEST(RingData, SortByTableNameFollowsTheShownTextThroughUpdates) {
    TRing_Data data;
    TList_View_Model rows(&data);
    auto put = [&](const char* type, const char* name, const char* game) {
        const Ring_Result r = Read_Ring_Record(
            QStringLiteral("CHANNEL POKER|%1|%2|1-2/NL|%3|1|6|100|0|all")
                .arg(QLatin1StringView(type), QLatin1StringView(name), QLatin1StringView(game)),
            Ctx());
        ASSERT_EQ(r.kind, Record_Result::Upsert);
        data.Upsert(r.Row);
    };
    auto order = [&](Qt::SortOrder o) {
        rows.sort(TRing_Data::NameOfTable, o);
        QStringList names;
        for (int r = 0; r < rows.rowCount(); ++r) names << data.Row(rows.Source_Row(r)).NameOfTable;
        return names.join(u',');
    };
    // Reads the text through the model's index, as a view does, so it would reveal a shown text
    // that was not renewed with its row.
    auto shown = [&](const char* name) {
        const int row = data.Find(QLatin1StringView(name));
        return data.index(row, TRing_Data::NameOfTable).data().toString();
    };
    // "Alpha" and "alpha" are two tables, because the lookup by name respects letter case. The
    // sort does not let the case decide between them: Holdem comes before Omaha, so "alpha" goes
    // first.
    put("FUN", "beta", "Omaha");
    put("EUR", "Zeta", "Holdem");
    put("FUN", "Alpha", "Omaha");
    put("FUN", "alpha", "Holdem");
    // By the name alone it would be Alpha,alpha,beta,Zeta.
    EXPECT_EQ(order(Qt::AscendingOrder), u"Zeta,alpha,Alpha,beta");
    EXPECT_EQ(order(Qt::DescendingOrder), u"beta,Alpha,alpha,Zeta");
    EXPECT_EQ(shown("Zeta"), u"[EUR]  Zeta   Holdem   NL");

    // Zeta changes from EUR to FUN and must move from the first place to the last. A sort text
    // kept from before the replacement would leave it in front.
    put("FUN", "Zeta", "Holdem");
    EXPECT_EQ(order(Qt::AscendingOrder), u"alpha,Alpha,beta,Zeta");
    EXPECT_EQ(shown("Zeta"), u"[FUN]  Zeta   Holdem   NL");
    EXPECT_TRUE(data.Remove("alpha"));
    // beta goes the other way, from FUN to EUR, right after a removal, so it moves ahead of Alpha.
    put("EUR", "beta", "Omaha");
    EXPECT_EQ(order(Qt::AscendingOrder), u"beta,Alpha,Zeta");
    EXPECT_EQ(shown("beta"), u"[EUR]  beta   Omaha   NL");
    EXPECT_EQ(shown("Alpha"), u"[FUN]  Alpha   Omaha   NL");
}

TEST(TournData, SortsBuyInAndStartByValue) {
    TTourn_Data data;
    TList_View_Model rows(&data);
    for (const char* line : {"CHANNEL T_POKER|FUN|9|90000 0|WSa|1|10|300|1|all|0",
                             "CHANNEL T_POKER|FUN|10|1000 0|WSb|3|10|100|1|all|0",
                             "CHANNEL T_POKER|FUN|100|20000 0|WSc|2|10|200|1|all|0"}) {
        const Tourn_Result r = Read_Tourn_Record(QString::fromLatin1(line), Ctx());
        ASSERT_EQ(r.kind, Record_Result::Upsert);
        data.Upsert(r.Row);
    }
    auto order = [&](int column) {
        rows.sort(column, Qt::AscendingOrder);
        QStringList ids;
        for (int r = 0; r < rows.rowCount(); ++r) ids << data.Row(rows.Source_Row(r)).Id;
        return ids.join(u',');
    };
    EXPECT_EQ(order(TTourn_Data::Fees), u"10,100,9");
    EXPECT_EQ(order(TTourn_Data::WaitingPlayers), u"10,100,9");
    // The ids are compared as numbers; as text the order would be 10,100,9.
    EXPECT_EQ(order(TTourn_Data::Id), u"9,10,100");
    EXPECT_EQ(order(TTourn_Data::CurrPlay), u"9,100,10");
}

TEST(ListRecords, StartDateTextKeepsItsPatternWithTheLanguagesMonths) {
    // The edges of the range: the first second of year 1 and the last of year 9999, a moment
    // before the epoch, which must round down to 31 Dec 1969 23:59, and 29 February 2000. Seconds
    // are cut off, so 59 still reads 00:00.
    for (qint64 s : {qint64(-62135596800LL), qint64(-1), qint64(0), qint64(59), qint64(951782400),
                     qint64(1767225600 + 13 * 3600 + 7 * 60 + 5), qint64(253402300799LL)}) {
        const QString want = QLocale::c().toString(QDateTime::fromSecsSinceEpoch(s, Qt::UTC),
                                                   QStringLiteral("dd MMM yyyy  hh:mm"));
        EXPECT_EQ(Start_Date_Text(s), want) << s;
    }
    // One second later is the year 10000, which no longer fits the pattern's four digits and gives
    // an empty text.
    EXPECT_EQ(Start_Date_Text(253402300800LL), "");
    // The language's months, in the same pattern.
    const QStringList es =
        Month_Names(QStringLiteral("ene feb mar abr may jun jul ago sep oct nov dic"));
    // The names are taken by position, January first, so "ene" is used here and the eighth name,
    // "ago", for August below.
    EXPECT_EQ(Start_Date_Text(1767225600 + 13 * 3600 + 7 * 60 + 5, es), "01 ene 2026  13:07");
    EXPECT_EQ(Start_Date_Text(1786800000, es), "15 ago 2026  13:20");
    EXPECT_EQ(Start_Date_Text(253402300800LL, es), "");
}

// Rows added while inserts are held reach the views in one insert, when the model is asked or
// the hold ends, and before any other change it signals; removing and replacing rows keep the
// views' rows what the model says.
TEST(RingData, HeldInsertsAreToldInOneInsertBeforeAnyOtherChange) {
    TRing_Data data;
    TList_View_Model rows(&data);
    // In Fatal mode the testers abort at the first signal that does not fit the model's contents,
    // so each step below is also checked for agreement between the row count and what was told.
    QAbstractItemModelTester checkData(&data,
                                       QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester checkRows(&rows,
                                       QAbstractItemModelTester::FailureReportingMode::Fatal);
    rows.sort(TRing_Data::PlayersTable, Qt::DescendingOrder);
    // The trailing underscore avoids Qt's signals keyword, which is a macro.
    QStringList signals_;
    QObject::connect(&data, &QAbstractItemModel::rowsInserted, [&](auto, int a, int b) {
        signals_ << QStringLiteral("insert %1-%2").arg(a).arg(b);
    });
    QObject::connect(&data, &QAbstractItemModel::dataChanged, [&](QModelIndex a, QModelIndex) {
        signals_ << QStringLiteral("change %1").arg(a.row());
    });
    QObject::connect(&data, &QAbstractItemModel::rowsRemoved,
                     [&](auto, int a, int) { signals_ << QStringLiteral("remove %1").arg(a); });
    auto put = [&](const char* name, int players) {
        Ring_Result r =
            Read_Ring_Record(QStringLiteral("CHANNEL POKER|FUN|%1|1/2|Omaha|%2|9|100|0|all")
                                 .arg(QLatin1StringView(name))
                                 .arg(players),
                             Ctx());
        data.Upsert(std::move(r.Row));
    };
    auto names = [&] {
        QStringList n;
        for (int r = 0; r < rows.rowCount(); ++r) n << data.Row(rows.Source_Row(r)).NameOfTable;
        return n.join(u',');
    };
    put("A", 1);  // not held: told at once
    rows.Begin_Burst();
    put("B", 2);
    put("C", 3);
    put("B", 4);  // a row the views have not heard of changes silently
    // Looks at the recorded signals and not at rowCount(), because asking the model would itself
    // tell the held rows and change the sequence under test.
    EXPECT_EQ(signals_, QStringList({"insert 0-0"}));
    put("A", 5);  // a shown row changes: the new rows are told first
    put("D", 6);
    // D is found at row 3 although its insert may still be held back, so a record later in the
    // same burst can replace it.
    EXPECT_EQ(data.Find("D"), 3);
    // Row 3 is told before row 2 goes. In the other order the views would get a removal while
    // their row count was still one short of the model's.
    EXPECT_TRUE(data.Remove("C"));
    put("E", 7);
    EXPECT_EQ(signals_,
              QStringList({"insert 0-0", "insert 1-2", "change 0", "insert 3-3", "remove 2"}));
    rows.End_Burst();
    // With C gone the rows are A, B and D, so E is row 3 and the range 3-3 appears a second time
    // for a different table.
    EXPECT_EQ(signals_.last(), u"insert 3-3");
    EXPECT_EQ(data.rowCount(), 4);
    EXPECT_EQ(names(), u"E,D,A,B");
    EXPECT_EQ(data.index(rows.Source_Row(0), TRing_Data::NameOfTable).data().toString(),
              u"[FUN]  E   Omaha");
    data.Clear();
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_EQ(data.rowCount(), 0);
}

// The table-name index stays the rows' own through growth, removals and names that come back.
TEST(RingData, EveryTableNameFindsItsRowThroughGrowthRemovalsAndReturns) {
    TRing_Data data;
    auto put = [&](const QString& name, int players) {
        Ring_Result r = Read_Ring_Record(
            QStringLiteral("CHANNEL POKER|FUN|%1|1/2|Omaha|%2|9|100|0|all").arg(name).arg(players),
            Ctx());
        data.Upsert(std::move(r.Row));
    };
    // The names are unique, so each row's name must lead back to that same row. An index that
    // missed a shift after a removal would point to a neighbour.
    auto check = [&] {
        for (int r = 0; r < data.rowCount(); ++r)
            ASSERT_EQ(data.Find(data.Row(r).NameOfTable), r)
                << data.Row(r).NameOfTable.toStdString();
    };
    for (int i = 0; i < 300; ++i) put(QStringLiteral("T%1").arg(i), 1);
    check();
    // Removes 100 of the 300 rows, spread over the whole set, so nearly every remaining row
    // changes its number.
    for (int i = 0; i < 300; i += 3) EXPECT_TRUE(data.Remove(QStringLiteral("T%1").arg(i)));
    EXPECT_EQ(data.rowCount(), 200);
    EXPECT_EQ(data.Find("T0"), -1);
    check();
    // Names removed come back as new rows; known ones are replaced in place.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 300; i += 3) {
            // T0, T3 and so on were removed above, so this appends a row, the next line replaces a
            // known one in place, and the Remove takes the appended row away again. The count
            // therefore stays at 200 through 300 such rounds.
            put(QStringLiteral("T%1").arg(i), round + 2);
            put(QStringLiteral("T%1").arg(i + 1), round + 2);
            EXPECT_TRUE(data.Remove(QStringLiteral("T%1").arg(i)));
        }
    EXPECT_EQ(data.rowCount(), 200);
    check();
    // The last round is number 2 and writes round + 2 = 4 players.
    EXPECT_EQ(data.Row(data.Find("T1")).PlayersTable, 4);
    EXPECT_EQ(data.Find(""), -1);
    data.Clear();
    // Clear must empty the name index along with the rows; otherwise the old entry for T1 would
    // point to a row that is gone, and the T1 added next could not start at 0.
    EXPECT_EQ(data.Find("T1"), -1);
    put("T1", 1);
    EXPECT_EQ(data.Find("T1"), 0);
}
