// Joining a table or a tournament from the lobby, the player's rooms and tournaments, and the
// tables closed by a lost connection and joined again after the next login.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <cmath>

#include "client/dialogs/loading_form.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/window_registry.h"
#include "client/services/config.h"
#include "client/services/message_form.h"
#include "client/session/game_dispatch.h"
#include "client/session/gr_words.h"
#include "client/table/table_form.h"
#include "client/tournament/tournament_form.h"
#include "common/format_text.h"
#include "platform/window_place.h"

namespace {

// These prefixes are part of the stored row texts: removal rebuilds the full text to find its row,
// and Get_OpenGMTournaments takes the id from behind the '#'. A new wording must keep that sign
// ahead of the id.
const QString kRoomPrefix = QStringLiteral("Room #");
const QString kTournamentPrefix = QStringLiteral("Tournament #");

// Row of the first item whose text is exactly text, -1 when none.
int Row_Of(const QStandardItemModel* model, const QString& text) {
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->item(r)->text() == text) return r;
    return -1;
}

QStringList Texts_Of(const QStandardItemModel* model) {
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r) out.append(model->item(r)->text());
    return out;
}

}  // namespace

// Creates the two one-column models and the history menu, all owned by the lobby. Must run before
// Create_Info_Tabs, which attaches views to both models.
void Tlobby_form1::Create_MyLists() {
    MyRooms_Data = new QStandardItemModel(0, 1, this);
    MyRooms_Data->setHorizontalHeaderLabels({QStringLiteral("RoomNo")});
    MyTournaments_Data = new QStandardItemModel(0, 1, this);
    MyTournaments_Data->setHorizontalHeaderLabels({QStringLiteral("tournamentName")});
    // Their views are the information panel's "My Rooms" and "My Tournaments" tabs.

    spSkinPopupHistory = new QMenu(this);
    spSkinPopupHistory->setObjectName(QStringLiteral("spSkinPopupHistory"));
    sbMnuHandHist = spSkinPopupHistory->addAction(QStringLiteral("Open old Hand history (.hnd)"));
    sbMnuHandHist->setObjectName(QStringLiteral("sbMnuHandHist"));
    sbMnuHandHist->setData(-1);
    connect(spSkinPopupHistory, &QMenu::triggered, this, &Tlobby_form1::sbMnuHandHistClick);
}

// Joins the selected row of the list shown: 1 and 2 hold tournaments, 0 holds tables, and any
// other number does nothing. What is already open is brought forward before the limits are tested,
// so a player at the limit can still return to a window.
void Tlobby_form1::Join_buttonClick(int shownList, const std::optional<TJoin_Row>& row) {
    const auto refuse = [this](const QString& text) {
        Display_message_Tournament(QStringLiteral("Warning"), text, this);
    };
    if (!Session->ClientGame || !Session->ClientGame->GetConnected()) {
        refuse(GetLangText(QStringLiteral("SMessageYourConnectionHasBeen")));
        return;
    }

    if (shownList == 1 || shownList == 2) {
        if (!row) {
            refuse(GetLangText(QStringLiteral("SMessagePleaseSelectATourname")));
            return;
        }
        // Only joining a table names a game; a tournament leaves no earlier choice behind.
        SelectedGame.clear();
        if (TfrmTournament* t = Get_TournamentByIndex(Get_TournamentIndex(row->Id))) {
            // A "GS" tournament is shown through its table, other types through their own window.
            // Whatever is found, the return below prevents a second TOURNJOIN for a tournament
            // that is already open.
            if (t->Tourn_Type() != u"GS") {
                t->Set_Name(row->NameOfTournament);
                t->show();
                t->raise();
            } else if (TfrmTable* table = Get_TableByIndex(t->Table_Index())) {
                table->show();
                table->raise();
            }
            return;
        }
        if (Get_TournamentsCount() >= Context().Max_Tournaments) {
            refuse(GetLangText(QStringLiteral("SMessageYouHaveAlready3Tourn")));
            return;
        }
        // The table limit holds back only the "GS" type here; other types are bound by the
        // tournament limit alone.
        if (Get_TablesCount() >= Context().Max_Tables && row->TypeTournament == u"GS") {
            refuse(Format_Text(GetLangText(QStringLiteral("SMessageYouHaveAlready3Table")),
                               {Get_TablesCount()}));
            return;
        }
        // With slot 1 free and id 845 this sends "TOURNJOIN 1 845". Unlike a table, the tournament
        // isn't added to the player's list here.
        Sending_socket(QStringLiteral("TOURNJOIN ") + QString::number(First_Free_TournamentSlot()) +
                       u' ' + row->Id);
        Show_Loading();
        return;
    }

    if (shownList != 0) return;
    if (!row) {
        refuse(GetLangText(QStringLiteral("SMessageT003PleaseSelectATableFir")));
        return;
    }
    const QString& name = row->NameOfTable;
    // A negative index means that the table isn't open.
    if (const int open = Get_TableIndex(name); open >= 0) {
        ListTables[open]->raise();
        ListTables[open]->activateWindow();
        return;
    }
    if (Get_TablesCount() >= Context().Max_Tables) {
        refuse(GetLangText(QStringLiteral("SMessageYouHaveAlready3Table")));
        return;
    }
    Joining_TableName = name;
    const int slot = First_Free_TableSlot();
    // The slot and name are noted before the request goes out, the order Rejoin_Tables keeps too.
    // For slot 0 and a table Oslo the request reads "JOIN 0 poker Oslo".
    Session->Dispatch.Routing.Note_Join(slot, name);
    Sending_socket(QStringLiteral("JOIN ") + QString::number(slot) + QStringLiteral(" poker ") +
                   name);
    // Listed as soon as the request is sent, without waiting for the server's answer.
    Add_MyRoom(name);
    SelectedGame = row->NameOfGame;
    Selected_Stakes = row->Stakes;
    Show_Loading();
}

