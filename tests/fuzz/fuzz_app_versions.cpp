// Arbitrary patch-index bytes through the record reader.
#include <cstddef>
#include <cstdint>

#include "client/services/app_versions.h"

// Traps on an empty record or one still holding a carriage return; the lookup by name afterwards
// only has to survive the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& r : App_Version_Records(bytes))
        if (r.isEmpty() || r.contains(u'\r')) __builtin_trap();
    Find_App_Version(bytes, QStringLiteral("files/list_info.txt"));
    return 0;
}
