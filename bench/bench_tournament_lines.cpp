// Tournament lines through the game drain and dispatch of a lobby into a shown tournament
// window: the join burst of a 1,000-player, 112-table tournament, and one chips update among
// 1,000 players.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/tournament/tournament_form.h"
#include "platform/paths.h"

namespace {

// Player p sits at table p % 112 + 1, seat p / 112, so player 999 is at table 104, seat 8.
constexpr int kPlayers = 1000, kTables = 112;

// Each line carries the prefix of slot 0, the slot in which Open creates its window, so the whole
// burst is meant for that one tournament.
QStringList Join_Burst() {
    const QString gr = QStringLiteral("GR 0 tournament ");
    QStringList l;
    l << gr + "ok join 9001" << gr + "info tourn_name Grand Harbor Main Event"
      << gr + "info tourn_desc The main event.<br/>Breaks every hour."
      << gr + "info game Texas_Hold'em No_Limit"
      << gr + "info rules type=WM currency=FUN buyin=10000 fee=1000 max_players=2000 "
              "min_players=100 tables_created=112 reg_open=1767225600 config_stakes=50/100_NL"
      << gr + "info stats players_registered=1000 players_playing=1000 tables_created=112 "
              "reg_open=1767225600 start=1767232800 cur_time=1767229200 started=1"
      << gr + "info prize total 3";
    for (int p = 1; p <= 3; ++p)
        l << gr + QStringLiteral("info prize %1 ticket=%1 value=%2 extra=0 Ticket %1").arg(p).arg(p * 5000);
    l << gr + "payout start";
    for (int p = 1; p <= 10; ++p)
        l << gr + QStringLiteral("payout entry start=%1 end=%1 cut=%2").arg(p).arg(1000);
    l << gr + "payout end" << gr + "info pot pot=10000000"
      << gr + "info break next=1200 interval=3600 length=300";
    for (int t = 1; t <= kTables; ++t)
        l << gr + QStringLiteral("info table %1 id=%1 players=9 name=GH%1").arg(t);
    // Chips run from 300000 to 300999, so no two players start with the same stack and the names
    // player0 to player999 are distinct too.
    for (int p = 0; p < kPlayers; ++p)
        l << gr + QStringLiteral("info player id=%1 seat=%2 chips=%3 name=player%4 position=0")
                      .arg(p % kTables + 1)
                      .arg(p / kTables)
                      .arg(300000 + p)
                      .arg(p);
    return l;
}

struct Bench {
    Bench() {
        // QApplication keeps a reference to argc and the argv pointer for its whole life, so these
        // are static and outlive the constructor.
        static int argc = 1;
        static char name[] = "bench_tournament_lines";
        static char* argv[] = {name, nullptr};
        // Qt reads the platform name while the application object is built, so this must come
        // first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!qApp) new QApplication(argc, argv);
        platform::SetProgramFolder(QStringLiteral(ZENTAK_CLIENT_DIR));
        lobby = new Tlobby_form1;
        lobby_form1 = lobby;
        lobby->Session->End_Balancer_Phase();
        lobby->Session->After_server_balance();
        lobby_form1->Context().UserName = lobby_form1->Context().ScreenName = Login_UserName = QStringLiteral("watcher");
        burst = Join_Burst();
    }
    // A fresh, shown window in slot 0.
    TfrmTournament* Open() {
        // The window of an earlier run goes first, and its slot is set to null so that no dangling
        // pointer stays in the list.
        if (lobby->TournamentExists(0)) {
            delete lobby->ListTournaments[0];
            lobby->ListTournaments[0] = nullptr;
        }
        TfrmTournament* t = lobby->Create_TournamentWindow(0);
        t->show();
        // The first layout and paint happen here, before a caller starts to time its lines.
        QApplication::processEvents();
        return t;
    }
    void Feed(const QStringList& lines) {
        for (const QString& line : lines) lobby_form1->Session->Game_Queue->append(line);
        // One call need not empty the queue, so the drain repeats until nothing is left; a call
        // that took no line would loop forever.
        while (!lobby_form1->Session->Game_Queue->isEmpty())
            lobby->Session->Launch_Traiter_socket();
    }
    Tlobby_form1* lobby;
    QStringList burst;
};

// Both benchmarks share this object. It is never deleted, so no widget is destroyed during static
// destruction.
Bench& The_Bench() {
    static Bench* b = new Bench;
    return *b;
}

void BM_JoinBurst(benchmark::State& state) {
    Bench& b = The_Bench();
    for (auto _ : state) {
        // Window creation stays out of the measured time; the feed and the repaint after it count.
        state.PauseTiming();
        TfrmTournament* t = b.Open();
        state.ResumeTiming();
        b.Feed(b.burst);
        // The grids' and labels' repaint, as the event loop does it next.
        QApplication::processEvents();
        if (t->State().Player_List.size() != size_t(kPlayers)) state.SkipWithError("burst lost");
    }
    state.counters["lines"] = double(b.burst.size());
}
BENCHMARK(BM_JoinBurst)->Unit(benchmark::kMillisecond);

void BM_ChipsUpdate(benchmark::State& state) {
    Bench& b = The_Bench();
    TfrmTournament* t = b.Open();
    // The burst is fed once, outside the loop, so each iteration measures a single chips line.
    b.Feed(b.burst);
    QApplication::processEvents();
    // The step 37 has no factor in common with 1000, so the players come as 0, 37, 74 and so on,
    // and all 1000 are met before one repeats. As n is raised first, player0 gets 200001, then
    // player37 gets 200002, and each line brings a new amount.
    int n = 0;
    for (auto _ : state) {
        // Players of the focused table change as often as any other.
        const int p = (n++ * 37) % kPlayers;
        b.Feed({QStringLiteral("GR 0 tournament chips player%1 %2").arg(p).arg(200000 + n)});
    }
    // Chips lines must change players in place, so the count has to be the same as after the
    // burst.
    if (t->State().Player_List.size() != size_t(kPlayers)) state.SkipWithError("players lost");
}
BENCHMARK(BM_ChipsUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
