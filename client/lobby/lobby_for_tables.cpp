// The lobby's side of what the table windows ask of it.
#include <QAction>
#include <QMenu>

#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/lobby/window_registry.h"
#include "client/table/history_form.h"
#include "client/table/notes_form.h"
#include "client/table/player_notes.h"
#include "client/table/table_form.h"
#include "platform/window_show.h"

// True as soon as one shown table has the turn at the player's own seat. The range test on My_Seat
// matters: if My_Seat and Turn_Seat were both -1 they would be equal, yet nobody would be waiting.
bool Tlobby_form1::Table_Turn_Waits() {
    for (const auto& t : ListTables)
        if (t && platform::Shown_Or_Soon(t) && t->Game().My_Seat >= 0 && t->Game().My_Seat < kChairs &&
            t->Game().Turn_Seat == t->Game().My_Seat)
            return true;
    return false;
}

// Skips slots whose window is gone, so a position in the result is not a slot number.
QList<TfrmTable*> Tlobby_form1::Table_Windows() {
    QList<TfrmTable*> tables;
    for (const auto& t : ListTables)
        if (t) tables.append(t);
    return tables;
}

// Compares pointers only and does not look into the table.
bool Tlobby_form1::Table_Is_Closing(const TfrmTable* table) {
    for (const auto& t : QueueClosedTables)
        if (t == table) return true;
    return false;
}

QDialog* Tlobby_form1::Login_Dialog() {
    return login;
}

void Tlobby_form1::Clear_Rejoin_On_Leave() {
    Rejoin_On_Leave = false;
}

void Tlobby_form1::Add_History_Window(TfHistory* history, const QString& caption) {
    ListHistories.append(history);
    if (QMenu* menu = spSkinPopupHistory) {
        QAction* item = menu->addAction(caption);
        // Taken after the append, so it is the new window's index in ListHistories: the third
        // history gets 2. Removing earlier entries would make the stored numbers point elsewhere.
        item->setData(int(ListHistories.size() - 1));
        item->setVisible(true);
    }
}

void Tlobby_form1::Show_History_Item(const QString& objectName) {
    if (!spSkinPopupHistory) return;
    // Every item with this object name is shown; the others keep their state.
    for (QAction* item : spSkinPopupHistory->actions())
        if (item->objectName() == objectName) item->setVisible(true);
}

void Tlobby_form1::Read_notes() {
    Notes_List = Read_Notes_File(Notes_File_Path());
}

void Tlobby_form1::Free_Notes_Forms() {
    Store_Notes_Forms();
}
