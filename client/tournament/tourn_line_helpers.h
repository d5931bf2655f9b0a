#pragma once
// Small readers the tournament's line handlers share; internal to this folder.
#include <QHash>
#include <QString>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

#include "client/tournament/tourn_words.h"
#include "common/fields.h"

namespace tourn_detail {

inline qint64 Cents_Of(const QString& text) {
    const long double v = Str_To_Float(text);
    if (!std::isfinite(double(v)) || std::fabs(double(v)) > 9.0e17) return 0;
    return qint64(std::llround(double(v)));
}

inline std::optional<int> Position_Of(const QString& text) {
    const auto v = Tourn_Number(text);
    if (!v || *v < INT_MIN || *v > INT_MAX) return std::nullopt;
    return int(*v);
}

inline QString Two_Decimals(long double v) {
    return QString::number(double(v), 'f', 2);
}

// Cents as money units with two decimals, "-1.05" for -105: no rounding through a double.
inline QString Cents_Text(qint64 cents) {
    const qint64 a = cents < 0 ? -cents : cents;
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + u'.' +
           QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

template <typename Row>
void Reindex(const std::vector<Row>& rows, QHash<QString, int>& index) {
    index.clear();
    for (int r = int(rows.size()) - 1; r >= 0; --r) index.insert(rows[size_t(r)].Name.trimmed(), r);
}

}  // namespace tourn_detail
