// The picture list file: any bytes give entries whose resized copies all have usable sizes.
#include <cstddef>
#include <cstdint>

#include "common/lang_file.h"
#include "common/picture_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList problems;
    const QList<Picture_List_Entry> entries = Read_Picture_List(Read_Lang_Lines(bytes), &problems);
    for (const Picture_List_Entry& e : entries) {
        Folder_Part(e.path);
        for (const QSize& s : e.variants) {
            if (s.width() < 1 || s.height() < 1 || s.width() > kMaxVariantSide ||
                s.height() > kMaxVariantSide)
                __builtin_trap();
            Picture_Variant_Name(e.path, s);
        }
    }
    return 0;
}
