#include "core/path_search.h"

#include "core/cell.h"
#include "core/move_letters.h"

#include <array>
#include <limits>

namespace {

// Neighbour sides in the order every search tries them: left, right, up, down.
std::array<int32_t, 4> NeighbourOffsets(int32_t stride) {
    return {-1, 1, -stride, stride};
}

bool InCells(int64_t cell, size_t count) {
    return cell >= 0 && static_cast<uint64_t>(cell) < count;
}

} // namespace

void FloodFill(std::span<uint8_t> cells, int32_t stride, int32_t start, bool keepContents) {
    if (!InCells(start, cells.size()) || stride <= 0) {
        return;
    }
    const uint8_t blocking = keepContents ? CELL_FILL_BLOCKING : CELL_WALK_BLOCKING;
    const uint8_t startBlocking = keepContents ? CELL_WALL : CELL_WALK_BLOCKING;
    auto enter = [keepContents](uint8_t& cell) {
        cell = keepContents ? static_cast<uint8_t>(cell | CELL_FILL_MARK) : CELL_FILL_MARK;
    };
    if ((cells[static_cast<size_t>(start)] & startBlocking) != 0) {
        return;
    }
    enter(cells[static_cast<size_t>(start)]);
    // An explicit stack: a recursive fill would overflow the call stack on large boards.
    std::vector<int32_t> pending{start};
    const std::array<int32_t, 4> offsets = NeighbourOffsets(stride);
    while (!pending.empty()) {
        const int32_t cell = pending.back();
        pending.pop_back();
        for (const int32_t offset : offsets) {
            const int64_t next = static_cast<int64_t>(cell) + offset;
            if (!InCells(next, cells.size()) ||
                (cells[static_cast<size_t>(next)] & blocking) != 0) {
                continue;
            }
            enter(cells[static_cast<size_t>(next)]);
            pending.push_back(static_cast<int32_t>(next));
        }
    }
}

void c_PathSearch::PrepareBoard(std::span<const uint8_t> cells, int32_t stride) {
    work_.board.assign(cells.begin(), cells.end());
    work_.stride = stride;
    if (work_.distance.size() != cells.size()) {
        // A board of another size: the old layer numbers mean nothing there.
        work_.distance.assign(cells.size(), 0);
        work_.queue.assign(cells.size(), 0);
        work_.generation = 0;
        lastLayer_ = 0;
    }
}

void c_PathSearch::StartGeneration() {
    // Every layer number of a search is at most the number of cells plus one.
    const int64_t next = static_cast<int64_t>(work_.generation) + lastLayer_;
    const auto reach = static_cast<int64_t>(work_.distance.size()) + 2;
    if (next + reach > std::numeric_limits<int32_t>::max()) {
        std::fill(work_.distance.begin(), work_.distance.end(), 0);
        work_.generation = 0;
    } else {
        work_.generation = static_cast<int32_t>(next);
    }
    lastLayer_ = 0;
}

int32_t c_PathSearch::Layer(int32_t cell) const {
    if (!InCells(cell, work_.distance.size())) {
        return 0;
    }
    const int32_t value = work_.distance[static_cast<size_t>(cell)];
    return value > work_.generation ? value - work_.generation : 0;
}

int32_t c_PathSearch::Distance(int32_t cell) const {
    return Layer(cell) - 1;
}

