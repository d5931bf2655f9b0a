// The table's snapshot words and the picture cache's names from the server: the room and rules
// readers keep their seats in range, and a cache file never lies outside its folder.
#include <QCoreApplication>
#include <QDir>
#include <cstddef>
#include <cstdint>

#include "client/services/image_cache.h"
#include "client/table/table_state.h"
#include "platform/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        platform::SetProgramFolder(QStringLiteral("/tmp/fuzz_table_words/"));
        return true;
    }();
    (void)ready;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList words = text.split(u' ');

    TTable_State state;
    Apply_State_Room(state, words);
    Apply_State_Rules(state, words, size % 2 == 0);
    if (state.Dealer_Seat < 0 || state.Dealer_Seat >= kSeats) __builtin_trap();
    (void)Is_Stud_Game(state.Game_Name);

    const QString root = QDir::cleanPath(QStringLiteral("/tmp/fuzz_table_words/tempAvatarImages"));
    for (const QString& path : {QStringLiteral("/images/avatars/"), words.value(0)}) {
        const QString file = TImage_Cache::Cache_File(path, text, QStringLiteral("tempAvatarImages"));
        if (!file.isEmpty() && !file.startsWith(root + u'/')) __builtin_trap();
        (void)TImage_Cache::Url_Of(path, text);
    }
    return 0;
}
