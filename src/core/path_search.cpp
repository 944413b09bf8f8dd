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

// Breadth-first search by layers from `from` on the prepared board. Ends when stop(cell) holds
// for a cell taken from the queue and returns that cell's layer number; 0 when the queue runs
// empty.
template <typename Stop> int32_t c_PathSearch::SpreadLayers(int32_t from, Stop stop) {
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
            if (BudgetSpent()) {
                return 0;
            }
            budgetUsed_ += searchBudget_ >= 0 ? 1 : 0;
            const int32_t cell = queue[static_cast<size_t>(slot)];
            if (stop(cell)) {
                return layer;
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
    }
    return 0;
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
    if (to < 0) {
        SpreadLayers(from, [](int32_t) { return false; });
        return lastLayer_ - 1;
    }
    // The search ends at the first cell next to the target; its layer number is the number of
    // steps to the target.
    const int32_t rowStride = work_.stride;
    const int32_t layer = SpreadLayers(from, [to, rowStride](int32_t cell) {
        const int32_t gap = to - cell;
        return gap == 1 || gap == -1 || gap == rowStride || gap == -rowStride;
    });
    return layer > 0 ? layer : -1;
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
    if (steps > 0) {
        BuildWalk(to, steps, moves);
        return moves.empty() ? -1 : steps;
    }
    if (steps == 0 || (flags & WALK_THROUGH_BOXES) == 0 || (flags & WALK_PREPARED_BOARD) != 0 ||
        !InCells(from, cells.size()) ||
        (cells[static_cast<size_t>(to)] & CELL_WALK_BLOCKING) != 0) {
        return steps;
    }
    std::vector<uint8_t> original(cells.begin(), cells.end());
    original[static_cast<size_t>(from)] &= static_cast<uint8_t>(~CELL_MAN);
    BuildPushMap(original, stride, from, to, true);
    if (pushMap_[static_cast<size_t>(to)] < 0) {
        return -1;
    }
    return RouteThroughBoxes(original, stride, from, to, moves);
}

namespace {

constexpr uint8_t BOX_BITS = CELL_BOX | CELL_UNTOUCHED_BOX | CELL_MARK4;

// Cells the searches of one crossing, and of all crossings of one push-map, may look at.
constexpr int64_t CROSSING_BUDGET = 200000;
constexpr int64_t PUSH_MAP_BUDGET = 20000000;
constexpr uint8_t PUSH_BLOCKING = CELL_WALL | CELL_BOX;
// Pushes are tried right, left, down, up.
constexpr std::array<int32_t, 4> PUSH_ORDER{DIR_RIGHT, DIR_LEFT, DIR_DOWN, DIR_UP};

uint8_t SideBit(int32_t side) {
    return static_cast<uint8_t>(1U << side);
}

char PushLetter(int32_t direction) {
    return MoveLetter(LETTERS_PLAIN, static_cast<E_DIRECTION>(direction), true);
}

// True when the cells hold a box the man may push from `man` to `target`.
bool ValidPushRequest(std::span<const uint8_t> cells, int32_t stride, int32_t man, int32_t box,
                      int32_t target) {
    return stride > 0 && InCells(man, cells.size()) && InCells(box, cells.size()) &&
           InCells(target, cells.size()) && HasBox(cells[static_cast<size_t>(box)]) && man != box;
}

} // namespace

void c_PathSearch::PrepareSearchBoard(std::span<const uint8_t> original, int32_t stride,
                                      int32_t box) {
    PrepareBoard(original, stride);
    // The pushed box stands wherever the state being expanded puts it.
    work_.board[static_cast<size_t>(box)] &= static_cast<uint8_t>(~BOX_BITS);
    const size_t states = original.size() * 4;
    if (stateEntered_.size() != states) {
        stateEntered_.assign(states, 0);
        stateCovered_.assign(states, 0);
        stateParent_.assign(states, -1);
        stateGeneration_ = 0;
    }
    if (++stateGeneration_ == 0) {
        std::fill(stateEntered_.begin(), stateEntered_.end(), 0);
        std::fill(stateCovered_.begin(), stateCovered_.end(), 0);
        stateGeneration_ = 1;
    }
    stateQueue_.clear();
}

