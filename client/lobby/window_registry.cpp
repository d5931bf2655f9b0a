// The lobby's lists of open table and tournament windows: lookups, creation in free slots, the
// deferred release of closed windows, the history link and the window messages.
#include "client/lobby/window_registry.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <limits>

#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "client/session/game_dispatch.h"
#include "client/table/history_form.h"
#include "client/table/msg_table.h"
#include "client/table/table_form.h"
#include "client/tournament/tournament_form.h"
#include "common/format_text.h"
#include "platform/message_dialogs.h"

QString Joining_TableName;
QString Selected_Stakes;
bool Rejoin_On_Leave = false;
QString Rank_Name;

namespace {

template <typename W>
int Count_Of(const QList<QPointer<W>>& list) {
    int n = 0;
    for (const auto& w : list)
        if (w) ++n;
    return n;
}

template <typename W>
int First_Free(const QList<QPointer<W>>& list) {
    for (int i = 0; i < list.size(); ++i)
        if (!list[i]) return i;
    return int(list.size());
}

template <typename W>
W* In_Slot(const QList<QPointer<W>>& list, int slot) {
    return slot >= 0 && slot < list.size() ? list[slot].data() : nullptr;
}

// Puts w in slot when that slot is free (growing the list to reach it), else in the lowest free
// slot; returns the slot used.
template <typename W>
int Place(QList<QPointer<W>>& list, W* w, int slot) {
    if (slot < 0 || In_Slot(list, slot)) slot = First_Free(list);
    while (list.size() <= slot) list.append(QPointer<W>());
    list[slot] = w;
    return slot;
}

// Empties the slot of every queued window still in its list and frees the window.
template <typename W>
void Release(QList<QPointer<W>>& queue, QList<QPointer<W>>& list) {
    while (!queue.isEmpty()) {
        const QPointer<W> w = queue.takeFirst();
        if (!w) continue;
        const qsizetype slot = list.indexOf(w);
        if (slot < 0) continue;
        list[slot] = nullptr;
        // Deferred, so a window whose own handler is still on the stack is not freed under it.
        w->deleteLater();
    }
}

}  // namespace

int Tlobby_form1::Get_TablesCount() const {
    return Count_Of(ListTables);
}
int Tlobby_form1::Get_TournamentsCount() const {
    return Count_Of(ListTournaments);
}
bool Tlobby_form1::TableExists(int slot) const {
    return In_Slot(ListTables, slot) != nullptr;
}
bool Tlobby_form1::TournamentExists(int slot) const {
    return In_Slot(ListTournaments, slot) != nullptr;
}

TfrmTable* Tlobby_form1::Get_TableByIndex(int slot) {
    if (TfrmTable* t = In_Slot(ListTables, slot)) return t;
    platform::ShowMessageDialog(platform::DialogKind::Error, Context().ClientConfig.Designation,
                                Format_Text(GetLangText(QStringLiteral("STableIsClosed")), {slot}),
                                {platform::kOk}, this);
    return nullptr;
}

TfrmTournament* Tlobby_form1::Get_TournamentByIndex(int slot) const {
    return In_Slot(ListTournaments, slot);
}

int Tlobby_form1::Get_TableIndex(const QString& name) const {
    for (int i = 0; i < ListTables.size(); ++i)
        if (ListTables[i] && ListTables[i]->Game().Table_Name == name) return i;
    return -1;
}

int Tlobby_form1::Get_TournamentIndex(const QString& id) const {
    for (int i = 0; i < ListTournaments.size(); ++i)
        if (ListTournaments[i] && ListTournaments[i]->Tourn_Id() == id) return i;
    return -1;
}

TfrmTable* Tlobby_form1::Get_TableByName(const QString& name) {
    const int slot = Get_TableIndex(name);
    if (slot >= 0) return ListTables[slot];
    platform::ShowMessageDialog(
        platform::DialogKind::Error, Context().ClientConfig.Designation,
        Format_Text(GetLangText(QStringLiteral("SUnableToFindTable")), {name}), {platform::kOk},
        this);
    return nullptr;
}

int Tlobby_form1::First_Free_TableSlot() const {
    return First_Free(ListTables);
}
int Tlobby_form1::First_Free_TournamentSlot() const {
    return First_Free(ListTournaments);
}

int Tlobby_form1::Max_Slot() {
    // One slot for every window the settings let the player have open at once.
    return std::max(1, Context().Max_Tables + Context().Max_Tournaments);
}

TfrmTable* Tlobby_form1::Create_TableWindow(int slot) {
    auto* table = new TfrmTable;
    slot = Place(ListTables, table, slot);
    table->Hist_TableName = Joining_TableName;
    // The stakes of the row the player joined, for the window's caption (a tournament table
    // takes its tournament's).
    table->Game().Selected_Stakes = Selected_Stakes;

    TfHistory* history = nullptr;
    for (const auto& h : ListHistories)
        // The last one wins; a window loaded from files belongs to no live table.
        if (h && !h->Archive && h->Table_Name == Joining_TableName) history = h;
    if (!history) {
        history = new TfHistory;
        ListHistories.append(history);
        history->Table_Name = Joining_TableName;
        if (spSkinPopupHistory) {
            auto* item = spSkinPopupHistory->addAction(
                GetLangText(QStringLiteral("sHandHistoryTable")) + u' ' + Joining_TableName);
            item->setObjectName(QStringLiteral("mnuHistory") + Joining_TableName);
            item->setData(int(ListHistories.size() - 1));
            item->setVisible(false);
        }
    }
    table->History_Form = history;

    table->Game().Table_Index = QString::number(slot);
    table->Closing = false;
    history->Table_Index = QString::number(slot);
    return table;
}

