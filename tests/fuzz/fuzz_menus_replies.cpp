// The words the lobby's menus and dialogs read from outside: avatar figure and equipment lines,
// sign-up replies, refer-button colours and links.
#include <cstddef>
#include <cstdint>

#include "client/dialogs/equipment_form.h"
#include "client/dialogs/sign_up_form.h"
#include "client/lobby/lobby_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    const QList<TSoldier_Layer> layers = Soldier_Layers(text);
    if (layers.size() > text.count(u'|') + 1) __builtin_trap();
    TEquipment_Item item;
    if (Equipment_Item_Of(text, item) && item.Id.isEmpty()) __builtin_trap();
    (void)Equipment_Name(text);
    for (const auto& [key, value] : Sign_Up_Reply_Items(bytes)) (void)Sign_Up_Success(value);
    if (const auto c = Parse_RGB_Text(text); c && !c->isValid()) __builtin_trap();
    const QString joined = Join_Web_Address(QStringLiteral("https://web.example"), text);
    if (joined.isEmpty()) __builtin_trap();
    return 0;
}
