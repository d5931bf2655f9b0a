// Arbitrary page text as the tour's two time spans: a time is never negative, and no pair
// without a duration counts as an ended video.
#include <cstddef>
#include <cstdint>

#include "client/dialogs/tour_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = text.indexOf(u'|');
    const QString current = cut < 0 ? text : text.left(cut);
    const QString duration = cut < 0 ? QString() : text.mid(cut + 1);
    const auto now = Tour_Time_Seconds(current);
    const auto total = Tour_Time_Seconds(duration);
    if ((now && *now < 0) || (total && *total < 0)) __builtin_trap();
    const bool ended = Tour_Video_Ended(current, duration);
    if (ended && !(now && total && *total > 0 && *now >= *total)) __builtin_trap();
    if (Tour_Video_Ended(current, QStringLiteral("00:00"))) __builtin_trap();
    return 0;
}
