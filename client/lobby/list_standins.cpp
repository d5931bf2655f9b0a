// STAND-INS (see list_standins.h): replaced by their owners' versions when the parts are joined.
#include "client/lobby/list_standins.h"

#include <QDateTime>
#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace standin {

Waiting_Calls Last_Waiting;
void Show_Waiting(TfrmTable* table, bool on) {
    Last_Waiting.Table = table;
    Last_Waiting.Shown = on;
}
void Set_WaitingPosition(TfrmTable* table, int position) {
    Last_Waiting.Table = table;
    Last_Waiting.Position = position;
}
void Set_WaitingCount(TfrmTable* table, int count) {
    Last_Waiting.Table = table;
    Last_Waiting.Count = count;
}


}  // namespace standin
