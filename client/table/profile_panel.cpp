/*
 * Checks a profile answer and does the sums for showing it. Read_User_Profile either returns a
 * complete record or nothing, so a caller never sees half an answer. The two placement functions
 * depend on their arguments alone.
 */
#include "client/table/profile_panel.h"

#include <QSize>
#include <cmath>

namespace {

std::optional<qint64> Number(const QString& word) {
    bool ok = false;
    const qint64 n = word.toLongLong(&ok);
    // The gauges count in int: level differences of these numbers still fit.
    if (!ok || n < -1000000000LL || n > 1000000000LL) return std::nullopt;
    return n;
}

}  // namespace

std::optional<TUser_Profile> Read_User_Profile(const QStringList& words) {
    if (words.size() < 7 || words[2].isEmpty()) return std::nullopt;
    const auto stars = Number(words[3]), next = Number(words[4]), points = Number(words[5]),
               current = Number(words[6]);
    if (!stars || !next || !points || !current) return std::nullopt;
    TUser_Profile p;
    p.Key = words[2];
    // Out-of-range values stop just short of the ends: -5 gives 1 and 150 gives 99, while 0 and
    // 100 stay.
    p.Stars = *stars < 0 ? 1 : *stars > 100 ? 99 : int(*stars);
    p.Next_Level = *next;
    p.Points = *points;
    p.Current_Level = *current;
    p.Points_Text = words[5] + QStringLiteral(" pts.");
    // Without a higher next level the defaults stand, 99 of 100.
    if (p.Current_Level < p.Next_Level) {
        p.Rank_Maximum = p.Next_Level - p.Current_Level;
        if (p.Points < p.Current_Level)
            p.Rank_Progress = 1;
        else if (p.Points > p.Next_Level)
            p.Rank_Progress = p.Rank_Maximum - 1;
        else
            p.Rank_Progress = p.Points - p.Current_Level;
    }
    return p;
}

QPoint Profile_Panel_Pos(int seat, const QRect& avatar, QSize panel) {
    // A 200 wide panel at edge 300 starts at 200.
    const int edge = seat >= 0 && seat <= 4 ? avatar.left() + avatar.width() : avatar.left();
    return QPoint(edge - panel.width() / 2, avatar.top() - panel.height() / 2);
}

QRect Rank_Rect(const QRect& avatar, bool large) {
    const int a = avatar.width();
    if (large) {
        // An avatar 42 wide gives 50.4, so 50; at rest 31.5 becomes 32, and its top offset of
        // 31.75 also 32.
        const int side = int(std::lrint(a * 1.2));
        return QRect(avatar.left() - int(std::lrint(a * 0.1)), avatar.top() - side, side, side);
    }
    const int side = int(std::lrint(a * 0.75));  // halves to even, as the rounding of the design
    return QRect(avatar.left() + int(std::lrint(a / 8.0)),
                 avatar.top() - int(std::lrint(a / 2.0 + side / 2.0 - a / 8.0)), side, side);
}
