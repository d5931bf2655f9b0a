#include "client/lobby/list_records.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "client/services/lang_texts.h"
#include "common/fields.h"

namespace {

const QString kUSD = QStringLiteral("USD");

// Characters of the Windows-1252 code page above Latin-1's control block.
bool In_Code_Page(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
    switch (c) {
        case 0x20AC:
        case 0x201A:
        case 0x0192:
        case 0x201E:
        case 0x2026:
        case 0x2020:
        case 0x2021:
        case 0x02C6:
        case 0x2030:
        case 0x0160:
        case 0x2039:
        case 0x0152:
        case 0x017D:
        case 0x2018:
        case 0x2019:
        case 0x201C:
        case 0x201D:
        case 0x2022:
        case 0x2013:
        case 0x2014:
        case 0x02DC:
        case 0x2122:
        case 0x0161:
        case 0x203A:
        case 0x0153:
        case 0x017E:
        case 0x0178:
            return true;
        default:
            return false;
    }
}

// A plain "-123" needs no locale machinery; anything else goes the general way.
bool Plain_Int(QStringView t, qint64& out) {
    const qsizetype sign = !t.isEmpty() && t[0] == u'-' ? 1 : 0;
    const qsizetype digits = t.size() - sign;
    if (digits < 1 || digits > 18) return false;
    qint64 v = 0;
    for (qsizetype i = sign; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
    }
    out = sign ? -v : v;
    return true;
}

// Whole decimal number with an optional sign, as the server writes counts.
bool To_Int(QStringView text, int& out) {
    text = text.trimmed();
    qint64 v = 0;
    if (Plain_Int(text, v) && v >= INT_MIN && v <= INT_MAX) {
        out = int(v);
        return true;
    }
    bool ok = false;
    out = text.toInt(&ok);
    return ok;
}

bool To_Int64(QStringView text, qint64& out) {
    text = text.trimmed();
    if (Plain_Int(text, out)) return true;
    bool ok = false;
    out = text.toLongLong(&ok);
    return ok;
}

// The fields of a record as views of its line, at most N: split() would build a list.
template <int N>
struct Record_Fields {
    QStringView at[N];
    int count = 0;  // fields of the line; N when it has N or more
    explicit Record_Fields(QStringView line) {
        // One pass over the line: its fields are a few characters each, too short for a
        // search call per field to pay.
        const QChar* const begin = line.data();
        const QChar* const end = begin + line.size();
        const QChar* from = begin;
        for (const QChar* p = begin; p != end; ++p) {
            if (*p != u'|') continue;
            at[count++] = QStringView(from, p);
            from = p + 1;
            if (count == N) return;
        }
        at[count++] = QStringView(from, end);
    }
    QStringView operator[](int i) const { return at[i]; }
};

// Digits of v (two at least when pad) written backwards from end; returns the first.
char16_t* Write_Digits(char16_t* end, quint64 v, bool pad) {
    char16_t* p = end;
    do {
        *--p = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v);
    if (pad && end - p < 2) *--p = u'0';
    return p;
}

// Amount_Text(qint64) into a buffer of 24 at least; returns the length.
qsizetype Write_Amount(char16_t* out, qint64 cents) {
    const bool negative = cents < 0;
    const quint64 a = negative ? quint64(0) - quint64(cents) : quint64(cents);
    char16_t digits[24];
    char16_t* const end = digits + 24;
    const char16_t* first = Write_Digits(end, a / 100, false);
    qsizetype n = 0;
    if (negative) out[n++] = u'-';
    while (first < end) out[n++] = *first++;
    out[n++] = u'.';
    out[n++] = char16_t(u'0' + a % 100 / 10);
    out[n++] = char16_t(u'0' + a % 10);
    return n;
}

// Equality with a literal, inline: every record meets several of these tests.
template <qsizetype N>
bool Is(QStringView text, const char16_t (&word)[N]) {
    return text.size() == N - 1 && std::equal(word, word + N - 1, text.utf16());
}

bool Site_Matches(QStringView site, const List_Context& ctx) {
    // Most records are for every site, written as such.
    return Is(site, u"all") || site.compare(u"all", Qt::CaseInsensitive) == 0 ||
           site.compare(ctx.Site, Qt::CaseInsensitive) == 0;
}

// Two digits at least: "03", "10", "123", "-1"; written backwards from end.
char16_t* Write_Two(char16_t* end, qint64 v) {
    if (v >= 0) return Write_Digits(end, quint64(v), true);
    char16_t* p = Write_Digits(end, quint64(0) - quint64(v), false);
    *--p = u'-';
    return p;
}

// The pool's texts are a few characters long: an inline hash of them costs less than the call.
// A collision only costs the pool a miss.
inline size_t Short_Hash(QStringView text) {
    quint64 h = 0xcbf29ce484222325ULL ^ quint64(text.size());
    for (const QChar c : text) h = (h ^ c.unicode()) * 0x100000001b3ULL;
    return size_t(h ^ (h >> 29));
}

// Texts that recur from record to record (currencies, stakes, game names, counts): each is
// made once and shared by the rows that hold it, instead of one copy per row. A slot holds the
// last text of its hash, so a burst of unique texts costs a lookup each and no more.
struct Text_Pool {
    struct Entry {
        QString key;
        QString text;
        double value = 0;
    };
    static constexpr size_t kSlots = 512;
    Entry entries[kSlots];

