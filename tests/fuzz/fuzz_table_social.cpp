// Arbitrary chat and profile answers for a table window with seated players, through both
// drains of a lobby (offscreen), and arbitrary bytes as the notes file: no crash, no hang, no
// note line holding a line break.
#include <QProgressBar>
#include <cstddef>
#include <cstdint>

#include "client/table/player_notes.h"
#include "client/table/table_form.h"
#include "offscreen_lobby.h"

namespace {

TfrmTable* table = nullptr;

// Each drain handles a slice; a bounded number of them empties both queues.
void Drain() {
    for (int k = 0; k < 100000 && (!lobby_form1->Session->Game_Queue->isEmpty() ||
                                   !lobby_form1->Session->Chat_Queue->isEmpty());
         ++k)
        lobby_form1->Session->Launch_Traiter_socket();
}

// Runs once. The lobby must exist before its session is used, and the table joins ListTables
// before the lines addressed to table 0 are drained.
void Set_Up() {
    Set_Up_Offscreen_Lobby("fuzz_table_social");
    lobby_form1->Session->After_server_balance();
    table = new TfrmTable;
    table->Game().Table_Index = QStringLiteral("0");
    table->Game().Table_Name = QStringLiteral("Fuzz");
    lobby_form1->ListTables.append(table);
    // Seats 1 and 4 get the keys 7001 and 7004; the second prefix used for the inputs names the
    // first of these.
    for (const char* line :
         {"GR 0 poker state rules max_player=6 watching=2 has_blind=1",
          "GR 0 poker state room ruleset=\"Texas Hold'em\" room=Fuzz players=2 currency=FUN "
          "dealer=1 pot=0 timer=0",
          "GR 0 poker state player seat=1 name=Jonas balance=10000 out= bet= folded= allin= "
          "country=- avatar=no_avatar level=0 key=7001 rank=null",
          "GR 0 poker state player seat=4 name=Nadia balance=8000 out= bet= folded= allin= "
          "country=- avatar=no_avatar level=0 key=7004 rank=null",
          "GR 0 poker state end"})
        lobby_form1->Session->Game_Queue->append(QString::fromLatin1(line));
    Drain();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression runs Set_Up during the first call only; lobby, table and seated players
    // then serve all later inputs.
    static const bool ready = (Set_Up(), true);
    (void)ready;
    Settle_Between_Inputs();
    Bound_Histories();
    lobby_form1->Context().App_Closing = false;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The same bytes are first read as a notes file, apart from the lobby.
    for (const QString& line : Notes_From_Bytes(bytes))
        if (line.contains(u'\n')) __builtin_trap();

    static const char* const kPrefixes[] = {"CHAT 0 ", "USERPROFILEDATA 0 7001 ",
                                            "USERPROFILEDATA 0 "};
    const QString text = QString::fromUtf8(bytes);
    int n = 0;
    for (const QString& line : text.split(u'\n')) {
        if (line.isEmpty()) continue;
        // The counter moves only on lines that are not empty: "a", "", "b" become "CHAT 0 a" and
        // "USERPROFILEDATA 0 7001 b". The third prefix leaves the word after the table number to
        // the input.
        const QString full = QString::fromLatin1(kPrefixes[n++ % 3]) + line;
        lobby_form1->Session->Game_Queue->append(full);
    }
    Drain();
    // Drain gives up after 100000 rounds, so a line still queued here means the slices stopped
    // making progress.
    if (!lobby_form1->Session->Game_Queue->isEmpty() ||
        !lobby_form1->Session->Chat_Queue->isEmpty())
        __builtin_trap();
    // value(0) is null for an empty list, so a table that left the list traps as well.
    if (lobby_form1->ListTables.value(0) != table) __builtin_trap();
    for (const auto* gauge : {table->GaugeStarsProfile, table->GaugeRankProfile})
        if (gauge->value() > gauge->maximum() || gauge->minimum() != 0) __builtin_trap();
    // The loop above compares each gauge with its own maximum; this holds the stars to a fixed 100
    // too.
    if (table->GaugeStarsProfile->value() > 100) __builtin_trap();
    return 0;
}
