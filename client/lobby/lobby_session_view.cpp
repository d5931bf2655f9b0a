// What the lobby session asks of the lobby window: the effects it routes to.
#include <QTimer>

#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/login_form.h"
#include "client/lobby/message_bye_form.h"
#include "client/lobby/reconnect_dialog.h"
#include "client/services/message_form.h"
#include "client/table/table_form.h"

void Tlobby_form1::Game_Slice_Done() {
    for (const auto& table : ListTables)
        if (table) table->Apply_Updates();
}

void Tlobby_form1::List_Request_Sent() {
    // The web panels start once the first list request is out.
    if (!Web_Panels_Started) QTimer::singleShot(0, this, [this] { Start_Web_Panels(); });
}

void Tlobby_form1::Show_Reconnect_Dialog() {
    if (!TfrmReconnectDialog::Instance()) new TfrmReconnectDialog(this);
}

void Tlobby_form1::Check_Reconnect_Dialog() {
    if (TfrmReconnectDialog* dialog = TfrmReconnectDialog::Instance()) dialog->TimerCheckTimer();
}

void Tlobby_form1::Close_Goodbye() {
    if (Message_Bye_form && Message_Bye_form->isVisible()) Message_Bye_form->close();
}

void Tlobby_form1::Close_Tables_For_Reconnect() {
    Close_TablesForReconnect();
    Free_Notes_Forms();
}

bool Tlobby_form1::Tables_Open() {
    for (const auto& t : ListTables)
        if (t && !QueueClosedTables.contains(t)) return true;
    return false;
}

bool Tlobby_form1::Tables_Kept() {
    return ReconnectTables.has_value();
}

void Tlobby_form1::Close_Login() {
    if (login && login->isVisible()) login->close();
}

void Tlobby_form1::Login_Sent() {
    if (login) login->Refusal_Count = 0;
}

void Tlobby_form1::Warning_Text(const QString& key) {
    // The message box returns at once: the connection's reports go on meanwhile.
    Display_message_Tournament(QStringLiteral("Warning"), GetLangText(key), this);
}
