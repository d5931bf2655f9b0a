// Arbitrary notification-file bytes through the reader, and their words as a notification
// through the store: records keep their shape and no user name leaves the folder.
#include <cstddef>
#include <cstdint>

#include "client/lobby/notifications.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TNotif_Store store;
    store.Records = Parse_Notif_File(bytes);
    for (const QString& r : std::as_const(store.Records))
        if (r.count(kNotif_Separator) < 3 || r.contains(u'\n')) __builtin_trap();

    const QString text = QString::fromUtf8(bytes);
    const QStringList w = text.split(u' ');
    auto word = [&w](int i) { return i < w.size() ? w[i] : QString(); };
    const int before = store.Records.size();
    const auto added = store.Add(word(0), word(1), word(2), word(3), word(4), word(5));
    if (added.Added) {
        if (store.Records.size() != before + 1) __builtin_trap();
        // Every field was cleaned: exactly eight of them, one line.
        const QString& last = store.Records.last();
        if (last.count(kNotif_Separator) != 7 || last.contains(u'\n') || last.contains(u'\r'))
            __builtin_trap();
    }
    store.Acknowledge(QStringLiteral("42"));
    for (const QString& r : std::as_const(store.Records)) {
        const QStringList f = TNotif_Store::Fields(r);
        if (f.size() > NF_Kind && (f[NF_Kind] == u"send" || f[NF_Kind] == u"Sys")) __builtin_trap();
    }
    const QString file = Notif_File_Name(QStringLiteral("/d/"), text);
    if (!file.startsWith(u"/d/") || file.mid(3).contains(u'/') || file.mid(3).startsWith(u'.'))
        __builtin_trap();
    Notif_Full_Link(QStringLiteral("https://web.example/"), text);
    return 0;
}