    // Two places per text: two texts of one place would otherwise push each other out at
    // every record that alternates between them.
    template <typename Make>
    const Entry& Get(QStringView key, Make make) {
        const size_t h = Short_Hash(key);
        Entry& a = entries[h & (kSlots - 1)];
        if (Holds(a, key)) return a;
        Entry& b = entries[(h >> 20) & (kSlots - 1)];
        if (Holds(b, key)) return b;
        // The newer text takes the first place, the one it held the second.
        if (!a.key.isNull() && &a != &b) b = std::move(a);
        a = Entry{};
        a.key = key.toString();
        make(a);
        return a;
    }
    static bool Holds(const Entry& e, QStringView key) {
        return !e.key.isNull() && e.key.size() == key.size() &&
               std::equal(key.begin(), key.end(), e.key.constBegin());
    }
};

// The record's text as it is.
QString Shared_Text(QStringView text) {
    thread_local Text_Pool pool;
    return pool.Get(text, [](Text_Pool::Entry& e) { e.text = e.key; }).text;
}

QString Lang(const List_Context& ctx, const QString& key) {
    return ctx.Lang ? ctx.Lang(key) : key;
}

// Keeps huge server values away from date arithmetic.
constexpr qint64 kMaxSeconds = 253402300799LL;  // 9999-12-31 23:59:59
constexpr qint64 kMinSeconds = -62135596800LL;  // 0001-01-01 00:00:00

}  // namespace

QList<TMoney_Sign> Default_Money(const QString& currencyCreate) {
    return {{currencyCreate, QStringLiteral("$")},
            {QStringLiteral("FUN"), QStringLiteral("f")},
            {QStringLiteral("EUR"), QString(QChar(0x20AC))},
            {QStringLiteral("PTS"), QStringLiteral("p")},
            {QStringLiteral("BTC"), QString(QChar(0x0E3F))},
            {QStringLiteral("CRD"), QStringLiteral("c")}};
}

QString Stakes_Text(QStringView stakes) {
    QString out;
    out.reserve(stakes.size());
    for (qsizetype i = 0; i < stakes.size(); ++i) {
        const QChar ch = stakes.at(i);
        char32_t c = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < stakes.size() && stakes.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(ch, stakes.at(i + 1));
            ++i;
        }
        // The round trip through the code page writes "?" for what it lacks; every "?" then
        // shows as "B" (the Bitcoin sign is the one the lists use).
        if (c == u'?' || !In_Code_Page(c))
            out += u'B';
        else
            out += QChar(char16_t(c));
    }
    return out;
}

QString Seated_Text(int players, const QString& seatsA) {
    int seats = 0;
    if (!To_Int(seatsA, seats)) return {};  // blank or not a number
    char16_t buf[48];
    char16_t* const end = buf + 48;
    char16_t* p = Write_Two(end, qint64(players) + seats);
    *--p = u'/';
    p = Write_Two(p, players);
    // A handful of texts ("03/10") for a whole list.
    return Shared_Text(QStringView(p, end));
}

QString Amount_Text(qint64 cents) {
    char16_t buf[32];
    return QString(reinterpret_cast<const QChar*>(buf), Write_Amount(buf, cents));
}

QString Amount_Text(long double cents) {
    const double v = double(cents / 100.0L);
    if (!std::isfinite(v)) return QStringLiteral("0.00");
    return QString::asprintf("%3.2f", v);
}

QString Start_Date_Text(qint64 localSeconds, const QStringList& months) {
    if (localSeconds < kMinSeconds || localSeconds > kMaxSeconds) return {};
    return Date_Time_Text(localSeconds, months);
}

