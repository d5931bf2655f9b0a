#include "client/lobby/list_records.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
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

// Whole decimal number with an optional sign, as the server writes counts.
bool To_Int(QStringView text, int& out) {
    bool ok = false;
    out = text.trimmed().toInt(&ok);
    return ok;
}

bool To_Int64(QStringView text, qint64& out) {
    bool ok = false;
    out = text.trimmed().toLongLong(&ok);
    return ok;
}

bool Site_Matches(QStringView site, const List_Context& ctx) {
    return site.compare(u"all", Qt::CaseInsensitive) == 0 ||
           site.compare(ctx.Site, Qt::CaseInsensitive) == 0;
}

// Two digits at least: "03", "10", "123".
void Append_Two(QString& out, qint64 v) {
    if (v >= 0 && v < 10) out += u'0';
    out += QString::number(v);
}

QString Lang(const List_Context& ctx, const char* key) {
    const QString k = QString::fromLatin1(key);
    return ctx.Lang ? ctx.Lang(k) : k;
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
    if (seatsA.trimmed().isEmpty() || !To_Int(seatsA, seats)) return {};
    QString text;
    text.reserve(8);
    Append_Two(text, players);
    text += u'/';
    Append_Two(text, qint64(players) + seats);
    return text;
}

QString Amount_Text(qint64 cents) {
    const bool negative = cents < 0;
    const quint64 a = negative ? quint64(0) - quint64(cents) : quint64(cents);
    QString text;
    text.reserve(24);
    if (negative) text += u'-';
    text += QString::number(a / 100);
    text += u'.';
    text += QChar(u'0' + int(a % 100 / 10));
    text += QChar(u'0' + int(a % 10));
    return text;  // at least "0.00": never under the 3 characters of the format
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

double Leading_Number(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && !text.at(i).isDigit()) ++i;
    qsizetype j = i;
    bool dot = false;
    while (j < text.size() && (text.at(j).isDigit() || (!dot && text.at(j) == u'.'))) {
        if (text.at(j) == u'.') dot = true;
        ++j;
    }
    return i < j ? QStringView(text).mid(i, j - i).toDouble() : 0.0;
}

Ring_Result Read_Ring_Record(const QString& line, const List_Context& ctx) {
    Ring_Result r;
    const QList<QStringView> f = QStringView(line).split(u'|');
    if (f.size() < 10) {
        r.Reason = QStringLiteral("ring record with %1 of 10 fields").arg(f.size());
        return r;
    }
    r.kind = Record_Result::Skipped;
    if (f[1] == u"T") return r;
    if (!Site_Matches(f[9], ctx)) return r;

    TRing_Row& row = r.Row;
    row.PlayType = f[1].toString();
    row.NameOfTable = f[2].toString();
    row.Stakes = Stakes_Text(f[3]);
    row.NameOfGame = f[4].toString();
    row.Waiting = f[8].toString();
    row.Stakes_Value = Leading_Number(row.Stakes);

    qint64 pot = 0;
    if (!To_Int64(f[7], pot)) {
        r.kind = Record_Result::Malformed;
        r.Reason = QStringLiteral("ring record with a pot that is not a number");
        return r;
    }
    row.AvgPot_Cents = pot;
    QString potText = Amount_Text(pot);

    static const QStringList kGameCurrencies = {QStringLiteral("USD"), QStringLiteral("EUR"),
                                                QStringLiteral("FUN"), QStringLiteral("BTC"),
                                                QStringLiteral("CRD"), QStringLiteral("PTS")};
    const QString& cur = row.PlayType;
    r.Add_Game_Name = kGameCurrencies.contains(cur);

    bool known = false;
    for (const TMoney_Sign& m : ctx.Money)
        if (m.Code == cur) known = true;
    if (!known) return r;

    r.Prices_Set = true;
    if (cur == u"XJQ") {
        potText += QStringLiteral("pts ");
        r.Price_Suffix = QStringLiteral("p");
    } else if (cur == kUSD) {
        potText.prepend(u'$');
        r.Price_Prefix = QStringLiteral("$");
    } else if (cur == u"PTS" || cur == u"EUR" || cur == u"FUN" || cur == u"BTC" || cur == u"CRD") {
        QString sign;
        for (const TMoney_Sign& m : ctx.Money)
            if (m.Code == cur) sign = m.Sign;
        potText += sign;
        r.Price_Suffix = sign;
    } else {
        potText += u'c';
        r.Price_Suffix = QStringLiteral("c");
    }
    row.AvgPot = potText;

    if (!To_Int(f[5], row.PlayersTable)) {
        r.kind = Record_Result::Malformed;
        r.Reason = QStringLiteral("ring record with players that are not a number");
        return r;
    }
    row.SeatsA = f[6].toString();
    if (!row.SeatsA.trimmed().isEmpty()) {
        int seats = 0;
        if (!To_Int(row.SeatsA, seats)) {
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
    const QList<QStringView> f = QStringView(line).split(u'|');
    if (f.size() < 11) {
        r.Reason = QStringLiteral("tournament record with %1 of 11 fields").arg(f.size());
        return r;
    }
    r.kind = Record_Result::Skipped;
    if (!Site_Matches(f[9], ctx)) return r;

    TTourn_Row& row = r.Row;
    row.Curr = f[1].toString();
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

    const long double buyin = Str_To_Float(f[3].toString().section(u' ', 0, 0));
    row.Buyin_Cents = std::isfinite(double(buyin)) ? double(buyin) : 0.0;
    row.Fees = r.Price_Prefix + Amount_Text(buyin) + r.Price_Suffix;

    row.TypeTournament = f[4].left(2).toString();
    row.NameOfTournament = f[4].mid(2).toString();

    switch (f[8].isEmpty() ? char16_t(0) : f[8].at(0).unicode()) {
        case u'0':
            row.Status = Lang(ctx, "sAnnounced");
            break;
        case u'1':
            row.Status = Lang(ctx, "sRegistering");
            break;
        case u'2':
            row.Status = Lang(ctx, "sSeating");
            break;
        case u'3':
            row.Status = Lang(ctx, "sPlaying");
            break;
        case u'4':
            row.Status = Lang(ctx, "sFinished");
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
        row.WaitingPlayers = n != 0 ? Lang(ctx, "sDataWaiting1") + u' ' + QString::number(n) +
                                          u' ' + Lang(ctx, "sDataWaiting2")
                                    : Lang(ctx, "sRunning");
        // Started (seating, playing or finished): no one is waited for, whatever the count.
        if (!f[8].isEmpty() && f[8].at(0) >= u'2' && f[8].at(0) <= u'4') row.WaitingPlayers = row.Status;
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
    r.Lock_Code = f[10].toString();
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
