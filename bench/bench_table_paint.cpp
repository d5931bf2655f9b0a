// One full repaint of the table canvas: ten seats with cards, chips, a board and the pot.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

#include "tests/unit/client_table/table_fixture.h"

namespace {

void BM_Full_Repaint(benchmark::State& state) {
    const QSize size(int(state.range(0)), int(state.range(0)) * 3 / 4);
    platform::SetProgramFolder(QStringLiteral(ZENTAK_CLIENT_DIR));
    TRecording_Host host;
    TSeat_Table table(host.Effects());
    table.Points = Sample_Points(size);
    Deal_Full_Table(table);
    TTable_Pictures pictures(Folder_Loader());
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter warm(&canvas);  // pictures are decoded once per size, as in the window
        Paint_Table(warm, table, pictures, state.range(1) != 0);
    }
    for (auto _ : state) {
        QPainter p(&canvas);
        Paint_Table(p, table, pictures, state.range(1) != 0);
        p.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_Full_Repaint)
    ->ArgNames({"width", "four_colour"})
    ->Args({800, 0})
    ->Args({1600, 0})
    ->Args({800, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
