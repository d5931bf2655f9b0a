// The lobby lists under load: list bursts through the list handler into the data sets, the
// ring grid made ready to paint after a burst, and one repaint of its visible rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTableView>
#include <chrono>

#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"

namespace {

const char* const kGames[] = {"Texas Hold'em", "Omaha", "Omaha Hi-Lo", "7 Card Stud",
                              "5 Card Draw"};
const char* const kCurrencies[] = {"FUN", "CRD", "EUR", "PTS", "BTC"};
const char* const kStakes[] = {"0.05-0.10/NL", "0.10-0.25/PL", "0.50-1/FL", "1-2/NL", "2-4/PL"};

QString Ring(int i, int round) {
    const int capacity = i % 2 ? 6 : 10;
    const int players = (i + round) % (capacity + 1);
    return QStringLiteral("CHANNEL POKER|%1|Table%2|%3|%4|%5|%6|%7|%8|all")
        .arg(QLatin1StringView(kCurrencies[i % 5]))
        .arg(i)
        .arg(QLatin1StringView(kStakes[(i / 5) % 5]), QLatin1StringView(kGames[(i / 25) % 5]))
        .arg(players)
        .arg(capacity - players)
        .arg(100 + (i * 7919 + round * 31) % 500000)
        .arg(i % 4);
}

QString Tourn(int i, int round) {
    static const char* const kinds[] = {"WS", "FS", "SS", "ES", "DS", "GS"};
    return QStringLiteral("CHANNEL T_POKER|CRD|%1|%2 100|%3Tournament %4|%5|%6|%7|1|all|0")
        .arg(5000 + i)
        .arg(100 * (i % 50))
        .arg(QLatin1StringView(kinds[i % 6]))
        .arg(i)
        .arg((i + round) % 100)
        .arg(100 + i % 400)
        .arg(1767225600 + i * 600);
}

QStringList Lines(int count, int round, QString (*make)(int, int), int stride = 1) {
    QStringList l{QStringLiteral("TOTAL")};
    for (int i = 0; i < count; ++i) l << make(i * stride, round);
    l << QStringLiteral("#END");
    return l;
}

// One lobby window, offscreen, past its first list.
struct Lobby {
    Lobby() {
        static int argc = 1;
        static char name[] = "bench_lobby_lists";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!qApp) new QApplication(argc, argv);
        form = new Tlobby_form1;
        form->Session->End_Balancer_Phase();
        form->Create_Lobby_Layout();
        form->resize(1280, 800);
        form->show();
        Feed(Lines(30, 0, Ring));
        QApplication::processEvents();
    }
    void Feed(const QStringList& lines) {
        for (const QString& l : lines) form->Session->Lists.Traiter_socket_Lobby(l);
    }
    Tlobby_form1* form;
};

Lobby& The_Lobby() {
    static Lobby* lobby = new Lobby;
    return *lobby;
}

void With_Log(benchmark::State& state) {
    static TfrmLogs* logs = nullptr;
    if (state.range(0) && !logs) logs = new TfrmLogs;
    frmLogs = state.range(0) ? logs : nullptr;
    if (logs) logs->Lines->Clear();
}

// The limit: each record of the burst split into its fields, each field a string of its own
// (what a row keeps), nothing else.
qsizetype Split_Alone(const QStringList& burst) {
    qsizetype fields = 0;
    for (const QString& line : burst) {
        const QStringList f = line.split(u'|');
        fields += f.size();
        benchmark::DoNotOptimize(f.constData());
    }
    return fields;
}

