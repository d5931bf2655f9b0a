// One layout pass of a table window: resize to a new size and apply the layout, with ten
// seated players, their cards and chips, including the repaint of the table area.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>

#include "client/table/table_canvas.h"
#include "client/table/table_form.h"
#include "client/table/table_layout.h"
#include "tests/unit/context_link.h"

namespace {

TfrmTable* Seated_Table() {
    auto* t = new TfrmTable;
    t->setMaximumSize(4000, 3000);
    t->Game().Max_Players = 10;
    t->Game().Community_Cards = 5;
    for (int i = 0; i < kSeats; ++i) {
        TPlayer& p = t->Game().Player(i);
        p.Set_Seated(i, QStringLiteral("player%1").arg(i), false, QStringLiteral("123456"));
        p.Avatar_Visible = p.Rank_Visible = true;
        p.Deal_Card(i, QStringLiteral("xx"));
        p.Deal_Card(i, QStringLiteral("Ah"));
        p.Player_Bet(i, 2575 + 100 * i);  // several chip kinds per seat
    }
    for (int k = 0; k < 5; ++k)
        t->Game().Player(kBoardSeat).Deal_Card(kBoardSeat, QStringLiteral("Td"));
    t->Game().Player(kBoardSeat).Draw_Chips(kBoardSeat, false, 123456);
    t->Game().Dealer_Visible = true;
    t->show();
    QCoreApplication::processEvents();
    return t;
}

void BM_TableLayoutPass(benchmark::State& state) {
    TfrmTable* t = Seated_Table();
    const QSize sizes[2] = {QSize(1000, 750), QSize(800, 600)};
    int n = 0;
    for (auto _ : state) {
        t->resize(sizes[n++ & 1]);  // the resize event lays the table out
        t->PanelMesa->repaint();
    }
    delete t;
}
BENCHMARK(BM_TableLayoutPass)->Unit(benchmark::kMicrosecond);

void BM_ComputeLayoutOnly(benchmark::State& state) {
    TLayout_Input in;
    in.panel = QSize(1000, 590);
    in.Width_Ratio = 1.25;
    for (auto _ : state) benchmark::DoNotOptimize(Compute_Table_Layout(Table_Design(), in));
}
BENCHMARK(BM_ComputeLayoutOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TContext_Link link;  // the table reads its settings through a lobby link
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
// The parts of a pass: the resize with its layout, the layout alone, the repaint alone.
namespace {
void BM_ResizeOnly(benchmark::State& state) {
    TfrmTable* t = Seated_Table();
    const QSize sizes[2] = {QSize(1000, 750), QSize(800, 600)};
    int n = 0;
    for (auto _ : state) t->resize(sizes[n++ & 1]);
    delete t;
}
BENCHMARK(BM_ResizeOnly)->Unit(benchmark::kMicrosecond);
void BM_MoveOnly(benchmark::State& state) {
    TfrmTable* t = Seated_Table();
    for (auto _ : state) t->MovePosInTable();
    delete t;
}
BENCHMARK(BM_MoveOnly)->Unit(benchmark::kMicrosecond);
void BM_RepaintOnly(benchmark::State& state) {
    TfrmTable* t = Seated_Table();
    for (auto _ : state) t->PanelMesa->repaint();
    delete t;
}
BENCHMARK(BM_RepaintOnly)->Unit(benchmark::kMicrosecond);
}  // namespace