namespace {

double Leading_Number_Of(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && !text.at(i).isDigit()) ++i;
    qsizetype j = i;
    qsizetype dot = -1;
    quint64 mantissa = 0;
    bool plain = true;  // ASCII digits only, one dot inside them
    while (j < text.size() && (text.at(j).isDigit() || (dot < 0 && text.at(j) == u'.'))) {
        const char16_t c = text.at(j).unicode();
        if (c == u'.')
            dot = j;
        else if (c >= u'0' && c <= u'9')
            mantissa = mantissa * 10 + (c - u'0');
        else
            plain = false;
        ++j;
    }
    if (i == j) return 0.0;
    // Up to 15 digits and 22 decimals both are exact doubles: their quotient is the correctly
    // rounded value, as the parser gives.
    static constexpr double kTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const qsizetype decimals = dot < 0 ? 0 : j - dot - 1;
    if (plain && j - i - (dot < 0 ? 0 : 1) <= 15 && dot != j - 1)
        return double(mantissa) / kTen[decimals];
    return text.sliced(i, j - i).toDouble();
}

}  // namespace

double Leading_Number(const QString& text) {
    return Leading_Number_Of(text);
}

Ring_Result Read_Ring_Record(const QString& line, const List_Context& ctx) {
    Ring_Result r;
    const Record_Fields<10> f(line);
    if (f.count < 10) {
        r.Reason = QStringLiteral("ring record with %1 of 10 fields").arg(f.count);
        return r;
    }
    r.kind = Record_Result::Skipped;
    if (Is(f[1], u"T")) return r;
    if (!Site_Matches(f[9], ctx)) return r;

    // The stakes text and its value, made once for every record that has the same stakes.
    thread_local Text_Pool stakesPool;
    const Text_Pool::Entry& stakes = stakesPool.Get(f[3], [](Text_Pool::Entry& e) {
        e.text = Stakes_Text(e.key);
        e.value = Leading_Number_Of(e.text);
    });

    TRing_Row& row = r.Row;
    row.PlayType = Shared_Text(f[1]);
    row.NameOfTable = f[2].toString();
    row.Stakes = stakes.text;
    row.NameOfGame = Shared_Text(f[4]);
    row.Waiting = Shared_Text(f[8]);
    row.Stakes_Value = stakes.value;

    qint64 pot = 0;
    if (!To_Int64(f[7], pot)) {
        r.kind = Record_Result::Malformed;
        r.Reason = QStringLiteral("ring record with a pot that is not a number");
        return r;
    }
    row.AvgPot_Cents = pot;

    const QStringView cur = f[1];
    r.Add_Game_Name = Is(cur, u"USD") || Is(cur, u"EUR") || Is(cur, u"FUN") || Is(cur, u"BTC") ||
                      Is(cur, u"CRD") || Is(cur, u"PTS");

    const QString* sign = nullptr;  // the last sign of the currency, as the table holds it
    for (const TMoney_Sign& m : ctx.Money)
        if (m.Code.size() == cur.size() && std::equal(cur.begin(), cur.end(), m.Code.begin()))
            sign = &m.Sign;
    if (!sign) return r;

    // The pot text is built in place: "$" + amount, or amount + its sign.
    char16_t buf[64];
    qsizetype n = 0;
    QStringView suffix;
    r.Prices_Set = true;
    if (Is(cur, u"XJQ")) {
        suffix = u"pts ";
        r.Price_Suffix = QStringLiteral("p");
    } else if (Is(cur, u"USD")) {
        buf[n++] = u'$';
        r.Price_Prefix = QStringLiteral("$");
    } else if (Is(cur, u"PTS") || Is(cur, u"EUR") || Is(cur, u"FUN") || Is(cur, u"BTC") ||
               Is(cur, u"CRD")) {
        suffix = *sign;
        r.Price_Suffix = *sign;
    } else {
        suffix = u"c";
        r.Price_Suffix = QStringLiteral("c");
    }
    n += Write_Amount(buf + n, pot);
    row.AvgPot.reserve(n + suffix.size());
    row.AvgPot.append(reinterpret_cast<const QChar*>(buf), n).append(suffix);

    if (!To_Int(f[5], row.PlayersTable)) {
        r.kind = Record_Result::Malformed;
        r.Reason = QStringLiteral("ring record with players that are not a number");
        return r;
    }
    row.SeatsA = Shared_Text(f[6]);
    if (!f[6].trimmed().isEmpty()) {
        int seats = 0;
        if (!To_Int(f[6], seats)) {
            r.kind = Record_Result::Malformed;
            r.Reason = QStringLiteral("ring record with free seats that are not a number");
            return r;
        }
        row.Capacity = int(qBound<qint64>(0, qint64(row.PlayersTable) + seats, qint64(1) << 30));
    }
    r.kind = row.PlayersTable < 0 ? Record_Result::Remove : Record_Result::Upsert;
    return r;
}