// Breadth-first search by layers from `from`. With a target, ends when a cell next to it is taken
// from the queue and returns that cell's layer number, which is the number of steps to the
// target; -1 when the queue runs empty. Without a target (-1), returns the last layer minus one.
int32_t c_PathSearch::SpreadLayers(int32_t from, int32_t to) {
    StartGeneration();
    const auto count = static_cast<int32_t>(work_.board.size());
    const std::array<int32_t, 4> offsets = NeighbourOffsets(work_.stride);
    std::vector<int32_t>& queue = work_.queue;
    std::vector<int32_t>& distance = work_.distance;
    const int32_t base = work_.generation;

    distance[static_cast<size_t>(from)] = base + 1;
    lastLayer_ = 1;
    int32_t begin = 0; // the current layer occupies queue[begin, end)
    int32_t end = 1;
    queue[0] = from;
    bool writtenForwards = true;
    for (int32_t layer = 1; begin < end; ++layer) {
        // The next layer grows from the end of the array the current one does not occupy.
        int32_t write = writtenForwards ? count - 1 : 0;
        const int32_t step = writtenForwards ? -1 : 1;
        for (int32_t slot = begin; slot < end; ++slot) {
            const int32_t cell = queue[static_cast<size_t>(slot)];
            if (to >= 0) {
                const int32_t gap = to - cell;
                if (gap == 1 || gap == -1 || gap == work_.stride || gap == -work_.stride) {
                    return layer;
                }
            }
            for (const int32_t offset : offsets) {
                const int32_t next = cell + offset;
                if (next < 0 || next >= count ||
                    (work_.board[static_cast<size_t>(next)] & CELL_WALK_BLOCKING) != 0 ||
                    distance[static_cast<size_t>(next)] > base) {
                    continue;
                }
                distance[static_cast<size_t>(next)] = base + layer + 1;
                lastLayer_ = layer + 1;
                queue[static_cast<size_t>(write)] = next;
                write += step;
            }
        }
        if (writtenForwards) {
            begin = write + 1;
            end = count;
        } else {
            begin = 0;
            end = write;
        }
        writtenForwards = !writtenForwards;
        if (to < 0 && begin >= end) {
            return layer - 1;
        }
    }
    return -1;
}

int32_t c_PathSearch::WalkingDistance(std::span<const uint8_t> cells, int32_t stride, int32_t from,
                                      int32_t to, uint32_t flags) {
    if ((flags & WALK_PREPARED_BOARD) == 0) {
        PrepareBoard(cells, stride);
    }
    const size_t count = work_.board.size();
    if (!InCells(from, count) || work_.stride <= 0 || (to != -1 && !InCells(to, count))) {
        return -1;
    }
    if (from == to) {
        StartGeneration();
        work_.distance[static_cast<size_t>(from)] = work_.generation + 1;
        lastLayer_ = 1;
        return 0;
    }
    if (to >= 0 && (flags & WALK_TARGET_OCCUPIED) == 0 &&
        (work_.board[static_cast<size_t>(to)] & CELL_WALK_BLOCKING) != 0) {
        return -1;
    }
    return SpreadLayers(from, to);
}

// Writes the walk to `to` backwards from the distance map: each predecessor is a neighbour one
// layer nearer the start, the one in the direction of the step before when it fits, else the
// left, right, upper and lower neighbour in this order. Empties moves when no neighbour fits.
void c_PathSearch::BuildWalk(int32_t to, int32_t steps, std::string& moves) const {
    const std::array<int32_t, 4> offsets = NeighbourOffsets(work_.stride);
    // The letter of the step from the neighbour on side k into the cell: the opposite direction.
    constexpr std::array<char, 4> letters{'r', 'l', 'd', 'u'};
    moves.assign(static_cast<size_t>(steps), ' ');
    int32_t cell = to;
    int side = -1;
    for (int32_t layer = steps; layer > 0; --layer) {
        auto fits = [&](int k) { return Layer(cell + offsets[static_cast<size_t>(k)]) == layer; };
        if (side < 0 || !fits(side)) {
            side = -1;
            for (int k = 0; k < DIRECTION_COUNT && side < 0; ++k) {
                side = fits(k) ? k : -1;
            }
        }
        if (side < 0) {
            moves.clear();
            return;
        }
        moves[static_cast<size_t>(layer - 1)] = letters[static_cast<size_t>(side)];
        cell += offsets[static_cast<size_t>(side)];
    }
}

int32_t c_PathSearch::WalkTo(std::span<const uint8_t> cells, int32_t stride, int32_t from,
                             int32_t to, std::string& moves, uint32_t flags) {
    moves.clear();
    if (to < 0) {
        return -1;
    }
    const int32_t steps = WalkingDistance(cells, stride, from, to, flags & WALK_PREPARED_BOARD);
    if (steps <= 0) {
        return steps;
    }
    BuildWalk(to, steps, moves);
    return moves.empty() ? -1 : steps;
}
