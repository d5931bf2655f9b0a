#pragma once
// STAND-INS: values and services that other parts of the client own and that are not in this
// tree yet. Everything here is replaced by the owner's version when the parts are joined.
#include <QString>

class QTableView;
class QWidget;
class TfrmTable;

namespace standin {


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


}  // namespace standin
