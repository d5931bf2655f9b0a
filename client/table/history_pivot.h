#pragma once
// The statistics pivot of a hand-history window: players as columns, plays as rows, the summed
// quantity of each pair and its share of its row and of its column. Widget-free.
#include <QList>
#include <QStringList>

#include "client/table/hand_history_file.h"

struct THistoryPivot {
    QStringList Players;            // columns, in ascending order
    QStringList Plays;              // rows, in ascending order
    QList<QList<qint64>> Quantity;  // [play][player]
    QList<qint64> Row_Total;        // per play
    QList<qint64> Column_Total;     // per player
    qint64 Total = 0;

    // Percentages of the row's and of the column's total; 0 when that total is 0.
    double Percent_Row(int play, int player) const;
    double Percent_Column(int play, int player) const;
};

THistoryPivot Pivot_Of(const QList<THistoryStat>& stats);
