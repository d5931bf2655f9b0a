/*
 * Turns promotion lines into records, rations how often a popup shows, and builds the banner
 * page's address. Read_Promo_Record checks a line's length and passes its shown texts and link
 * through Promo_Text and Promo_Link_Of. Popup_Allowed then looks the record up under Promo_Key in
 * the registry, where a date and a countdown for each user and promotion outlast the program. Its
 * yes already counts as a showing, so it must be asked once for each popup.
 */
#include "client/lobby/promotions.h"

#include <QUrl>

#include "client/services/display_text.h"
#include "platform/registry.h"

std::function<QDateTime()> Promo_Clock = [] { return QDateTime::currentDateTimeUtc(); };

TPromo_Record Popup_Data;
TPromo_Record Promo_Default;
TPromo_Record Promo_Special;
QString Banner_Url;
QString Banner_Default_Url;

// If the filter leaves the text alone, "win_a_prize" becomes "Win a prize". A leading "_" becomes
// a blank, so the letter after it stays small.
QString Promo_Text(const QString& raw) {
    // A popup's title and body are shown, in its window title and its label: filtered here.
    QString text = Displayable_Text(raw);
    text.replace(u'_', u' ');
    if (!text.isEmpty() && text[0] >= u'a' && text[0] <= u'z') text[0] = text[0].toUpper();
    return text;
}

QString Promo_Link_Of(const QString& link, const QString& webBase) {
    const QString l = link.trimmed();
    if (l.isEmpty() || l == u"localhost") return {};
    if (l.startsWith(u"http://") || l.startsWith(u"https://")) return l;
    QString base = webBase.trimmed();
    while (base.endsWith(u'/')) base.chop(1);
    qsizetype start = 0;
    while (start < l.size() && l[start] == u'/') ++start;
    return base + u'/' + l.mid(start);
}

std::optional<TPromo_Record> Read_Promo_Record(const QStringList& words, int first,
                                               const QString& webBase) {
    // A received line carries a final empty word after its last blank.
    qsizetype count = words.size();
    while (count > 0 && words[count - 1].isEmpty()) --count;
    // Ten words from first on are required and the eleventh, the kind, may be missing: with first
    // 1 a line of 11 words passes and at(10) gives an empty kind.
    if (count < first + 10) return std::nullopt;
    auto at = [&](int i) { return first + i < count ? words[first + i] : QString(); };
    TPromo_Record r;
    r.Picture = at(0);
    r.Logo = at(1);
    r.Button = at(2);
    r.Target = at(3);
    r.Text = at(4);
    r.Link = at(5);
    r.Title = at(6);
    r.Id = at(7);
    r.Frequency = at(8);
    r.Count = at(9);
    r.Kind = at(10);
    r.Title_Text = Promo_Text(r.Title);
    r.Body_Text = Promo_Text(r.Text);
    r.Link_Text = Promo_Link_Of(r.Link, webBase);
    if (r.Button == u"Refer_a_Friend") {
        r.Button_Target = r.Target;
        r.Link_Text = QStringLiteral("Refer_a_Friend");
    } else if (r.Button == u"wb") {
        r.Button_Target = r.Target;
    } else if (!r.Button.isEmpty() && !r.Target.isEmpty()) {
        r.Button_Caption = Displayable_Text(r.Button);
        r.Button_Target = r.Target;
    }
    return r;
}

// The lone "%" for an empty text cannot clash, since a "%" in the text itself becomes "%25";
// "a%2Fb" thus becomes "a%252Fb".
QString Promo_Key_Part(const QString& text) {
    // Injective: "%" starts an escape, so "a/b", "a_b" and "a%2Fb" stay three keys.
    if (text.isEmpty()) return QStringLiteral("%");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'%' || c == u'\\' || c == u'/' || c.unicode() < 0x20)
            out += u'%' + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString Promo_Key(const QString& user, const QString& id) {
    return QStringLiteral("\\SOFTWARE\\Zentak\\") + Promo_Key_Part(user.trimmed()) +
           QStringLiteral("\\Promotions\\") + Promo_Key_Part(id);
}

namespace {

// Any other word gives 0 days, a period that is over as soon as a millisecond has passed.
int Period_Days(const QString& frequency) {
    if (frequency == u"D") return 1;
    if (frequency == u"W") return 7;
    if (frequency == u"M") return 30;
    return 0;
}

void Write_Record(platform::TRegistry& reg, const QDateTime& date, const QString& frequency,
                  int counter) {
    for (const char* name : {"Date", "Frequency", "Counter"})
        reg.DeleteValue(QString::fromLatin1(name));
    // Popup_Allowed reads the date back in this same format, so the two must change together; a
    // date it cannot parse starts the record afresh.
    reg.WriteString(QStringLiteral("Date"), date.toUTC().toString(Qt::ISODateWithMs));
    reg.WriteString(QStringLiteral("Frequency"), frequency);
    reg.WriteString(QStringLiteral("Counter"), QString::number(counter));
}

}  // namespace

// With Count "3" and Frequency "D" the first call stores 2, the next two lower it to 0, and the
// fourth is refused. In mode 0 a new period can start once more than 24 hours have passed since
// the first.
bool Popup_Allowed(const TPromo_Record& set, const QString& user, int mode) {
    const QDateTime now = Promo_Clock();
    const int count = set.Count.trimmed().toInt();
    platform::TRegistry reg;
    reg.RootKey = platform::TRegistry::HKEY_LOCAL_MACHINE;
    const QString key = Promo_Key(user, set.Id);
    // Asked before OpenKey, which creates the key when it is missing.
    const bool existed = reg.KeyExists(key);
    if (!reg.OpenKey(key, true)) return false;
    const QDateTime date =
        QDateTime::fromString(reg.ReadString(QStringLiteral("Date")), Qt::ISODateWithMs);
    // A record whose date cannot be read is started afresh, as a new one.
    if (!existed || !date.isValid()) {
        Write_Record(reg, now, set.Frequency, count - 1);
        return true;
    }
    // qint64 comes first because 30 days are 2,592,000,000 ms, more than a 32-bit int holds.
    const qint64 periodMs = qint64(Period_Days(set.Frequency)) * 24 * 3600 * 1000;
    if (date.msecsTo(now) > periodMs) {
        if (mode != 0) return false;
        Write_Record(reg, now, set.Frequency, count - 1);
        return true;
    }
    bool ok = false;
    const int counter = reg.ReadString(QStringLiteral("Counter")).trimmed().toInt(&ok);
    if (!ok || counter < 1) return false;
    // The old date is written back, so the period runs from its first showing and not from the
    // latest.
    Write_Record(reg, date, set.Frequency, counter - 1);
    return true;
}

QString Banner_Address(const QString& webBase, const QString& picture, const QString& link) {
    QString base = webBase.trimmed();
    while (base.endsWith(u'/')) base.chop(1);
    // Encoding keeps a "&" or "=" inside its value: "a&b" goes out as "a%26b".
    return base + QStringLiteral("/header/index.php?promo_img=") +
           QString::fromLatin1(QUrl::toPercentEncoding(picture)) + QStringLiteral("&promo_link=") +
           QString::fromLatin1(QUrl::toPercentEncoding(link));
}
