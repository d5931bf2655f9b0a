// Arbitrary file bytes through the reader of the plain and protected settings forms.
// The protected round trip writes a real file; the writer syncs it to disk, which on a disk
// costs far more than the parsing, so the file lives in memory (/dev/shm) where there is one.
#include <QDir>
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
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/fuzz_config_file-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/fuzz_config_file-XXXXXX"));
    const QString path = dir.filePath("Config.Dat");
    const QString eight = QString::fromLatin1(bytes);
    if (!Write_Protected_Config(path, {eight}).isEmpty()) {
        const ConfigText back = Read_Config_Text(path);
        if (!back.Protected || back.text != eight) __builtin_trap();
    }
    return 0;
}
