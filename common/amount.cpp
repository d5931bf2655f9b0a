/*
 * Checks the text's form first and only then builds the number, in integers throughout, so no
 * rounding can creep in. The trimmed text is split at its first dot, the whole part loses its
 * commas, and both parts join as cents. Each failed check returns at once with an empty value and
 * its reason.
 */
#include "common/amount.h"

#include <QStringList>
#include <limits>

Amount_Result Parse_Amount_Cents(const QString& input) {
    const QString text = input.trimmed();
    if (text.isEmpty()) return {std::nullopt, QStringLiteral("no amount given")};
    if (text.startsWith(u'-')) return {std::nullopt, QStringLiteral("the amount is negative")};

    const qsizetype dot = text.indexOf(u'.');
    const QString whole = dot < 0 ? text : text.left(dot);
    const QString frac = dot < 0 ? QString() : text.mid(dot + 1);
    const Amount_Result bad{std::nullopt, QStringLiteral("not an amount: ") + text};

    // A lone "." fails here, but one side may be empty: "12." gives 1200 and ".5" gives 50.
    if (whole.isEmpty() && frac.isEmpty()) return bad;
    if (frac.size() > 2) return {std::nullopt, QStringLiteral("more than two decimals")};
    for (QChar c : frac)
        if (c < u'0' || c > u'9') return bad;

    // Thousands separators: groups of three digits after the first group.
    QString digits;
    if (whole.contains(u',')) {
        const QStringList groups = whole.split(u',');
        // "1,234" passes and becomes "1234"; "1234,567" and ",123" fail on their first group.
        if (groups.first().isEmpty() || groups.first().size() > 3) return bad;
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups[i].size() != 3) return bad;
        digits = groups.join(QString());
    } else {
        digits = whole;
    }
    for (QChar c : digits)
        if (c < u'0' || c > u'9') return bad;

    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 units = 0;
    for (QChar c : digits) {
        const int d = c.unicode() - u'0';
        // A loose bound that only keeps the next step from overflowing qint64; the exact limit is
        // checked after the loop.
        if (units > (kMax / 100 - d) / 10 + 1) return {std::nullopt, QStringLiteral("amount too large")};
        units = units * 10 + d;
    }
    // A single decimal counts tens of cents: "12.5" gives 50, "12.05" gives 5.
    const int fracCents =
        frac.isEmpty() ? 0 : (frac.size() == 1 ? (frac[0].unicode() - u'0') * 10 : frac.toInt());
    // Tested before multiplying, since signed overflow is undefined. The largest amount accepted
    // is 92233720368547758.07.
    if (units > (kMax - fracCents) / 100) return {std::nullopt, QStringLiteral("amount too large")};
    return {units * 100 + fracCents, QString()};
}
