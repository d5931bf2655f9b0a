#include "client/table/table_form.h"

#include <QCloseEvent>
#include <QDebug>
#include <QPushButton>

#include "client/dialogs/loading_form.h"
#include "client/lobby/gr_words.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/window_registry.h"
#include "client/table/history_form.h"
#include "platform/window_messages.h"

TfrmTable::TfrmTable(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTable"));
    setAttribute(Qt::WA_QuitOnClose, false);
    Waiting_List_button = new QPushButton(this);
    Waiting_List_button->setObjectName(QStringLiteral("Waiting_List_button"));
    Waiting_List_button->hide();
    Panel_buy = new QWidget(this);
    Panel_buy->setObjectName(QStringLiteral("Panel_buy"));
    Panel_buy->hide();
}

bool TfrmTable::Message_gr(const QString& line) {
    ++Lines_Count;
    Last_Line = line;
    const QStringList w = Line_Words(line);
    if (Word_At(w, 3) == u"state" && Word_At(w, 4) == u"end") {
        GR_state_end();
        return true;
    }
    return false;
}

void TfrmTable::Message_trb(const QStringList& words) {
    ++Trb_Count;
    Last_Trb = words;
}

void TfrmTable::Request_Buyin() {
    ++Buyin_Requests;
}

void TfrmTable::GR_state_end() {
    State_Cards_On = false;
    State_Initial = false;
    if (Shown_Once) return;
    show();
    if (lobby_form1) platform::PostMessage(lobby_form1, WM_HIDE_LOBBY, 0, 0);
    Shown_Once = true;
}

void TfrmTable::Lobby_buttonClick() {
    if (lobby_form1) platform::PostMessage(lobby_form1, WM_SHOW_LOBBY, 1, 0);
}

void TfrmTable::FormShow() {
    if (Form_Loading && Form_Loading->isVisible()) Form_Loading->close();
}

void TfrmTable::FormClose() {
    if (!lobby_form1) return;
    lobby_form1->Free_Notes_Forms();
    lobby_form1->Remove_MyRoom(Table_Name);
    Table_Name.clear();
    Rejoin_On_Leave = false;
    State_Initial = true;
    Shown_Once = false;
    State_Cards_On = true;
    platform::PostMessage(lobby_form1, WM_SHOW_LOBBY, 0, 0);
    My_Seat = 12;
    // A table closed for a lost connection is joined again after it: no leave. Text sent while
    // the game connection is down would wait for the next session.
    if (!Reconnect_Close && lobby_form1->ClientGame && lobby_form1->ClientGame->GetConnected())
        lobby_form1->Sending_socket(QStringLiteral("CLIENT ") + Table_Index +
                                    QStringLiteral(" leave"));
    lobby_form1->Queue_Closed_Table(this);
}

bool TfrmTable::event(QEvent* e) {
    if (platform::WindowMessage::Is(e)) {
        const auto* m = static_cast<platform::WindowMessage*>(e);
        if (m->msg() == WM_ENABLE) return true;
        if (m->msg() == WM_ENABLE_WINDOW) {
            setEnabled(true);
            return true;
        }
    }
    return QWidget::event(e);
}

void TfrmTable::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TfrmTable::closeEvent(QCloseEvent* e) {
    FormClose();
    e->accept();
}

// Interim entry points: the table window's own handling comes with the table window.
void TfrmTable::Message_grb(const QStringList& words) {
    qInfo() << "table" << Table_Index << "GRB not handled yet:" << words.join(u' ');
}
void TfrmTable::message_GBO(const QStringList& words) {
    qInfo() << "table" << Table_Index << "GBO not handled yet:" << words.join(u' ');
}
void TfrmTable::Message_UserProfile(const QStringList& words) {
    qInfo() << "table" << Table_Index << "profile not handled yet:" << words.size() << "words";
}
void TfrmTable::chat_Message(const QString& sender, const QString&) {
    qInfo() << "table" << Table_Index << "chat not shown yet, from" << sender;
}
void TfrmTable::Message_accepted() {
    qInfo() << "table" << Table_Index << "re-join not built yet";
}
void TfrmTable::Display_buy() {}
