// The formatter: any format text with any of a few arguments stays bounded and never fails.
#include <cstddef>
#include <cstdint>

#include "common/format_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks how many arguments, and of which kinds, the text gets.
    const uint8_t pick = data[0];
    const QString format =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QVariant kinds[] = {QVariant(42),
                              QVariant(-7),
                              QVariant(qint64(1) << 40),
                              QVariant(2.5),
                              QVariant(QStringLiteral("txt")),
                              QVariant(QStringLiteral("12")),
                              QVariant(),
                              QVariant(1e300)};
    QVariantList args;
    for (int k = 0; k < (pick & 7); ++k) args.append(kinds[((pick >> 3) + k) & 7]);
    const QString out = Format_Text(format, args);
    // Each character of the text gives at most one conversion of bounded size.
    if (out.size() > (format.size() + 1) * 1100) __builtin_trap();
    return 0;
}
