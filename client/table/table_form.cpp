#include "client/table/table_form.h"

#include <QCloseEvent>

#include "client/dialogs/loading_form.h"
#include "client/lobby/gr_words.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/window_registry.h"
#include "client/table/history_form.h"
#include "platform/window_messages.h"

TfrmTable::TfrmTable(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTable"));
    setAttribute(Qt::WA_QuitOnClose, false);
}

bool TfrmTable::Message_gr(const QString& line) {
    Lines_Received.append(line);
    const QStringList w = Line_Words(line);
    if (Word_At(w, 3) == u"state" && Word_At(w, 4) == u"end") {
        GR_state_end();
        return true;
    }
    return false;
}

void TfrmTable::Message_trb(const QStringList& words) {
    Trb_Received.append(words);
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