// Sides of a box on `box` from which a push is possible: the man's cell there is free for
// walking and the cell beyond the box on the other side is free of walls and boxes.
uint8_t c_PathSearch::PushSides(int32_t box) const {
    const std::array<int32_t, 4> offsets = NeighbourOffsets(work_.stride);
    const auto count = static_cast<int64_t>(work_.board.size());
    uint8_t sides = 0;
    for (int32_t side = 0; side < DIRECTION_COUNT; ++side) {
        const int64_t manCell = static_cast<int64_t>(box) + offsets[static_cast<size_t>(side)];
        const int64_t beyond = static_cast<int64_t>(box) - offsets[static_cast<size_t>(side)];
        if (manCell >= 0 && manCell < count && beyond >= 0 && beyond < count &&
            (work_.board[static_cast<size_t>(manCell)] & CELL_WALK_BLOCKING) == 0 &&
            (work_.board[static_cast<size_t>(beyond)] & PUSH_BLOCKING) == 0) {
            sides |= SideBit(side);
        }
    }
    return sides;
}

// The wanted sides of the box on `box` that the man reaches from `from`; the search stops once
// all of them are found.
uint8_t c_PathSearch::ReachSides(int32_t from, int32_t box, uint8_t wanted) {
    if (wanted == 0) {
        return 0;
    }
    const std::array<int32_t, 4> offsets = NeighbourOffsets(work_.stride);
    uint8_t reached = 0;
    uint8_t missing = wanted;
    SpreadLayers(from, [&](int32_t cell) {
        for (int32_t side = 0; side < DIRECTION_COUNT; ++side) {
            if ((missing & SideBit(side)) != 0 &&
                cell == box + offsets[static_cast<size_t>(side)]) {
                missing &= static_cast<uint8_t>(~SideBit(side));
                reached |= SideBit(side);
            }
        }
        return missing == 0;
    });
    return reached;
}

// Covers the reached sides of the box on `box` and enters the states its pushes lead to, in the
// order right, left, down, up. Returns the state that brings the box to the target, else -1.
int32_t c_PathSearch::ExpandState(int32_t box, uint8_t reached, int32_t parent, int32_t target) {
    const std::array<int32_t, 4> offsets = NeighbourOffsets(work_.stride);
    for (int32_t side = 0; side < DIRECTION_COUNT; ++side) {
        if ((reached & SideBit(side)) != 0) {
            const auto state = static_cast<size_t>(box) * 4 + static_cast<size_t>(side);
            stateCovered_[state] = stateGeneration_;
            stateEntered_[state] = stateGeneration_;
        }
    }
    const uint8_t pushable = reached & PushSides(box);
    for (const int32_t direction : PUSH_ORDER) {
        const int32_t side = direction ^ 1; // the man stands opposite the push direction
        if ((pushable & SideBit(side)) == 0) {
            continue;
        }
        const int32_t next = box + offsets[static_cast<size_t>(direction)];
        const auto state = static_cast<size_t>(next) * 4 + static_cast<size_t>(side);
        if (stateEntered_[state] == stateGeneration_) {
            continue;
        }
        stateEntered_[state] = stateGeneration_;
        stateParent_[state] = parent;
        if (next == target) {
            return static_cast<int32_t>(state);
        }
        stateQueue_.push_back(static_cast<int32_t>(state));
    }
    return -1;
}

// Breadth-first search over box cell and man side on the prepared search board, by push layers.
// Returns the first state that brings the box to the target (-1 when none does; a target of -1
// explores every state).
int32_t c_PathSearch::SearchPushes(int32_t man, int32_t box, int32_t target,
                                   bool startFromPushMap) {
    const std::array<int32_t, 4> offsets = NeighbourOffsets(work_.stride);
    const uint8_t wanted = PushSides(box);
    uint8_t reached = 0;
    if (startFromPushMap) {
        for (int32_t side = 0; side < DIRECTION_COUNT; ++side) {
            const int32_t cell = box + offsets[static_cast<size_t>(side)];
            if ((wanted & SideBit(side)) != 0 && pushMap_[static_cast<size_t>(cell)] >= 0) {
                reached |= SideBit(side);
            }
        }
    } else {
        work_.board[static_cast<size_t>(box)] |= CELL_BOX;
        reached = ReachSides(man, box, wanted);
        work_.board[static_cast<size_t>(box)] &= static_cast<uint8_t>(~CELL_BOX);
    }
    int32_t found = ExpandState(box, reached, -1, target);
    for (size_t head = 0; found < 0 && head < stateQueue_.size() && !BudgetSpent(); ++head) {
        const int32_t state = stateQueue_[head];
        if (stateCovered_[static_cast<size_t>(state)] == stateGeneration_) {
            continue;
        }
        const int32_t boxCell = state / 4;
        const int32_t side = state % 4;
        work_.board[static_cast<size_t>(boxCell)] |= CELL_BOX;
        const uint8_t sides = ReachSides(boxCell + offsets[static_cast<size_t>(side)], boxCell,
                                         static_cast<uint8_t>(PushSides(boxCell) | SideBit(side)));
        work_.board[static_cast<size_t>(boxCell)] &= static_cast<uint8_t>(~CELL_BOX);
        found = ExpandState(boxCell, sides, state, target);
    }
    return found;
}

