// Arbitrary users.dat bytes through its decoder; decoded lines survive a write and a read.
#include <cstddef>
#include <cstdint>

#include "common/users_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList lines = Decode_Users_File(bytes);
    Users_Value(lines, "upd");
    Set_Users_Value(lines, "upd", "0");
    // Lines hold no line break, so a write and a read give them back.
    if (Decode_Users_File(Encode_Users_File(lines)) != lines) __builtin_trap();
    return 0;
}