void Tlobby_form1::Show_Loading() {
    if (!Form_Loading) return;
    QWidget* active = QApplication::activeWindow();
    // Centred over the window in use. The lobby stands in when no window is active or when the
    // loading window itself is, which would otherwise be centred on its own old place.
    if (!active || active == Form_Loading) active = this;
    // Halves round to the even number.
    const int left =
        active->x() + int(std::nearbyint((active->width() - Form_Loading->width()) / 2.0));
    // Heights of 605 and 200 give 202.5 and an offset of 202; 607 and 200 give 203.5 and an offset
    // of 204.
    const int top =
        active->y() + int(std::nearbyint((active->height() - Form_Loading->height()) / 2.0));
    platform::Place_Window(Form_Loading, QPoint(left, top), active);
    // Not modal: a modal loading window froze the lobby and every seated table meanwhile.
    Form_Loading->setWindowModality(Qt::NonModal);
    Form_Loading->show();
    Form_Loading->raise();
}

// Appends without looking for an equal row, and Remove_MyRoom takes away one row at a time, so
// each addition needs its own removal.
void Tlobby_form1::Add_MyRoom(const QString& tableName) {
    MyRooms_Data->appendRow(new QStandardItem(kRoomPrefix + tableName));
}

void Tlobby_form1::Remove_MyRoom(const QString& tableName) {
    const int row = Row_Of(MyRooms_Data, kRoomPrefix + tableName);
    if (row >= 0) MyRooms_Data->removeRow(row);
}

// A blank id is replaced by word 4 of the reply. A tournament already listed isn't added again, so
// repeated replies leave one row.
void Tlobby_form1::Add_MyTournament(const QStringList& words, const QString& id) {
    const QString text = kTournamentPrefix + (id.trimmed().isEmpty() ? Word_At(words, 4) : id);
    if (Row_Of(MyTournaments_Data, text) < 0)
        MyTournaments_Data->appendRow(new QStandardItem(text));
}

// The whole text must match, so the id has to be spelled as it was when added; an unknown one is
// ignored.
void Tlobby_form1::Remove_MyTournament(const QString& id) {
    const int row = Row_Of(MyTournaments_Data, kTournamentPrefix + id);
    if (row >= 0) MyTournaments_Data->removeRow(row);
}

void Tlobby_form1::Clear_MyTournaments() {
    MyTournaments_Data->removeRows(0, MyTournaments_Data->rowCount());
}

QStringList Tlobby_form1::My_Rooms() const {
    return Texts_Of(MyRooms_Data);
}
QStringList Tlobby_form1::My_Tournaments() const {
    return Texts_Of(MyTournaments_Data);
}

// Goes by the player's list but keeps only tournaments that also have a window open and are of
// type "GM". "Tournament #845" yields "845".
QStringList Tlobby_form1::Get_OpenGMTournaments() {
    QStringList ids;
    for (const QString& text : My_Tournaments()) {
        const QString id = text.mid(text.indexOf(u'#') + 1).trimmed();
        const TfrmTournament* t = Get_TournamentByIndex(Get_TournamentIndex(id));
        if (t && t->Tourn_Type() == u"GM") ids.append(id);
    }
    return ids;
}

void Tlobby_form1::Close_TablesForReconnect() {
    // A second loss before the next login keeps the tables of the first.
    if (ReconnectTables) return;
    // The list is created even when no table is open; its mere existence marks a loss as pending
    // until Rejoin_Tables resets it.
    ReconnectTables.emplace();
    for (int slot = 0; slot < ListTables.size(); ++slot) {
        // A QPointer reads as null once its window is destroyed, so the slot of a table that is
        // gone is skipped.
        const QPointer<TfrmTable> table = ListTables[slot];
        if (!table || QueueClosedTables.contains(table)) continue;  // already closed
        // Set before close(), so that the flag is already in place while the window handles its
        // closing.
        table->Reconnect_Close = true;
        // Table Oslo in slot 2 is written down as "2=Oslo". The name is read before close(), while
        // the window certainly still exists.
        const QString entry = QString::number(slot) + u'=' + table->Game().Table_Name;
        if (!ReconnectTables->contains(entry)) ReconnectTables->append(entry);
        table->close();
    }
}

void Tlobby_form1::Rejoin_Tables() {
    if (!ReconnectTables) return;
    for (int p = 0; p < ReconnectTables->size(); ++p) {
        const QString& entry = ReconnectTables->at(p);
        // The name is everything after the first '=', so a table name may contain that sign
        // itself.
        const QString name = entry.mid(entry.indexOf(u'=') + 1);
        Session->Dispatch.Routing.Note_Join(p, name);
        Sending_socket(QStringLiteral("JOIN ") + QString::number(p) + QStringLiteral(" poker ") +
                       name);
        Sending_socket(QStringLiteral("ECHO 5595lob"));
    }
    // Dropped only after the loop, since entry refers into the list. From here on, a new loss of
    // connection can gather tables again.
    ReconnectTables.reset();
}