int32_t c_PathSearch::PushCount(int32_t state) const {
    int32_t pushes = 0;
    for (; state >= 0; state = stateParent_[static_cast<size_t>(state)]) {
        ++pushes;
    }
    return pushes;
}

// Writes the walks and pushes that lead to the found state: the first walk on the original
// board (through boxes when the search started from the push-map), the others with the box
// where the previous push left it.
int32_t c_PathSearch::BuildPushMoves(std::span<const uint8_t> original, int32_t stride, int32_t man,
                                     int32_t box, int32_t found, bool startFromPushMap,
                                     std::string& moves) {
    searchBudget_ = -1; // the found path is written in full
    std::vector<int32_t> chain;
    for (int32_t state = found; state >= 0; state = stateParent_[static_cast<size_t>(state)]) {
        chain.push_back(state);
    }
    const std::array<int32_t, 4> offsets = NeighbourOffsets(stride);
    std::string walk;
    int32_t manCell = man;
    int32_t boxCell = box;
    bool first = true;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const int32_t direction = (*it % 4) ^ 1;
        const int32_t pushFrom = boxCell - offsets[static_cast<size_t>(direction)];
        if (first) {
            const int32_t steps = startFromPushMap
                                      ? RouteThroughBoxes(original, stride, man, pushFrom, walk)
                                      : WalkTo(original, stride, man, pushFrom, walk);
            if (steps < 0) {
                moves.clear();
                return -1;
            }
            PrepareSearchBoard(original, stride, box);
            first = false;
        } else {
            work_.board[static_cast<size_t>(boxCell)] |= CELL_BOX;
            WalkTo({}, stride, manCell, pushFrom, walk, WALK_PREPARED_BOARD);
            work_.board[static_cast<size_t>(boxCell)] &= static_cast<uint8_t>(~CELL_BOX);
        }
        moves += walk;
        moves += PushLetter(direction);
        manCell = boxCell;
        boxCell += offsets[static_cast<size_t>(direction)];
    }
    return static_cast<int32_t>(chain.size());
}

int32_t c_PathSearch::PushBox(std::span<const uint8_t> cells, int32_t stride, int32_t man,
                              int32_t box, int32_t target, std::string& moves, bool detours) {
    moves.clear();
    if (!ValidPushRequest(cells, stride, man, box, target)) {
        return -1;
    }
    if (box == target) {
        return 0;
    }
    if ((cells[static_cast<size_t>(target)] & PUSH_BLOCKING) != 0) {
        return -1;
    }
    std::vector<uint8_t> original(cells.begin(), cells.end());
    original[static_cast<size_t>(man)] &= static_cast<uint8_t>(~CELL_MAN);
    PrepareSearchBoard(original, stride, box);
    int32_t found = SearchPushes(man, box, target, false);
    const bool throughBoxes = found < 0 && detours;
    if (throughBoxes) {
        BuildPushMap(original, stride, man, -1, true);
        PrepareSearchBoard(original, stride, box);
        found = SearchPushes(man, box, target, true);
    }
    if (found < 0) {
        return -1;
    }
    return BuildPushMoves(original, stride, man, box, found, throughBoxes, moves);
}

std::vector<uint8_t> c_PathSearch::BoxReach(std::span<const uint8_t> cells, int32_t stride,
                                            int32_t man, int32_t box, bool detours) {
    std::vector<uint8_t> reach(cells.size(), 0);
    if (!ValidPushRequest(cells, stride, man, box, box)) {
        return reach;
    }
    std::vector<uint8_t> original(cells.begin(), cells.end());
    original[static_cast<size_t>(man)] &= static_cast<uint8_t>(~CELL_MAN);
    if (detours) {
        BuildPushMap(original, stride, man, -1, true);
    }
    PrepareSearchBoard(original, stride, box);
    SearchPushes(man, box, -1, detours);
    for (size_t state = 0; state < stateEntered_.size(); ++state) {
        if (stateEntered_[state] == stateGeneration_) {
            reach[state / 4] = 1;
        }
    }
    reach[static_cast<size_t>(box)] = 1; // where it stands, with no push at all
    return reach;
}

