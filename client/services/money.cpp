/*
 * Holds the table of currencies and looks entries up by code. Until Set_Money has filled it every
 * code is empty, and Money_Of finds nothing.
 */
#include "client/services/money.h"

#include "client/services/config.h"

TMoney Money[Money_High + 1];
TBuyinTarget BuyinTarget;
bool Buyin_Pending = false;

void Set_Money(const TClient_Context& ctx) {
    const TMoney table[Money_High + 1] = {
        {ctx.Currency_create, QStringLiteral("Real Money"), 0, u'$'},
        {QStringLiteral("FUN"), QStringLiteral("Free Money"), 0, u'f'},
        {QStringLiteral("EUR"), QStringLiteral("Real Money"), 0, QChar(0x20AC)},
        {QStringLiteral("PTS"), QStringLiteral("Rank Points"), 0, u'p'},
        {QStringLiteral("BTC"), QStringLiteral("Bit Coin"), 0, QChar(0x0E3F)},
        {QStringLiteral("CRD"), QStringLiteral("Credit Chips"), 0, u'c'},
    };
    for (int i = 0; i <= Money_High; ++i) Money[i] = table[i];
    // A context code "EURO" is cut to "EUR", and Money_Of then returns this entry before the fixed
    // EUR one.
    Money[0].code.truncate(3);
}

const TMoney* Money_Of(const QString& code) {
    for (const TMoney& m : Money)
        if (!m.code.isEmpty() && m.code == code) return &m;
    return nullptr;
}
