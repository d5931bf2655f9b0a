/*
 * Turns words of the server's company and membership lines into display text, colours and times.
 * Most functions here are pure conversions that keep nothing. Set_Member_Times is the exception:
 * it parses two words, checks the arithmetic and then fills the shared Member_ globals together,
 * using Member_Left_Format for the readable span.
 */
#include "client/lobby/membership.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include "client/session/dispatch_words.h"

QString Member_Avatar;
qint64 Member_Start = 0;
qint64 Member_End = 0;
QString Member_Notice_Date;
qint64 Member_Left = 0;
QString Member_Left_Text;
QString Membership_Name;

QList<TCompany_Member> Company_Members(const QString& items) {
    QList<TCompany_Member> members;
    for (const QString& item : items.split(u',')) {
        if (item.isEmpty()) continue;
        // The first colon splits the item, so "a:b:o" gives the name "a" and the status "b:o",
        // which takes the last colour branch.
        const qsizetype colon = item.indexOf(u':');
        const QString name = colon < 0 ? item : item.left(colon);
        const QString status = colon < 0 ? QString() : item.mid(colon + 1);
        TCompany_Member m;
        m.text = name;
        if (status == u"o") {
            // Red is the low byte: 0x005652FF means red 255, green 82, blue 86.
            m.color = 0x005652FF;
            m.text += QStringLiteral(" (>>)");
        } else if (status == u"s") {
            m.color = 0x00FFB218;
            m.text += QStringLiteral(" (>)");
        } else {
            m.color = 0x0009FFDC;
            if (!status.isEmpty()) m.text += QStringLiteral(" (.)");
        }
        members.append(m);
    }
    return members;
}

QString Company_Name_Of(const QString& word) {
    return Upper_First(QString(word).replace(u'_', u' '));
}

QString Membership_Name_Of(const QString& word) {
    return Replace_First(Upper_First(word), QStringLiteral("_"), QStringLiteral(" "));
}

QString Member_Left_Format(qint64 seconds) {
    // Truncating division, so a negative span shows its parts negative.
    const qint64 days = seconds / 86400;
    // For example 93784 seconds are 1 day and a rest of 7384, shown as "1 days, 02:03:04 hours".
    const qint64 rest = seconds % 86400;
    auto two = [](qint64 v) {
        // The sign is put on after padding, so -5 becomes "-05".
        return (v < 0 ? QStringLiteral("-") : QString()) +
               QString::number(v < 0 ? -v : v).rightJustified(2, u'0');
    };
    return QString::number(days) + QStringLiteral(" days, ") + two(rest / 3600) + u':' +
           two(rest % 3600 / 60) + u':' + two(rest % 60) + QStringLiteral(" hours");
}

int Stars_Progress(qint64 rating) {
    if (rating < 0) return 1;
    if (rating > 100) return 99;
    return int(rating);
}

bool Set_Member_Times(const QString& endWord, const QString& startWord, qint64 timeZoneBias) {
    bool endOk = false, startOk = false;
    const qint64 end = endWord.trimmed().toLongLong(&endOk);
    const qint64 start = startWord.trimmed().toLongLong(&startOk);
    if (!endOk || !startOk) return false;
    // Times far outside any calendar are malformed words, not a reason to overflow.
    qint64 localStart, localEnd, left, notice;
    if (__builtin_sub_overflow(start, timeZoneBias, &localStart) ||
        __builtin_sub_overflow(end, timeZoneBias, &localEnd) ||
        __builtin_sub_overflow(localEnd, localStart, &left) ||
        __builtin_sub_overflow(localEnd, qint64(2592000), &notice))
        return false;
    // The globals change only after both words and the four subtractions have passed, so a failed
    // call leaves the earlier values whole.
    Member_Start = localStart;
    Member_End = localEnd;
    Member_Notice_Date =
        QDateTime::fromSecsSinceEpoch(notice, Qt::UTC).toString(QStringLiteral("yyyy/MM/dd"));
    Member_Left = left;
    Member_Left_Text = Member_Left_Format(Member_Left);
    return true;
}