std::optional<std::vector<int32_t>> c_PathSearch::BoxesForCell(std::span<const uint8_t> cells,
                                                               int32_t stride, int32_t man,
                                                               int32_t cell, bool detours,
                                                               int32_t& nearest,
                                                               const t_SearchProgress& progress) {
    nearest = -1;
    if (stride <= 0 || !InCells(man, cells.size()) || !InCells(cell, cells.size())) {
        return std::nullopt;
    }
    std::vector<int32_t> boxes;
    for (auto index = static_cast<int32_t>(cells.size()) - 1; index >= 0; --index) {
        if (HasBox(cells[static_cast<size_t>(index)])) {
            boxes.push_back(index);
        }
    }
    const auto total = static_cast<int32_t>(boxes.size());
    const bool showProgress = progress && total >= SEARCH_PROGRESS_MIN_BOXES;
    std::vector<uint8_t> original(cells.begin(), cells.end());
    original[static_cast<size_t>(man)] &= static_cast<uint8_t>(~CELL_MAN);
    if (detours) {
        // Every box stands where it stands now while the man crosses: one push-map serves all.
        BuildPushMap(original, stride, man, -1, true);
    }
    std::vector<int32_t> pushes(cells.size(), 0);
    int32_t best[2] = {-1, -1}; // boxes off targets, boxes on targets
    int32_t bestPushes[2] = {0, 0};
    for (int32_t done = 0; done < total; ++done) {
        if (showProgress && !progress(done, total)) {
            return std::nullopt;
        }
        const int32_t box = boxes[static_cast<size_t>(done)];
        if (box == cell) {
            continue;
        }
        PrepareSearchBoard(original, stride, box);
        int32_t found = SearchPushes(man, box, cell, false);
        if (found < 0 && detours) {
            PrepareSearchBoard(original, stride, box);
            found = SearchPushes(man, box, cell, true);
        }
        if (found < 0) {
            continue;
        }
        const int32_t count = PushCount(found);
        pushes[static_cast<size_t>(box)] = count;
        const int kind = HasTarget(cells[static_cast<size_t>(box)]) ? 1 : 0;
        if (best[kind] < 0 || count < bestPushes[kind]) {
            best[kind] = box;
            bestPushes[kind] = count;
        }
    }
    if (showProgress) {
        progress(total, total);
    }
    nearest = best[0] >= 0 ? best[0] : best[1];
    if (nearest < 0) {
        return std::nullopt;
    }
    pushes[static_cast<size_t>(cell)] = -1;
    return pushes;
}

std::vector<uint8_t> c_PathSearch::MovableBoxes(std::span<const uint8_t> cells, int32_t stride,
                                                int32_t man, bool detours) {
    std::vector<uint8_t> marked(cells.begin(), cells.end());
    if (stride <= 0 || !InCells(man, cells.size())) {
        return marked;
    }
    std::vector<uint8_t> original(cells.begin(), cells.end());
    original[static_cast<size_t>(man)] &= static_cast<uint8_t>(~CELL_MAN);
    BuildPushMap(original, stride, man, -1, detours);
    const std::array<int32_t, 4> offsets = NeighbourOffsets(stride);
    auto crossingsTo = [&](int64_t cell) {
        return InCells(cell, cells.size()) ? pushMap_[static_cast<size_t>(cell)] : -1;
    };
    auto free = [&](int64_t cell) {
        return InCells(cell, cells.size()) &&
               (original[static_cast<size_t>(cell)] & CELL_WALK_BLOCKING) == 0;
    };
    for (size_t box = 0; box < cells.size(); ++box) {
        if (!HasBox(cells[box])) {
            continue;
        }
        bool direct = false;
        bool throughBoxes = false;
        for (int32_t axis = 0; axis < DIRECTION_COUNT; axis += 2) {
            const int64_t before = static_cast<int64_t>(box) + offsets[static_cast<size_t>(axis)];
            const int64_t after =
                static_cast<int64_t>(box) + offsets[static_cast<size_t>(axis + 1)];
            if (!free(before) || !free(after)) {
                continue;
            }
            for (const int64_t side : {before, after}) {
                direct = direct || crossingsTo(side) == 0;
                throughBoxes = throughBoxes || crossingsTo(side) > 0;
            }
        }
        if (direct) {
            continue;
        }
        marked[box] |= throughBoxes ? MOVABLE_MARK_DETOUR : MOVABLE_MARK_STUCK;
        if (pushMap_[box] > 0) {
            marked[box] |= MOVABLE_MARK_CELL_DETOUR;
        }
    }
    return marked;
}

