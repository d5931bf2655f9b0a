// Arbitrary file bytes through the reader of the plain and protected settings forms.
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "common/config_file.h"
#include "common/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const ConfigText c = Parse_Config_Bytes(bytes);
    IniFile::FromText(c.text).ReadString("Client", "GameAddress", "");
    // A protected file made from the fuzzed text reads back to it (8-bit text only).
    static QTemporaryDir dir;
    const QString path = dir.filePath("Config.Dat");
    const QString eight = QString::fromLatin1(bytes);
    if (!Write_Protected_Config(path, {eight}).isEmpty()) {
        const ConfigText back = Read_Config_Text(path);
        if (!back.Protected || back.text != eight) __builtin_trap();
    }
    return 0;
}
