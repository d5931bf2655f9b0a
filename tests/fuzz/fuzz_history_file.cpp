// One file of a saved hand-history set, read as each of the three parts; what reads back must
// write out to the same bytes.
#include <cstddef>
#include <cstdint>

#include "client/table/hand_history_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const THistoryPart part : {THistoryPart::Hands, THistoryPart::Stats, THistoryPart::Chat}) {
        THistorySet set;
        QString id, error;
        if (!Decode_History_Part(bytes, part, QString(), &id, &set, &error)) {
            if (error.isEmpty()) __builtin_trap();
            continue;
        }
        THistorySet again;
        QString id2;
        const QByteArray written = Encode_History_Part(part, id, set);
        if (!Decode_History_Part(written, part, id, &id2, &again, &error) || id2 != id ||
            again.Hands != set.Hands || again.Stats != set.Stats || again.Chat != set.Chat)
            __builtin_trap();
    }
    return 0;
}
