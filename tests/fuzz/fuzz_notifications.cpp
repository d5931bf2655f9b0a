// Arbitrary notification-file bytes through the reader, and their lines as a run of
// notifications through the store: records keep their shape, the store its bound and its
// numbers, every stored key is found again, and no user name leaves the folder.
#include <cstddef>
#include <cstdint>

#include "client/lobby/notifications.h"

namespace {

// Each line's words as one notification; a store's records stay within the bound, keep
// rising numbers and are found by their keys.
void Add_Lines(TNotif_Store& store, const QString& text) {
    qint64 last_number = 0;
    for (const QString& r : std::as_const(store.Records)) {
        const qint64 n = TNotif_Store::Fields(r)[NF_Number].toLongLong();
        if (n < (qint64(1) << 53)) last_number = std::max(last_number, n);
    }
    for (const QString& line : text.split(u'\n')) {
        const QStringList w = line.split(u' ');
        auto word = [&w](int i) { return i < w.size() ? w[i] : QString(); };
        const int before = store.Records.size();
        const qint64 base = store.Base;
        const auto added = store.Add(word(0), word(1), word(2), word(3), word(4), word(5));
        if (store.Records.size() > store.Limit) __builtin_trap();
        if (store.Base != base + added.Dropped) __builtin_trap();
        if (!added.Added) {
            if (store.Records.size() != before || added.Dropped != 0) __builtin_trap();
            continue;
        }
        if (store.Records.size() != before + 1 - added.Dropped) __builtin_trap();
        // Every field was cleaned: exactly eight of them, one line.
        const QString& newest = store.Records.last();
        if (newest.count(kNotif_Separator) != 7 || newest.contains(u'\n') ||
            newest.contains(u'\r'))
            __builtin_trap();
        const qint64 number = TNotif_Store::Fields(newest)[NF_Number].toLongLong();
        if (number <= last_number) __builtin_trap();
        last_number = number;
        // The same key again adds nothing.
        if (store.Add(word(0), word(1), word(2), word(3), word(4), word(5)).Added) __builtin_trap();
    }
    if (store.Index(store.Base - 1) != -1 || store.Index(store.Base + store.Records.size()) != -1)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TNotif_Store store;
    // A small bound of the input's choosing, so that a few lines already drop records.
    store.Limit = size > 0 ? 1 + data[0] % 16 : TNotif_Store::kMax_Records;
    store.Set_Records(Parse_Notif_File(bytes));
    if (store.Records.size() > store.Limit) __builtin_trap();
    for (const QString& r : std::as_const(store.Records))
        if (r.count(kNotif_Separator) < 3 || r.contains(u'\n')) __builtin_trap();

    const QString text = QString::fromUtf8(bytes);
    Add_Lines(store, text);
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
