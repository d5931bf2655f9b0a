#pragma once
// The profile panel's arithmetic, widget-free: the answer's numbers, the two gauges, where the
// panel goes beside an avatar, the rank picture's hover sizes.
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

// "USERPROFILEDATA t KEY stars next points current": every number read before anything shows.
struct TUser_Profile {
    QString Key;
    int Stars = 0;  // gauge progress, 1 to 99 when out of 0..100
    qint64 Next_Level = 0, Points = 0, Current_Level = 0;
    QString Points_Text;  // "150 pts."
    qint64 Rank_Maximum = 100, Rank_Progress = 99;
};
std::optional<TUser_Profile> Read_User_Profile(const QStringList& words);

// The panel's top left: its centre on the avatar's top edge, at the avatar's right edge for
// seats 0 to 4 and at its left edge for seats 5 to 9.
QPoint Profile_Panel_Pos(int seat, const QRect& avatar, QSize panel);

// The rank picture over an avatar: 50 pixels square while the mouse is on it, 32 at rest.
QRect Rank_Rect(const QRect& avatar, bool large);
