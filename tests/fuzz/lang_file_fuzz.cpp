// Language files: any bytes become lines, a table and lookups without failing.
#include <cstddef>
#include <cstdint>

#include "common/lang_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = Read_Lang_Lines(bytes);
    Lang_Table table;
    table.Load(lines);
    // Look up the key of every line and a few fixed ones; both lookups must agree.
    for (const QString& line : lines.mid(0, 64)) {
        const QString key = line.left(line.indexOf(u'='));
        if (table.Text(key) != Find_Lang_Text(lines, key)) __builtin_trap();
    }
    for (const char* key : {"", "table_call_caption", "=", " "})
        if (table.Text(QString::fromLatin1(key)) != Find_Lang_Text(lines, QString::fromLatin1(key)))
            __builtin_trap();
    Trim_Blanks(QString::fromUtf8(bytes));
    return 0;
}
