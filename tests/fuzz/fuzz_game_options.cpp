// Arbitrary settings.Dat bytes through the options record reader and writer.
#include <cstddef>
#include <cstdint>

#include "client/services/game_options_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TGameOptions options = Decode_Game_Options(bytes);
    for (const QString& slot : options)
        if (slot.size() > 2) __builtin_trap();
    const QByteArray record = Encode_Game_Options(options);
    if (record.size() != kGameOptionsSize) __builtin_trap();
    options[1].clear();  // the writer leaves slot 2 empty
    if (Decode_Game_Options(record) != options) __builtin_trap();
    return 0;
}