// Gives every cell the man reaches from `start` without pushing, and that has no entry yet, the
// number of crossings and the crossing that led there; the cells are appended to reached.
void c_PathSearch::SpreadPushMap(std::span<const uint8_t> original, int32_t stride, int32_t start,
                                 int32_t crossings, int32_t via, std::vector<int32_t>& reached) {
    if (pushMap_[static_cast<size_t>(start)] >= 0) {
        return;
    }
    const std::array<int32_t, 4> offsets = NeighbourOffsets(stride);
    pushMap_[static_cast<size_t>(start)] = crossings;
    pushMapVia_[static_cast<size_t>(start)] = via;
    const size_t first = reached.size();
    reached.push_back(start);
    for (size_t next = first; next < reached.size(); ++next) {
        for (const int32_t offset : offsets) {
            const int64_t cell = static_cast<int64_t>(reached[next]) + offset;
            if (!InCells(cell, original.size()) ||
                (original[static_cast<size_t>(cell)] & CELL_WALK_BLOCKING) != 0 ||
                pushMap_[static_cast<size_t>(cell)] >= 0) {
                continue;
            }
            pushMap_[static_cast<size_t>(cell)] = crossings;
            pushMapVia_[static_cast<size_t>(cell)] = via;
            reached.push_back(static_cast<int32_t>(cell));
        }
    }
}

// Pushes the box in front of `from` one cell in `direction` and searches the pushes that bring
// it back; false when either is impossible.
bool c_PathSearch::CrossBox(std::span<const uint8_t> original, int32_t stride, int32_t from,
                            int32_t direction, r_Crossing& crossing) {
    const int32_t offset = DirectionOffset(direction, stride);
    const int64_t box = static_cast<int64_t>(from) + offset;
    const int64_t beyond = box + offset;
    if (!InCells(beyond, original.size()) || !HasBox(original[static_cast<size_t>(box)]) ||
        (original[static_cast<size_t>(beyond)] & PUSH_BLOCKING) != 0) {
        return false;
    }
    std::vector<uint8_t> pushed(original.begin(), original.end());
    pushed[static_cast<size_t>(box)] &= static_cast<uint8_t>(~BOX_BITS);
    pushed[static_cast<size_t>(beyond)] |= CELL_BOX;
    const auto boxCell = static_cast<int32_t>(box);
    // A box that cannot come back would let the search roam the whole board; each crossing, and
    // all of them together, get a limited number of cells to look at.
    searchBudget_ = std::min(CROSSING_BUDGET, pushMapBudget_);
    budgetUsed_ = 0;
    const int32_t pushes = PushBox(pushed, stride, boxCell, static_cast<int32_t>(beyond), boxCell,
                                   crossing.back, false);
    pushMapBudget_ -= budgetUsed_;
    searchBudget_ = -1;
    if (pushes <= 0) {
        return false;
    }
    // The last push put the box back on its cell: the man stands behind it.
    const E_DIRECTION last = DecodeMoveLetter(crossing.back.back())->direction;
    crossing.from = from;
    crossing.direction = direction;
    crossing.manAfter = boxCell - DirectionOffset(last, stride);
    return true;
}