double Seconds_Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The burst into the data sets, and beside it in each iteration its limit, the same records
// split alone: "vs_split" is the burst's time / the split's (the goal is at most 2).
void BM_RingBurstIntoDataSets(benchmark::State& state) {
    Lobby& lobby = The_Lobby();
    With_Log(state);
    const QStringList burst = Lines(10000, 0, Ring);
    double into = 0, split = 0;
    for (auto _ : state) {
        lobby.form->JvData->Clear();
        auto start = std::chrono::steady_clock::now();
        lobby.Feed(burst);
        const double s = Seconds_Since(start);
        into += s;
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Split_Alone(burst));
        split += Seconds_Since(start);
        state.SetIterationTime(s);
    }
    frmLogs = nullptr;
    state.SetItemsProcessed(state.iterations() * 10000);
    state.counters["ms_split_alone"] = 1000 * split / double(state.iterations());
    state.counters["vs_split"] = split > 0 ? into / split : 0;
}
BENCHMARK(BM_RingBurstIntoDataSets)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_TournBurstIntoDataSets(benchmark::State& state) {
    Lobby& lobby = The_Lobby();
    With_Log(state);
    const QStringList burst = Lines(2000, 0, Tourn);
    for (auto _ : state) {
        state.PauseTiming();
        lobby.form->JvTourData->Clear();
        lobby.form->Tourn_Locks.Clear();
        state.ResumeTiming();
        lobby.Feed(burst);
    }
    frmLogs = nullptr;
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_TournBurstIntoDataSets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_UpdateBurstOf1000ChangedRows(benchmark::State& state) {
    Lobby& lobby = The_Lobby();
    With_Log(state);
    lobby.form->JvData->Clear();
    lobby.Feed(Lines(10000, 0, Ring));
    int round = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const QStringList update = Lines(1000, round++, Ring, 10);
        state.ResumeTiming();
        lobby.Feed(update);
    }
    frmLogs = nullptr;
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_UpdateBurstOf1000ChangedRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The 10,000-record ring burst with the message log present and without it, alternately in the
// same run, so the machine's load weighs on both alike; "log_ratio" is with / without.
void BM_RingBurstLogRatio(benchmark::State& state) {
    Lobby& lobby = The_Lobby();
    static TfrmLogs* logs = new TfrmLogs;
    logs->Lines->Clear();
    const QStringList burst = Lines(10000, 0, Ring);
    double with = 0, without = 0;
    for (auto _ : state) {
        for (TfrmLogs* log : {static_cast<TfrmLogs*>(nullptr), logs}) {
            state.PauseTiming();
            lobby.form->JvData->Clear();
            frmLogs = log;
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            lobby.Feed(burst);
            // The log writes its last lines of the burst before the clock stops.
            if (log) benchmark::DoNotOptimize(log->Lines->Count());
            const double s =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            (log ? with : without) += s;
        }
    }
    frmLogs = nullptr;
    state.counters["log_ratio"] = without > 0 ? with / without : 0;
    state.counters["ms_without_log"] = 1000 * without / double(state.iterations());
    state.counters["ms_with_log"] = 1000 * with / double(state.iterations());
}
BENCHMARK(BM_RingBurstLogRatio)->Unit(benchmark::kMillisecond);

// One line added to a message log that already holds its 100,000 lines.
void BM_LogAppendAtFullRing(benchmark::State& state) {
    The_Lobby();  // the application, before the log's window
    static TfrmLogs* logs = new TfrmLogs;
    for (int k = logs->Lines->Count(); k < kMaxLogLines; ++k)
        logs->Add_Line(Log_Stamp_Now() + QStringLiteral(" -> ") + Ring(k, 0));
    QApplication::processEvents();
    const QString line = QStringLiteral(" -> ") + Ring(7, 3);
    for (auto _ : state) logs->Add_Line(Log_Stamp_Now() + line);
    QApplication::processEvents();
    state.counters["lines"] = logs->Lines->Count();
}
BENCHMARK(BM_LogAppendAtFullRing)->Unit(benchmark::kMicrosecond);

// From the first line of a 10,000-record burst to the filtered ring grid laid out for painting.
void BM_BurstToReadyToPaint(benchmark::State& state) {
    Lobby& lobby = The_Lobby();
    frmLogs = nullptr;
    QTableView* view = lobby.form->findChild<QTableView*>(QStringLiteral("ViewGames"));
    auto* limits = lobby.form->findChild<QListWidget*>(QStringLiteral("sbLimits"));
    limits->item(1)->setCheckState(Qt::Checked);  // game type and limit filters set
    const QStringList burst = Lines(10000, 0, Ring);
    for (auto _ : state) {
        state.PauseTiming();
        lobby.form->JvData->Clear();
        QApplication::processEvents();
        state.ResumeTiming();
        lobby.Feed(burst);
        QApplication::processEvents();  // delayed layout of the view and the posted burst end
        view->viewport()->update();
        benchmark::DoNotOptimize(view->model()->rowCount());
    }
    limits->item(1)->setCheckState(Qt::Unchecked);
    state.counters["shown_rows"] = view->model()->rowCount();
}
BENCHMARK(BM_BurstToReadyToPaint)->Unit(benchmark::kMillisecond);

void BM_RepaintVisibleRows(benchmark::State& state) {
    Lobby& lobby = The_Lobby();
    frmLogs = nullptr;
    lobby.form->JvData->Clear();
    lobby.Feed(Lines(10000, 0, Ring));
    QApplication::processEvents();
    QTableView* view = lobby.form->findChild<QTableView*>(QStringLiteral("ViewGames"));
    QPixmap target(view->viewport()->size());
    for (auto _ : state) {
        view->viewport()->render(&target);
        benchmark::DoNotOptimize(target);
    }
    state.counters["visible_rows"] = view->viewport()->height() / 35;
}
BENCHMARK(BM_RepaintVisibleRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
