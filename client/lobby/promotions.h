#pragma once
// The server's promotions: the records of POPUPDATA and PROMODATA lines, and how often a
// promotion's popup may be shown to one user. No widgets: the fuzz build and the unit tests use
// these alone.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "client/dialogs/promo_record.h"

// The record whose picture word is words[first] (1 for POPUPDATA, 2 for PROMODATA POPUP); none
// when the line is too short. webBase joins links that are not whole addresses.
std::optional<TPromo_Record> Read_Promo_Record(const QStringList& words, int first,
                                               const QString& webBase);

// Every "_" a blank, the first letter upper-cased (a to z).
QString Promo_Text(const QString& raw);
// A link of a record: trimmed, and joined to webBase unless it starts with "http://" or
// "https://". "localhost" (no link) gives an empty text.
QString Promo_Link_Of(const QString& link, const QString& webBase);

// The registry key of a user's record of one promotion. The user name (trimmed) and the id
// are escaped so neither can name another key.
QString Promo_Key(const QString& user, const QString& id);
QString Promo_Key_Part(const QString& text);

// The clock of the frequency decisions; a test steps it.
extern std::function<QDateTime()> Promo_Clock;

// The frequency decision for one user and one promotion, kept in the registry: true shows the
// popup. mode 0 starts a new period once the last one is over; mode 1 (the default promotion)
// shows nothing after its first period.
bool Popup_Allowed(const TPromo_Record& set, const QString& user, int mode);

// The promotion sets, the current promotion and the news banner's addresses.
extern TPromo_Record Popup_Data;
extern TPromo_Record Promo_Default;
extern TPromo_Record Promo_Special;
extern QString Banner_Url;
extern QString Banner_Default_Url;
// "web base/header/index.php?promo_img=PICTURE&promo_link=LINK", both values encoded.
QString Banner_Address(const QString& webBase, const QString& picture, const QString& link);
