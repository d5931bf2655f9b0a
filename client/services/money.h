#pragma once
#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

// The player's balances per currency kind and the window that waits for the next balance
// reply.

struct TMoney {
    QString code;  // at most 3 characters
    QString name;
    qint64 balance = 0;  // cents
    QChar sign;          // written after amounts of this currency
};

constexpr int Money_High = 5;
extern TMoney Money[Money_High + 1];

// Codes, names and signs; the balances start at 0.
struct TClient_Context;
void Set_Money(const TClient_Context& ctx);
// The entry of a currency code, or nullptr.
const TMoney* Money_Of(const QString& code);

// The window that waits for the balance reply. It says which list the slot belongs to, so a
// table slot is never read as a tournament slot whatever the number of open tables.
struct TBuyinTarget {
    enum class Kind { None, Table, Tournament };
    Kind kind = Kind::None;
    int slot = -1;
    static TBuyinTarget Table(int slot) { return {Kind::Table, slot}; }
    static TBuyinTarget Tournament(int slot) { return {Kind::Tournament, slot}; }
};
extern TBuyinTarget BuyinTarget;
extern bool Buyin_Pending;
