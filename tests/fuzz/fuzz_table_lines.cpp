// Arbitrary GR, GRB and GBO lines for a table window with seated players, through the game
// drain and the dispatch of a logged-in lobby (offscreen): no crash, no hang, and the state
// stays bounded.
//
// Inputs run at tens a second, not hundreds: every line goes through the dispatch and the message
// log, and the table repaints once per input (the seats' texts shaped and drawn), all of it under
// the sanitizer's allocator; that is the window's own cost. A refusal box is built once and then
// takes the text of later refusals, as it does for a player.
#include <cstddef>
#include <cstdint>

#include "client/table/table_form.h"
#include "offscreen_lobby.h"

namespace {

TfrmTable* table = nullptr;

// Each drain handles a slice; a bounded number of them empties the queue.
void Drain() {
    for (int k = 0; k < 100000 && !lobby_form1->Session->Game_Queue->isEmpty(); ++k)
        lobby_form1->Session->Launch_Traiter_socket();
}

void Seat_Players() {
    table->Game().Room_Known = false;
    table->Game().State_Initial = table->Game().State_Cards_On = true;
    for (const char* line :
         {"GR 0 poker state rules max_player=6 watching=2 has_blind=1 community_cards=5",
          "GR 0 poker state room ruleset=\"Texas Hold'em\" room=Fuzz players=3 currency=FUN "
          "dealer=1 pot=300 timer=0",
          "GR 0 poker state player seat=1 name=Jonas balance=10000 out= bet=100",
          "GR 0 poker state player seat=2 name=fuzzer balance=5000 out= bet=200",
          "GR 0 poker state player seat=4 name=Nadia balance=8000 out=1 bet=",
          "GR 0 poker state cards seat=2 cards=AhKd", "GR 0 poker state end"})
        lobby_form1->Session->Game_Queue->append(QString::fromLatin1(line));
    Drain();
}

void Set_Up() {
    Set_Up_Offscreen_Lobby("fuzz_table_lines");
    lobby_form1->Session->After_server_balance();
    table = new TfrmTable;
    table->Game().Table_Index = QStringLiteral("0");
    table->Game().Table_Name = QStringLiteral("Fuzz");
    lobby_form1->ListTables.append(table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (Set_Up(), true);
    (void)ready;
    Settle_Between_Inputs();
    Bound_Histories();
    lobby_form1->Context().App_Closing = false;
    lobby_form1->Context().UserName = lobby_form1->Context().ScreenName = Login_UserName = QStringLiteral("fuzzer");
    Seat_Players();
    static const char* const kPrefixes[] = {"GR 0 poker ", "GRB 0 poker ", "GBO 0 poker deal "};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    int n = 0;
    for (const QString& line : text.split(u'\n')) {
        if (line.isEmpty()) continue;
        lobby_form1->Session->Game_Queue->append(QString::fromLatin1(kPrefixes[n++ % 3]) + line);
    }
    Drain();
    if (!lobby_form1->Session->Game_Queue->isEmpty()) __builtin_trap();
    if (lobby_form1->ListTables.value(0) != table) __builtin_trap();
    if (table->Game().Side_Pots.size() > kChairs) __builtin_trap();
    for (const TPlayer& p : table->Game().Players) {
        if (p.Chips.size() > 14 * kChipsPerColumn || p.Card_Count < 0) __builtin_trap();
        if (p.Balance < 0) __builtin_trap();
    }
    if (table->Game().Dealer_Seat < 0 || table->Game().Dealer_Seat >= kChairs) __builtin_trap();
    return 0;
}
