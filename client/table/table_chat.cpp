// The table's chat grid and chat edit; every row is mirrored in the hand-history window.
#include <QAction>
#include <algorithm>
#include <utility>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "client/services/lang_texts.h"
#include "client/services/lobby_link.h"
#include "client/services/logs_form.h"
#include "client/table/chat_rows.h"
#include "client/table/history_form.h"
#include "client/table/table_canvas.h"
#include "client/table/table_form.h"
#include "client/table/table_lobby.h"
#include "client/services/display_text.h"

void TfrmTable::chat_Message(const QString& sender, const QString& message) {
    Add_Chat_Row(QString(), sender, QString(), message, Chat_Target::Chat);
}

void TfrmTable::Dealer_Chat_Message(const QString& player, const QString& game,
                                    const QString& text) {
    Add_Chat_Row(QStringLiteral("Dealer"), player, game, Row_Texts.Keep(text),
                 Chat_Target::Hand_History);
}

void TfrmTable::AddTextToMemoGame_chat_Message(const QString& player, const QString& game,
                                               const QString& text) {
    Add_Chat_Row(QString(), player, game, Row_Texts.Keep(text), Chat_Target::Hand_History);
}

void TfrmTable::Add_Chat_Row(const QString& dealer, const QString& player, const QString& game,
                             const QString& text, Chat_Target target) {
    // Newest on top: the row goes first, numbered after the row before it.
    TChat_Row row{dealer, player, game, text, ViewChat->Top_Nro() + 1};
    // Names whole (the column grows to the longest, up to half the grid).
    const int nameWidth = Chat_Measures.Name_Width(cxGridChat, row) + 10;
    ViewChat->Add_Top(std::move(row));
    if (nameWidth > cxGridChat->columnWidth(1))
        cxGridChat->setColumnWidth(1, std::min(nameWidth, cxGridChat->width() / 2));
    History_Item_Wanted = true;
    // The grid takes the rows of a line handler with the other controls, once per turn.
    Update_Controls(Update_Chat);
    game_.Last_Chat_Player = player;  // the hand results read the chat's last row
    game_.Last_Chat_Comment = text;

    if (History_Form) {
        if (target == Chat_Target::Chat)
            History_Form->Add_ViewChat_Row(dealer, player, game, text);
        else
            History_Form->Queue_ViewHistory_Row(dealer, player, game, text);
        if (!QStringView(game).trimmed().isEmpty()) History_Form->Add_setHistory(player, game, 1);
    }
}

void TfrmTable::Show_Chat_Rows() {
    // Only the rows a player scrolls back to are kept, so a flood neither fills the memory nor
    // makes the window slow to close; each new row wraps its lines at the widths shown.
    const int added = ViewChat->Show_Waiting(kChat_Rows_Kept);
    // The lobby's menu item of this table's history, found by the table's exact name; once a
    // turn, with the rows.
    if (std::exchange(History_Item_Wanted, false))
        if (TTable_Lobby* lobby = Table_Lobby(); lobby && !Hist_TableName.isEmpty())
            lobby->Show_History_Item(QStringLiteral("mnuHistory") + Hist_TableName);
    Chat_Measures.Fit_Rows(cxGridChat, *ViewChat, added);
}

void TfrmTable::Send_ButtonClick() {
    const QString text = Edit_chat_new->text();
    // Nothing for a blank text or the untouched placeholder; the pause starts only after a send.
    if (text.trimmed().isEmpty() || text == Chat_Placeholder) return;
    TLobbyLink* link = Lobby_Link();
    TTable_Lobby* lobby = Table_Lobby();
    if (!lobby || !link || link->Link_Connection_Lost()) {
        Log_Note(QStringLiteral("table ") + game_.Table_Index +
                 QStringLiteral(": chat not sent, no connection"));
        return;
    }
    // Sending_chat_socket blanks control characters: the text stays one line.
    lobby->Send_Chat_Line(QStringLiteral("CHAT ") + game_.Table_Index + u' ' + text);
    Edit_chat_new->clear();
    Timer_chat->start();
    Send_button->hide();
}

void TfrmTable::Timer_chatTimer() {
    Timer_chat->stop();
    Send_button->show();
}

void TfrmTable::Edit_chat_newEnter() {
    if (Edit_chat_new->text() == Chat_Placeholder) Edit_chat_new->clear();
}
