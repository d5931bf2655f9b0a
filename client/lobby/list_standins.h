#pragma once
// STAND-INS: values and services that other parts of the client own and that are not in this
// tree yet. Everything here is replaced by the owner's version when the parts are joined.
#include <QString>

class QTableView;
class QWidget;
class TfrmTable;

namespace standin {

// Setting Constants/Currency_create of files\Config.Dat.
extern QString Currency_create;
// Seconds between the server's clock and local time (local = server - bias).
extern qint64 TimeZone_Bias;
// The player's confirmed screen name (empty while a guest).
extern QString ScreenName;

// Widens or narrows the visible columns of view so they fill grid.
void Fit_Lobby_Columns(QTableView* view, QWidget* grid, const QString& text);

// The table window's waiting-list calls; the last ones are kept for tests.
struct Waiting_Calls {
    TfrmTable* Table = nullptr;
    bool Shown = false;
    int Position = 0;
    int Count = 0;
};
extern Waiting_Calls Last_Waiting;
void Show_Waiting(TfrmTable* table, bool on);
void Set_WaitingPosition(TfrmTable* table, int position);
void Set_WaitingCount(TfrmTable* table, int count);

// English texts of the lobby's keys while the language lookup answers with the key itself.
QString Lobby_Text(const QString& key, const QString& lookedUp);

}  // namespace standin
