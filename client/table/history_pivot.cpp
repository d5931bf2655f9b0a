/*
 * Turns a flat list of statistics into a dense play-by-player grid with its totals. A first pass
 * gathers the distinct names, the maps then give each name its index, and a second pass adds every
 * quantity to its cell, row, column and grand total. The shares are worked out from those sums on
 * demand.
 */
#include "client/table/history_pivot.h"

#include <QMap>

namespace {
double Share(qint64 part, qint64 whole) {
    return whole == 0 ? 0.0 : 100.0 * double(part) / double(whole);
}
}  // namespace

double THistoryPivot::Percent_Row(int play, int player) const {
    return Share(Quantity[play][player], Row_Total[play]);
}

double THistoryPivot::Percent_Column(int play, int player) const {
    return Share(Quantity[play][player], Column_Total[player]);
}

THistoryPivot Pivot_Of(const QList<THistoryStat>& stats) {
    QMap<QString, int> players;
    QMap<QString, int> plays;
    for (const THistoryStat& s : stats) {
        players.insert(s.PlayerHistory, 0);
        plays.insert(s.GameHistory, 0);
    }
    THistoryPivot p;
    // QMap walks its keys in ascending order, so the index written back is also the name's place
    // in the list: B and A become A 0, B 1.
    for (auto it = players.begin(); it != players.end(); ++it) {
        it.value() = int(p.Players.size());
        p.Players << it.key();
    }
    for (auto it = plays.begin(); it != plays.end(); ++it) {
        it.value() = int(p.Plays.size());
        p.Plays << it.key();
    }
    p.Quantity = QList<QList<qint64>>(p.Plays.size(), QList<qint64>(p.Players.size(), 0));
    p.Row_Total = QList<qint64>(p.Plays.size(), 0);
    p.Column_Total = QList<qint64>(p.Players.size(), 0);
    for (const THistoryStat& s : stats) {
        const int r = plays.value(s.GameHistory);
        const int c = players.value(s.PlayerHistory);
        p.Quantity[r][c] += s.Quantity;
        p.Row_Total[r] += s.Quantity;
        p.Column_Total[c] += s.Quantity;
        p.Total += s.Quantity;
    }
    return p;
}
