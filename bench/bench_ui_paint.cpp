/*
 * Times the painting of a 40x40 level into a 1920x1920 image with 48-pixel cells: a full repaint
 * with untouched marks off and on, and a repaint clipped to a two-cell rectangle. PaintScene
 * builds the level, the play copy its view points at, the built-in skin and the target image once
 * per benchmark, so the loops time only Paint and the tile sheet lookup.
 */
#include "core/level.h"
#include "ui/board_painter.h"
#include "ui/skin.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int BOARD_SIDE = 40;
constexpr int CELL_SIZE = 48;

// A closed 40 x 40 board with scattered walls, boxes and targets.
std::vector<std::string> BoardRows() {
    std::vector<std::string> rows;
    for (int r = 0; r < BOARD_SIDE; ++r) {
        std::string row;
        for (int c = 0; c < BOARD_SIDE; ++c) {
            const bool border = r == 0 || c == 0 || r == BOARD_SIDE - 1 || c == BOARD_SIDE - 1;
            // Walls are tested before the man, so (r * 7 + c * 3) % 11 decides first; at r = 1, c
            // = 1 it gives 10, which leaves the man's cell free.
            if (border || (r * 7 + c * 3) % 11 == 0) {
                row += '#';
            } else if (r == 1 && c == 1) {
                row += '@';
            } else if ((r * 5 + c) % 13 == 0) {
                row += '$';
            } else if ((r + c * 5) % 13 == 0) {
                row += '.';
            } else {
                row += ' ';
            }
        }
        rows.push_back(row);
    }
    return rows;
}

struct PaintScene {
    std::unique_ptr<c_SqrTrovaskLevel> source = std::make_unique<c_SqrTrovaskLevel>();
    std::unique_ptr<c_SqrTrovaskLevel> play;
    std::unique_ptr<c_Skin> skin = c_Skin::BuiltIn();
    c_BoardPainter painter;
    r_BoardView view;
    r_BoardStyle style;
    // 40 cells of 48 pixels make a 1920-pixel square, which the view's area takes from
    // target.rect().
    QImage target{BOARD_SIDE * CELL_SIZE, BOARD_SIDE* CELL_SIZE, QImage::Format_RGB32};

    PaintScene() {
        source->BuildBoardFromRows(BoardRows());
        play = source->MakePlayCopy(0);
        // The view keeps a raw pointer to the play copy, so it is only valid while the scene owns
        // that copy.
        view.level = play.get();
        view.man = play->man;
        view.area = target.rect();
    }

    // This is called inside each timed loop, so the sheet lookup counts in the measured time.
    const c_TileSheet& Sheet() { return skin->Sheet(CELL_SIZE, false, E_NET::dots); }
};

// Everything, as after a resize or a new level.
void BM_FullRepaintWithNet(benchmark::State& state) {
    PaintScene scene;
    scene.view.untouchedMarks = state.range(0) != 0;
    for (auto _ : state) {
        scene.painter.Paint(scene.target, scene.target.rect(), scene.view, scene.Sheet(),
                            scene.style);
        benchmark::DoNotOptimize(scene.target.constBits());
    }
}
BENCHMARK(BM_FullRepaintWithNet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Only the two cells a push changes.
void BM_RepaintAfterAMove(benchmark::State& state) {
    PaintScene scene;
    // x = 240, y = 240, 96 by 48 pixels: the cells at columns 5 and 6 of row 5.
    const QRect dirty(CELL_SIZE * 5, CELL_SIZE * 5, CELL_SIZE * 2, CELL_SIZE);
    for (auto _ : state) {
        scene.painter.Paint(scene.target, dirty, scene.view, scene.Sheet(), scene.style);
        benchmark::DoNotOptimize(scene.target.constBits());
    }
}
BENCHMARK(BM_RepaintAfterAMove)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
