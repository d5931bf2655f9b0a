// One file of a saved hand-history set, read as each of the three parts, both as it comes and
// behind a valid header (so the records themselves are reached); what reads back must write out
// to a file that reads back the same.
#include <cstddef>
#include <cstdint>

#include "client/table/hand_history_file.h"

namespace {

void Check(const QByteArray& bytes, THistoryPart part) {
    THistorySet set;
    QString id, error;
    if (!Decode_History_Part(bytes, part, QString(), &id, &set, &error)) {
        if (error.isEmpty()) __builtin_trap();
        return;
    }
    THistorySet again;
    QString id2;
    const QByteArray written = Encode_History_Part(part, id, set);
    if (!Decode_History_Part(written, part, id, &id2, &again, &error) || id2 != id ||
        again.Hands != set.Hands || again.Stats != set.Stats || again.Chat != set.Chat)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const char* words[] = {"hands", "stats", "chat"};
    const THistoryPart parts[] = {THistoryPart::Hands, THistoryPart::Stats, THistoryPart::Chat};
    for (int i = 0; i < 3; ++i) {
        Check(bytes, parts[i]);
        Check(QByteArray("ZentakHandHistory 1 ") + words[i] + " 0f-a1\n" + bytes, parts[i]);
    }
    return 0;
}
