// The promotion words from outside: POPUPDATA and PROMODATA records, the refer-a-friend site's
// reply, typed addresses and the registry key parts made of server words.
#include <cstddef>
#include <cstdint>

#include "client/dialogs/refer_a_friend_data_form.h"
#include "client/lobby/promotions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    const QStringList words = (text + u' ').split(u' ');
    for (int first : {1, 2})
        if (const auto r = Read_Promo_Record(words, first, QStringLiteral("https://w.example"))) {
            if (r->Link_Text.contains(u'\n') && !r->Link.contains(u'\n')) __builtin_trap();
            const QString key = Promo_Key_Part(r->Id);
            if (key.isEmpty() || key.contains(u'\\') || key.contains(u'/')) __builtin_trap();
        }
    if (const auto results = Refer_Results(bytes, 5)) {
        if (results->size() != 5) __builtin_trap();
        for (const TRefer_Result& r : *results)
            if (!r.Sent && r.Text.size() <= 8) __builtin_trap();  // never an empty "Failed: "
    }
    if (Is_Valid_Email(text) && text.count(u'@') != 1) __builtin_trap();
    if (Refer_Filter(text, true).contains(u' ')) __builtin_trap();
    (void)Banner_Address(QStringLiteral("https://w.example"), text, text);
    return 0;
}
