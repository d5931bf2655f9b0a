// Arbitrary "GR <slot> tournament ..." lines for an open tournament window, through the game
// drain and the dispatch of a logged-in lobby (offscreen): no crash, no hang, and the window's
// lists stay bounded. A line that makes the window leave gets a new window in its slot.
#include <cstddef>
#include <cstdint>

#include "client/tournament/tournament_form.h"
#include "offscreen_lobby.h"

namespace {

void Drain() {
    for (int k = 0; k < 100000 && !lobby_form1->Session->Game_Queue->isEmpty(); ++k)
        lobby_form1->Session->Launch_Traiter_socket();
    // Released windows are freed once the loop is idle.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

TfrmTournament* Window() {
    if (lobby_form1->TournamentExists(0)) return lobby_form1->ListTournaments[0];
    TfrmTournament* t = lobby_form1->Create_TournamentWindow(0);
    t->Message_gr_Tournament({"GR", "0", "tournament", "ok", "join", "5101"});
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Set_Up_Offscreen_Lobby("fuzz_tournament_lines");
        lobby_form1->Session->After_server_balance();
        return true;
    }();
    (void)ready;
    Settle_Between_Inputs();
    lobby_form1->Context().App_Closing = false;
    lobby_form1->Context().UserName = lobby_form1->Context().ScreenName = Login_UserName = QStringLiteral("fuzzer");
    Window();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& line : text.split(u'\n')) {
        if (line.isEmpty()) continue;
        lobby_form1->Session->Game_Queue->append(QStringLiteral("GR 0 tournament ") + line);
    }
    Drain();
    if (!lobby_form1->Session->Game_Queue->isEmpty()) __builtin_trap();
    if (lobby_form1->Get_TournamentsCount() > 1) __builtin_trap();
    const TTournament_State& s = Window()->State();
    if (s.Prize_Payout_List.size() > 100000 || s.Finish_Rows.size() > s.Player_List.size() + 100000)
        __builtin_trap();
    if (s.Players_Rows.size() > s.Player_List.size() + 1000) __builtin_trap();
    return 0;
}