TfrmTournament* Tlobby_form1::Create_TournamentWindow(int slot) {
    auto* tournament = new TfrmTournament;
    slot = Place(ListTournaments, tournament, slot);
    tournament->Tourn_Index = QString::number(slot);
    return tournament;
}

void Tlobby_form1::Queue_Closed_Table(TfrmTable* table) {
    // A join still waiting for this slot's answer is not this window's.
    if (table) {
        bool ok = false;
        const int slot = table->Game().Table_Index.toInt(&ok);
        if (ok) Session->Dispatch.Routing.Join_Answered(slot);
    }
    QueueClosedTables.append(table);
    if (Release_Queued) return;
    Release_Queued = true;
    QTimer::singleShot(0, this, &Tlobby_form1::Release_Closed_Windows);
}

void Tlobby_form1::Queue_Closed_Tournament(TfrmTournament* tournament) {
    QueueClosedTournaments.append(tournament);
    if (Release_Queued) return;
    Release_Queued = true;
    QTimer::singleShot(0, this, &Tlobby_form1::Release_Closed_Windows);
}

void Tlobby_form1::Release_Closed_Windows() {
    Release_Queued = false;
    Release(QueueClosedTables, ListTables);
    Release(QueueClosedTournaments, ListTournaments);
}

void Tlobby_form1::WM_Show_Lobby(quintptr wParam) {
    if (wParam == 0) Restore_Lobby(false);
    if (wParam == 1) Restore_Lobby(true);
}

void Tlobby_form1::WM_Hide_Lobby() {
    if (!isMinimized()) setWindowState(windowState() | Qt::WindowMinimized);
}

void Tlobby_form1::WM_Close_Tourn_Lobby(quintptr slot) {
    if (slot > quintptr(std::numeric_limits<int>::max())) return;
    if (TfrmTournament* t = Get_TournamentByIndex(int(slot))) t->Closed_From_Lobby = true;
}

void Tlobby_form1::sbMnuHandHistClick(QAction* item) {
    if (!item) return;
    const int tag = item->data().toInt();
    if (tag == -1) {
        // A saved history opens in a new window through the start-up history window.
        QString error;
        if (!fHistory) {
            Log_Note(QStringLiteral("Hand history: no history window to load with"));
            return;
        }
        if (fHistory->acLoadExecute(&error)) return;
        Log_Note(QStringLiteral("Hand history not loaded: ") + error);
        Show_Table_Message(TfrmMsgTable::Kind::Ok, QStringLiteral("Error"),
                           GetLangText(QStringLiteral("sCorruptedInfo")), this);
        return;
    }
    if (tag < 0 || tag >= ListHistories.size() || !ListHistories[tag]) return;
    TfHistory* history = ListHistories[tag];
    history->show();
    history->raise();
    history->activateWindow();
}

// ---- what the tournament windows need of the lobby --------------------------------------------

TTable_Tourn_Link* Tlobby_form1::Tourn_Link_At(int slot) const {
    return Get_TournamentByIndex(slot);
}

TTable_Tourn_Link* Tlobby_form1::Tourn_Link_Of(const QString& id) const {
    return Get_TournamentByIndex(Get_TournamentIndex(id));
}

TfrmTable* Tlobby_form1::Table_At(int slot) {
    return In_Slot(ListTables, slot);
}

TfrmTable* Tlobby_form1::Create_Table(const QString& serverName) {
    Joining_TableName = serverName;
    TfrmTable* table = Create_TableWindow();
    if (table) table->Game().Table_Name = serverName;
    return table;
}

int Tlobby_form1::Tournament_Slot_Of(const TfrmTournament* window) {
    for (int i = 0; i < ListTournaments.size(); ++i)
        if (ListTournaments[i] == window) return i;
    return -1;
}

void Tlobby_form1::Tournament_Released(TfrmTournament* window) {
    Queue_Closed_Tournament(window);
}

void Tlobby_form1::Set_Rejoin_On_Leave() {
    Rejoin_On_Leave = true;
}

void Tlobby_form1::Show_Login() {
    // Shown without waiting: the window that asks is already closed.
    if (login && !login->isVisible()) login->show();
}

bool Tlobby_form1::Has_Tournament_Records() {
    return JvTourData && JvTourData->rowCount() > 0;
}

QString Tlobby_form1::Screen_Name() {
    return Context().ScreenName;
}

qint64 Tlobby_form1::Time_Bias() {
    return Context().TimeZone_Bias;
}
