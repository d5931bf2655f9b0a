// The picture cache's names from the server: a cache file never lies outside its folder.
#include <QCoreApplication>
#include <QDir>
#include <cstddef>
#include <cstdint>

#include "client/services/image_cache.h"
#include "platform/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        platform::SetProgramFolder(QStringLiteral("/tmp/fuzz_table_words/"));
        return true;
    }();
    (void)ready;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList words = text.split(u' ');

    const QString root = QDir::cleanPath(QStringLiteral("/tmp/fuzz_table_words/tempAvatarImages"));
    for (const QString& path : {QStringLiteral("/images/avatars/"), words.value(0)}) {
        const QString file = TImage_Cache::Cache_File(path, text, QStringLiteral("tempAvatarImages"));
        if (!file.isEmpty() && !file.startsWith(root + u'/')) __builtin_trap();
        // No control or direction character reaches a file name.
        for (const QChar c : file)
            if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
                __builtin_trap();
        (void)TImage_Cache::Url_Of(path, text);
    }
    return 0;
}
