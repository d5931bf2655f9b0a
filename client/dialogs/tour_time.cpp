/*
 * Turns a player's clock text into seconds and compares two such clocks; Tour_Video_Ended relies
 * on the parser's empty result, so a text it cannot read counts as not ended.
 */
#include "client/dialogs/tour_time.h"

#include <QStringList>

std::optional<int> Tour_Time_Seconds(const QString& text) {
    const QStringList parts = text.trimmed().split(u':');
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    int total = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& p = parts[i];
        // Digits only: the leading part up to four, the others two.
        if (p.isEmpty() || p.size() > (i == 0 ? 4 : 2)) return std::nullopt;
        for (QChar c : p)
            if (c < u'0' || c > u'9') return std::nullopt;
        // Each part moves the earlier ones up by sixty: "1:02:03" gives 1, then 62, then 3723.
        total = total * 60 + p.toInt();
    }
    return total;
}

bool Tour_Video_Ended(const QString& current, const QString& duration) {
    const std::optional<int> now = Tour_Time_Seconds(current);
    const std::optional<int> total = Tour_Time_Seconds(duration);
    return now && total && *total > 0 && *now >= *total;
}