// The push-map from `man`: layer by layer of crossings, every box next to the area reached so
// far is crossed in each direction it can be, and the area the man reaches afterwards is added.
// Without crossBoxes it holds the man's walking area only. Stops once stopAt is reached.
void c_PathSearch::BuildPushMap(std::span<const uint8_t> original, int32_t stride, int32_t man,
                                int32_t stopAt, bool crossBoxes) {
    pushMap_.assign(original.size(), -1);
    pushMapVia_.assign(original.size(), -1);
    crossings_.clear();
    std::vector<int32_t> layer;
    SpreadPushMap(original, stride, man, 0, -1, layer);
    std::vector<uint8_t> tried(original.size(), 0); // directions each box was crossed in
    const std::array<int32_t, 4> offsets = NeighbourOffsets(stride);
    pushMapBudget_ = PUSH_MAP_BUDGET;
    for (int32_t crossings = 1; crossBoxes && !layer.empty() && pushMapBudget_ > 0; ++crossings) {
        if (stopAt >= 0 && pushMap_[static_cast<size_t>(stopAt)] >= 0) {
            return;
        }
        std::vector<int32_t> next;
        for (const int32_t cell : layer) {
            for (int32_t direction = 0; direction < DIRECTION_COUNT; ++direction) {
                const int64_t box =
                    static_cast<int64_t>(cell) + offsets[static_cast<size_t>(direction)];
                if (!InCells(box, original.size()) || !HasBox(original[static_cast<size_t>(box)]) ||
                    (tried[static_cast<size_t>(box)] & SideBit(direction)) != 0) {
                    continue;
                }
                tried[static_cast<size_t>(box)] |= SideBit(direction);
                r_Crossing crossing;
                if (!CrossBox(original, stride, cell, direction, crossing)) {
                    continue;
                }
                const auto via = static_cast<int32_t>(crossings_.size());
                const int32_t manAfter = crossing.manAfter;
                crossings_.push_back(std::move(crossing));
                if (pushMap_[static_cast<size_t>(box)] < 0) {
                    // The man stood on the box's cell while crossing; no walk ends there.
                    pushMap_[static_cast<size_t>(box)] = crossings;
                }
                SpreadPushMap(original, stride, manAfter, crossings, via, next);
            }
        }
        layer = std::move(next);
    }
}

// The walk from `man` to `to` along the push-map: walks between crossings, each crossing a push
// and the pushes that bring the box back. Returns the length of the move string.
int32_t c_PathSearch::RouteThroughBoxes(std::span<const uint8_t> original, int32_t stride,
                                        int32_t man, int32_t to, std::string& moves) {
    moves.clear();
    std::vector<int32_t> route;
    for (int32_t via = pushMapVia_[static_cast<size_t>(to)]; via >= 0;
         via = pushMapVia_[static_cast<size_t>(crossings_[static_cast<size_t>(via)].from)]) {
        route.push_back(via);
    }
    std::string walk;
    int32_t manCell = man;
    for (auto it = route.rbegin(); it != route.rend(); ++it) {
        const r_Crossing& crossing = crossings_[static_cast<size_t>(*it)];
        if (WalkTo(original, stride, manCell, crossing.from, walk) < 0) {
            moves.clear();
            return -1;
        }
        moves += walk;
        moves += PushLetter(crossing.direction);
        moves += crossing.back;
        manCell = crossing.manAfter;
    }
    if (WalkTo(original, stride, manCell, to, walk) < 0) {
        moves.clear();
        return -1;
    }
    moves += walk;
    return static_cast<int32_t>(moves.size());
}

int32_t FindTarget(std::span<const uint8_t> cells, int32_t stride, int32_t man,
                   std::span<const r_CellRectangle> rectangles) {
    if (stride <= 0) {
        return -1;
    }
    auto inRectangles = [&](int32_t column, int32_t row) {
        if (rectangles.empty()) {
            return true;
        }
        for (const r_CellRectangle& r : rectangles) {
            if (column >= r.firstColumn && column <= r.lastColumn && row >= r.firstRow &&
                row <= r.lastRow) {
                return true;
            }
        }
        return false;
    };
    auto blocked = [&](int64_t cell, uint8_t bits) {
        return InCells(cell, cells.size()) && (cells[static_cast<size_t>(cell)] & bits) != 0;
    };
    auto sheltered = [&](int32_t cell, uint8_t bits) {
        return (blocked(cell - 1, bits) || blocked(cell + 1, bits)) &&
               (blocked(static_cast<int64_t>(cell) - stride, bits) ||
                blocked(static_cast<int64_t>(cell) + stride, bits));
    };
    int32_t byWallsOrBoxes = -1;
    int32_t last = -1;
    for (int32_t cell = 0; cell < static_cast<int32_t>(cells.size()); ++cell) {
        const uint8_t value = cells[static_cast<size_t>(cell)];
        if (!HasTarget(value) || IsWall(value) || HasBox(value) || HasMan(value) || cell == man ||
            !inRectangles(cell % stride, cell / stride)) {
            continue;
        }
        if (sheltered(cell, CELL_WALL)) {
            return cell;
        }
        if (byWallsOrBoxes < 0 && sheltered(cell, CELL_WALL | CELL_BOX)) {
            byWallsOrBoxes = cell;
        }
        last = cell;
    }
    return byWallsOrBoxes >= 0 ? byWallsOrBoxes : last;
}
