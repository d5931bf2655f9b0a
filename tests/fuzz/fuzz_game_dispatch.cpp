// Arbitrary game-connection bytes through the drain's queue, the dispatch and the chat dispatch
// of a logged-in lobby with open table and tournament windows (offscreen).
//
// Inputs run at tens a second, not hundreds: every line goes through the dispatch, the message
// log and the windows it names, under the sanitizer's allocator, and a table window closed by a
// line (MPEXIT) is built anew for the next input. A refusal box is built once per table and then
// takes the text of later refusals, as it does for a player.
#include <QListWidget>
#include <cstddef>
#include <cstdint>

#include "client/dialogs/company_info_form.h"
#include "client/services/money.h"
#include "client/session/game_dispatch.h"
#include "client/table/table_form.h"
#include "client/tournament/tournament_form.h"
#include "offscreen_lobby.h"

namespace {

void Set_Up() {
    Set_Up_Offscreen_Lobby("fuzz_game_dispatch");
    frmCompanyInfo = new TfrmCompanyInfo;
    new QListWidget(frmCompanyInfo);
    frmCompanyInfo->findChild<QListWidget*>()->setObjectName("spSkinListBoxMembers");
    lobby_form1->Session->After_server_balance();
    for (int slot = 0; slot < 3; ++slot) {
        auto* table = new TfrmTable;
        table->Game().Table_Index = QString::number(slot);
        table->Game().Table_Name = "table" + table->Game().Table_Index;
        lobby_form1->ListTables.append(table);
        auto* tourn = new TfrmTournament;
        tourn->Tourn_Index = table->Game().Table_Index;
        tourn->Bind_Id("T" + table->Game().Table_Index);
        lobby_form1->ListTournaments.append(tourn);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (Set_Up(), true);
    (void)ready;
    Settle_Between_Inputs();
    Bound_Histories();
    // A logged-in player, every window back in its slot.
    lobby_form1->Context().App_Closing = false;
    lobby_form1->Context().UserName = lobby_form1->Context().ScreenName = Login_UserName = QStringLiteral("fuzzer");
    lobby_form1->Session->Dispatch.Just_Accepted = false;
    for (int slot = 0; slot < 3; ++slot)
        if (slot < lobby_form1->ListTables.size() && !lobby_form1->ListTables[slot])
            lobby_form1->ListTables[slot] = new TfrmTable;

    // The bytes as the connection frames them: the queue decodes each line, and the drain
    // hands the lines that can be chat to the chat pass.
    Received_Lines lines;
    lines.text = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!lines.text.endsWith('\n')) lines.text.append('\n');
    for (qsizetype i = 0; i < lines.text.size(); ++i)
        if (lines.text[i] == '\n') lines.ends.push_back(quint32(i + 1));
    lobby_form1->Session->Game_Queue->Append(lines);
    // Each drain handles a slice; a bounded number of them empties the queues.
    for (int k = 0; k < 100000 && (!lobby_form1->Session->Game_Queue->isEmpty() ||
                                   !lobby_form1->Session->Chat_Queue->isEmpty());
         ++k)
        lobby_form1->Session->Launch_Traiter_socket();
    if (!lobby_form1->Session->Game_Queue->isEmpty() ||
        !lobby_form1->Session->Chat_Queue->isEmpty())
        __builtin_trap();
    return 0;
}