Tourn_Result Read_Tourn_Record(const QString& line, const List_Context& ctx) {
    Tourn_Result r;
    const Record_Fields<11> f(line);
    if (f.count < 11) {
        r.Reason = QStringLiteral("tournament record with %1 of 11 fields").arg(f.count);
        return r;
    }
    r.kind = Record_Result::Skipped;
    if (!Site_Matches(f[9], ctx)) return r;

    TTourn_Row& row = r.Row;
    row.Curr = Shared_Text(f[1]);
    row.Id = f[2].toString();
    if (row.Id.isEmpty()) {
        // The id is the row's key and the lock list's: a record without one names nothing.
        r.kind = Record_Result::Malformed;
        r.Reason = QStringLiteral("tournament record without an id");
        return r;
    }

    QString sign = row.Curr;
    for (const TMoney_Sign& m : ctx.Money)
        if (m.Code == row.Curr) sign = m.Sign;
    r.Prices_Set = true;
    if (row.Curr == kUSD)
        r.Price_Prefix = sign;
    else
        r.Price_Suffix = sign;

    const qsizetype space = f[3].indexOf(u' ');
    const long double buyin = Str_To_Float(f[3].first(space < 0 ? f[3].size() : space).toString());
    row.Buyin_Cents = std::isfinite(double(buyin)) ? double(buyin) : 0.0;
    row.Fees = r.Price_Prefix + Amount_Text(buyin) + r.Price_Suffix;

    row.TypeTournament = Shared_Text(f[4].left(2));
    row.NameOfTournament = f[4].mid(2).toString();

    switch (f[8].isEmpty() ? char16_t(0) : f[8].at(0).unicode()) {
        case u'0':
            row.Status = Lang(ctx, QStringLiteral("sAnnounced"));
            break;
        case u'1':
            row.Status = Lang(ctx, QStringLiteral("sRegistering"));
            break;
        case u'2':
            row.Status = Lang(ctx, QStringLiteral("sSeating"));
            break;
        case u'3':
            row.Status = Lang(ctx, QStringLiteral("sPlaying"));
            break;
        case u'4':
            row.Status = Lang(ctx, QStringLiteral("sFinished"));
            break;
        default:
            break;
    }

    int seats = 0;
    if (!To_Int(f[6], seats)) {
        r.kind = Record_Result::Malformed;
        r.Reason = QStringLiteral("tournament record with seats that are not a number");
        return r;
    }
    if (seats < 0) {
        r.kind = Record_Result::Remove;
        return r;
    }
    if (!To_Int(f[5], row.CurrPlay)) {
        r.kind = Record_Result::Malformed;
        r.Reason = QStringLiteral("tournament record with players that are not a number");
        return r;
    }

    if (row.TypeTournament.startsWith(u'G')) {
        const qint64 n = qint64(seats) - row.CurrPlay;
        row.Start_Key = n;
        row.WaitingPlayers = n != 0 ? Lang(ctx, QStringLiteral("sDataWaiting1")) + u' ' +
                                          QString::number(n) + u' ' +
                                          Lang(ctx, QStringLiteral("sDataWaiting2"))
                                    : Lang(ctx, QStringLiteral("sRunning"));
        // Started (seating, playing or finished): no one is waited for, whatever the count.
        if (!f[8].isEmpty() && f[8].at(0) >= u'2' && f[8].at(0) <= u'4')
            row.WaitingPlayers = row.Status;
    } else {
        qint64 start = 0;
        if (!To_Int64(f[7], start) || start < kMinSeconds || start > kMaxSeconds) {
            r.kind = Record_Result::Malformed;
            r.Reason = QStringLiteral("tournament record with a start time that is not a time");
            return r;
        }
        const qint64 bias = qBound<qint64>(-kMaxSeconds, ctx.TimeZone_Bias, kMaxSeconds);
        // A zero start is a tournament not scheduled yet, not the first day of 1970.
        row.Start_Key = start == 0 ? 0 : start - bias;
        row.WaitingPlayers = start == 0 ? QString() : Start_Date_Text(row.Start_Key, ctx.Months);
    }
    r.Lock_Code = Shared_Text(f[10]);
    r.kind = Record_Result::Upsert;
    return r;
}

// --- Lock list -----------------------------------------------------------------------------

int TTourn_Locks::Find(const QString& id) const {
    return index_.value(id, -1);
}

bool TTourn_Locks::Record(const QString& id, const QString& code, const QString& state) {
    const int i = Find(id);
    if (i >= 0) {
        entries_[i] = {id, code, state};
        return false;
    }
    index_.insert(id, int(entries_.size()));
    entries_.append({id, code, state});
    return true;
}

void TTourn_Locks::Remove(const QString& id) {
    const int i = Find(id);
    if (i < 0) return;
    entries_.removeAt(i);
    index_.remove(id);
    for (int k = i; k < entries_.size(); ++k) index_[entries_[k].Id] = k;
}

void TTourn_Locks::Clear() {
    entries_.clear();
    index_.clear();
}
