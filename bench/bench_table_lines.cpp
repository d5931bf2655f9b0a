// The lines of 100 seeded hands through the game drain and dispatch of a logged-in lobby into
// a table window's state and canvas (the canvas is asked to update, not painted), and the same
// lines through the widget-free table state alone. The real program's figure, with its event
// loop, sounds and painting, comes from bench_program_lines.py, which sets beside it the same
// lines through the state alone (--lines-from).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <chrono>
#include <cstdio>

#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/session/gr_words.h"
#include "client/table/history_form.h"
#include "client/table/table_form.h"
#include "client/table/table_game.h"
#include "tests/unit/client_table/quiet_table_host.h"
#include "platform/paths.h"

namespace {

// A six-seat Hold'em hand in the dealer's words, its choices from a small seeded generator.
QStringList Hand_Lines(quint32& seed, int hand) {
    auto next = [&seed](quint32 n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    static const char* const kCards[] = {"Ah", "Kd", "7c", "2s", "Th", "9d", "Qc", "5h", "Js"};
    QStringList l;
    const QString grb = QStringLiteral("GRB 0 poker ");
    const int button = hand % 6;
    l << grb + "timer start 1" << grb + "start" << grb + "stage ante 20"
      << grb + QStringLiteral("dealer %1").arg(button)
      << grb + QStringLiteral("ante %1 50 kind=1").arg((button + 1) % 6)
      << grb + QStringLiteral("ante %1 100 kind=2").arg((button + 2) % 6) << grb + "end ante";
    for (int round = 0; round < 2; ++round)
        for (int s = 0; s < 6; ++s) l << grb + QStringLiteral("deal %1 xx").arg(s);
    bool folded[6] = {};
    for (int street = 0; street < 4; ++street) {
        l << grb + "stage bet 20";
        for (int s = 0; s < 6; ++s) {
            if (folded[s]) continue;
            l << grb + QStringLiteral("turn 20 %1").arg(s);
            switch (next(4)) {
                case 0:
                    if (street > 0) {  // keep two players to the end
                        folded[s] = s > 1;
                        l << grb + QString::fromLatin1(folded[s] ? "fold %1" : "check %1").arg(s);
                        break;
                    }
                    [[fallthrough]];
                case 1:
                    l << grb + QStringLiteral("call %1 100").arg(s);
                    break;
                case 2:
                    l << grb + QStringLiteral("raise %1 100 200 300").arg(s);
                    break;
                default:
                    l << grb + QStringLiteral("check %1").arg(s);
            }
        }
        l << grb + "end bet" << "GR 0 poker state room pot=1500 active_pot=0 timer=20";
        l << grb + "stage deal 20";
        for (int c = 0; c < (street == 0 ? 3 : street < 3 ? 1 : 0); ++c)
            l << QStringLiteral("GBO 0 poker deal community ") + kCards[next(9)];
    }
    l << grb + "stage score 20" << grb + "end game";
    for (int s = 0; s < 6; ++s) l << grb + QStringLiteral("deposit %1 2000").arg(s);
    return l;
}

struct Table {
    Table() {
        static int argc = 1;
        static char name[] = "bench_table_lines";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!qApp) new QApplication(argc, argv);
        // The built program folder: its language file and pictures, as the program reads them.
        platform::SetProgramFolder(QStringLiteral(ZENTAK_CLIENT_DIR));
        lobby = new Tlobby_form1;
        lobby_form1 = lobby;
        lobby->Session->End_Balancer_Phase();
        lobby->Session->After_server_balance();
        lobby_form1->Context().UserName = lobby_form1->Context().ScreenName = Login_UserName = QStringLiteral("watcher");
        table = new TfrmTable;
        table->Game().Table_Index = QStringLiteral("0");
        lobby->ListTables.append(table);
        setup = QStringList{
            "GR 0 poker state rules max_player=6 watching=1 has_blind=1 community_cards=5",
            "GR 0 poker state room ruleset=\"Texas Hold'em\" room=Bench players=6 currency=FUN "
            "dealer=0 pot=0 timer=20"};
        for (int s = 0; s < 6; ++s)
            setup << QStringLiteral("GR 0 poker state player seat=%1 name=p%1 balance=100000000 "
                                    "out= bet= folded= allin= country=- avatar=no_avatar")
                         .arg(s);
        setup << QStringLiteral("GR 0 poker state end");
        Feed(setup);
        quint32 seed = 2026;
        for (int h = 0; h < 100; ++h) lines << Hand_Lines(seed, h);
    }
    void Feed(const QStringList& batch) {
        for (const QString& line : batch) lobby_form1->Session->Game_Queue->append(line);
        // A drain handles one slice and queues the rest for the event loop: drain it all here.
        while (!lobby_form1->Session->Game_Queue->isEmpty() ||
               !lobby_form1->Session->Chat_Queue->isEmpty())
            lobby->Session->Launch_Traiter_socket();
    }
    Tlobby_form1* lobby;
    TfrmTable* table;
    QStringList setup, lines;
};

Table& The_Table() {
    static Table* t = new Table;
    return *t;
}

void BM_HundredHands(benchmark::State& state) {
    Table& t = The_Table();
    for (auto _ : state) t.Feed(t.lines);
    const double lines = double(t.lines.size());
    state.counters["lines_per_s"] =
        benchmark::Counter(lines * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["s_per_hand"] = benchmark::Counter(
        100.0 * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["lines_per_hand"] = lines / 100;
}
BENCHMARK(BM_HundredHands)->Unit(benchmark::kMillisecond);

// bench_program_lines.py's hand, with the dealer's chat rows on, through the drain into the
// shown window; the event loop runs between slices as the program's does (the window's posted
// updates, its history rows and its paints). The figure to set beside the state's when the
// window's own costs change.
void BM_FloodThroughTheWindow(benchmark::State& state) {
    Table& t = The_Table();
    static const QStringList hand = [] {
        QStringList l;
        for (const char* w :
             {"start", "dealer 0", "ante 2 5 kind=1", "ante 4 10 kind=2", "end ante",
              "deal 2 xx", "deal 4 xx", "deal 0 xx", "stage bet 20", "turn 20 0", "call 0 10",
              "turn 20 2", "raise 2 5 20 30", "turn 20 4", "call 4 20", "turn 20 0",
              "call 0 20", "end bet", "distribute 100 2 90 0", "winner 2 90", "end game"})
            l << QStringLiteral("GRB 0 poker ") + QLatin1String(w);
        return l;
    }();
    QStringList lines;
    for (int h = 0; h < state.range(0); ++h) lines << hand;
    TGameOptions& options = lobby_form1->Context().GameOptions;
    const TGameOptions kept = options;
    options[2] = options[7] = QStringLiteral("of");
    // The lobby links every table it opens to a hidden hand history.
    if (!t.table->History_Form) t.table->History_Form = new TfHistory;
    t.table->show();
    for (auto _ : state) {
        for (const QString& line : lines) lobby_form1->Session->Game_Queue->append(line);
        while (!lobby_form1->Session->Game_Queue->isEmpty()) {
            lobby_form1->Session->Launch_Traiter_socket();
            QCoreApplication::processEvents();
        }
    }
    options = kept;
    state.counters["lines_per_s"] = benchmark::Counter(
        double(lines.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
// 200 hands a run; 2,000 hands fill the hand history past its bound in one run.
BENCHMARK(BM_FloodThroughTheWindow)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The widget-free state with hosts that do nothing: words, dispatch tables and seat arithmetic.
using Quiet_Host = TQuiet_Table_Host;

void BM_HundredHandsStateAlone(benchmark::State& state) {
    Table& t = The_Table();  // the same lines
    Quiet_Host host;
    TTable_Game g(host.Effects());
    g.Table_Index = QStringLiteral("0");
    for (const QString& line : t.setup) g.Message_gr(line);
    for (auto _ : state)
        for (const QString& line : t.lines) {
            if (line.startsWith(u"GRB "))
                g.Message_grb(Line_Words(line));
            else if (line.startsWith(u"GBO "))
                g.message_GBO(Line_Words(line));
            else
                g.Message_gr(line);
        }
    state.counters["lines_per_s"] = benchmark::Counter(
        double(t.lines.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HundredHandsStateAlone)->Unit(benchmark::kMillisecond);

// bench_program_lines.py's limit: the lines it sends the real program, one per line of the
// file, through the widget-free state alone; wall-clock time, as the program's side is timed.
int State_Alone_From_File(const QString& path, const QString& user) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 2;
    QStringList lines;
    for (const QByteArray& l : file.readAll().split('\n'))
        if (!l.isEmpty()) lines << QString::fromUtf8(l);
    Login_UserName = user;
    Quiet_Host host;
    TTable_Game g(host.Effects());
    g.Table_Index = QStringLiteral("0");
    const auto start = std::chrono::steady_clock::now();
    for (const QString& line : lines) {
        if (line.startsWith(u"GRB "))
            g.Message_grb(Line_Words(line));
        else if (line.startsWith(u"GBO "))
            g.message_GBO(Line_Words(line));
        else
            g.Message_gr(line);
    }
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%lld lines in %.3f s: %.0f lines/s (state alone, wall clock)\n",
                static_cast<long long>(lines.size()), s, double(lines.size()) / s);
    return 0;
}

}  // namespace

// bench_table_lines --lines-from=FILE [--user=NAME]: State_Alone_From_File; otherwise the
// benchmarks.
int main(int argc, char** argv) {
    QString from, user = QStringLiteral("watcher");
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(u"--lines-from=")) from = a.mid(13);
        if (a.startsWith(u"--user=")) user = a.mid(7);
    }
    if (!from.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return State_Alone_From_File(from, user);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
