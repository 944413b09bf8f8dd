/*
 * Replays a move text on a copy of a level's board, plain or normalised and framed in walls,
 * checks each step and writes back a cleaned text with push counters. ReplayBoard builds the
 * board, strips the man and marks and counts boxes off targets and empty targets.
 * c_CountingReplay::Run decodes each letter and hands it to Step, which walks or pushes. Walk
 * letters gather in walk_ and are flushed before each push, swapped for a shorter path when the
 * search finds one. The replay ends at the first error, at a solved position after a push, or at
 * the skip point; ReplayWithCounters then replaces the caller's moves and sets or adds the
 * counters.
 */
#include "core/solution_replay.h"

#include "core/cell.h"
#include "core/level.h"
#include "core/move_letters.h"
#include "core/normalised_level.h"
#include "core/packed_board.h"
#include "core/path_search.h"

#include <cstdlib>

namespace {

// Marks of play and of the searches; the replay works on plain cells.
constexpr uint8_t CELL_MARKS = CELL_FILL_MARK | CELL_UNTOUCHED_BOX | CELL_MARK4 | CELL_UNVISITED;

// The board a replay plays on, with the man's cell and the count of what is still to place.
struct r_ReplayBoard {
    r_Board board;
    int32_t man = -1;
    bool normalised = false;
    int32_t boxesOffTarget = 0;
    int32_t emptyTargets = 0;

    // Either count reaching zero solves the board, so the smaller of boxes and targets decides.
    bool Solved() const { return boxesOffTarget == 0 || emptyTargets == 0; }
};

void CountUnplaced(r_ReplayBoard& replay) {
    for (uint8_t& cell : replay.board.cells) {
        if (IsWall(cell)) {
            continue;
        }
        // The board keeps only walls, boxes and targets; the man lives in `man`, not in a cell
        // bit.
        cell &= static_cast<uint8_t>(~(CELL_MAN | CELL_MARKS));
        replay.boxesOffTarget += HasBox(cell) && !HasTarget(cell);
        replay.emptyTargets += HasTarget(cell) && !HasBox(cell);
    }
}

std::optional<r_ReplayBoard> ReplayBoard(c_TrovaskLevel& level, uint32_t flags, int32_t startCell) {
    r_ReplayBoard replay;
    if ((flags & REPLAY_NORMALISED_BOARD) != 0) {
        std::optional<r_Board> framed = FramedNormalisedBoard(level);
        if (!framed) {
            return std::nullopt;
        }
        const int32_t innerWidth = framed->width - 2;
        // start indexes the inner board, so it is checked against the inner area. Example: a
        // framed 7 by 6 board has 5 by 4 inner cells, so start must be 0 to 19.
        const int32_t start = startCell >= 0 ? startCell : NormalisedForm(level).canonicalManCell;
        if (start < 0 || start >= innerWidth * (framed->height - 2)) {
            return std::nullopt;
        }
        replay.board = std::move(*framed);
        replay.man = FramedIndex(start, innerWidth);
        replay.normalised = true;
    } else {
        replay.board = {level.cells, level.width, level.height};
        replay.man = startCell >= 0 ? startCell : level.man;
    }
    const size_t size = replay.board.cells.size();
    // Refuses an empty or wrongly sized board and a man outside it or on a wall.
    if (size == 0 ||
        size !=
            static_cast<size_t>(replay.board.width) * static_cast<size_t>(replay.board.height) ||
        replay.man < 0 || static_cast<size_t>(replay.man) >= size ||
        IsWall(replay.board.cells[static_cast<size_t>(replay.man)])) {
        return std::nullopt;
    }
    CountUnplaced(replay);
    return replay;
}

// Plays the letters one by one and collects the cleaned output.
class c_CountingReplay {
public:
    c_CountingReplay(r_ReplayBoard& board, uint32_t flags, size_t skipCount)
        : board_(board), flags_(flags), skipCount_(skipCount), walkFrom_(board.man) {}

    r_ReplayOutcome Run(std::string_view input, std::string& output);
    const r_SolutionCounters& Counters() const { return counters_; }
    bool Stopped() const { return stopped_; }
    size_t StoppedAt() const { return stoppedAt_; }

private:
    E_REPLAY_ERROR Step(const r_MoveLetter& move, size_t index);
    E_REPLAY_ERROR FlushWalk();
    void KeepUnfinishedWalk();
    void Push(int32_t boxCell, int32_t offset, const r_MoveLetter& move, E_LETTER_SET set);
    int32_t UnframedCell(int32_t cell) const;
    bool WalkMayBeShortened() const;

    r_ReplayBoard& board_;
    uint32_t flags_;
    size_t skipCount_;
    std::string* output_ = nullptr;
    std::string walk_; // walk letters collected since the last push
    int32_t walkFrom_; // where that walk began
    int32_t lastPushBox_ = -1;
    int32_t lastPushDirection_ = -1;
    r_SolutionCounters counters_;
    bool stopped_ = false;
    size_t stoppedAt_ = 0;
    c_PathSearch search_;
    std::string shortest_;
};

int32_t c_CountingReplay::UnframedCell(int32_t cell) const {
    return board_.normalised ? UnframedIndex(cell, board_.board.width) : cell;
}

bool c_CountingReplay::WalkMayBeShortened() const {
    if (walk_.size() <= 2) {
        return false;
    }
    // With REPLAY_KEEP_LATER_WALKS, only the walk before the first push may be shortened.
    if (counters_.pushes > 0 && (flags_ & REPLAY_KEEP_LATER_WALKS) != 0) {
        return false;
    }
    // A walk no longer than the distance between its ends on the grid is already shortest.
    const int32_t width = board_.board.width;
    // Manhattan distance. Example: width 10, walk from 12 to 35 gives |2-5| + |1-3| = 5, so a
    // 7-letter walk is searched and a 5-letter walk is kept.
    const int32_t gridDistance = std::abs(walkFrom_ % width - board_.man % width) +
                                 std::abs(walkFrom_ / width - board_.man / width);
    return static_cast<size_t>(gridDistance) < walk_.size();
}

E_REPLAY_ERROR c_CountingReplay::FlushWalk() {
    if (WalkMayBeShortened()) {
        // A negative step count means the search found no path, which ends the replay with an
        // error. The swap happens only when strictly shorter, so an equal walk stays as played.
        const int32_t steps = search_.WalkTo(board_.board.cells, board_.board.width, walkFrom_,
                                             board_.man, shortest_);
        if (steps < 0) {
            return REPLAY_NO_SHORTEST_WALK;
        }
        if (shortest_.size() < walk_.size()) {
            walk_.swap(shortest_);
        }
    }
    *output_ += walk_;
    // moves counts walk letters only; pushes are counted apart.
    counters_.moves += static_cast<uint32_t>(walk_.size());
    return REPLAY_OK;
}

void c_CountingReplay::Push(int32_t boxCell, int32_t offset, const r_MoveLetter& move,
                            E_LETTER_SET set) {
    // The flushed walk is already in the output, so its length is the initial walk before the
    // first push.
    if (counters_.pushes == 0) {
        counters_.firstPushCell = UnframedCell(board_.man);
        counters_.initialWalk = static_cast<int32_t>(output_->size());
    }
    // lastPushBox_ starts at -1, so the first push counts as a box change and a push line. A new
    // box also starts a new line.
    if (boxCell != lastPushBox_) {
        ++counters_.changes;
        ++counters_.inlines;
    } else if (move.direction != lastPushDirection_) {
        ++counters_.inlines;
    }
    // walk_ is still filled after FlushWalk, so a session starts at the first push or whenever
    // walk letters came between pushes; it is cleared only here.
    if (!walk_.empty() || counters_.pushes == 0) {
        ++counters_.sessions;
    }
    ++counters_.pushes;
    walk_.clear();

    std::vector<uint8_t>& cells = board_.board.cells;
    uint8_t& from = cells[static_cast<size_t>(boxCell)];
    uint8_t& to = cells[static_cast<size_t>(boxCell + offset)];
    // Leaving `from` and entering `to` each move one box between the two counts, depending on
    // whether the cell holds a target.
    board_.boxesOffTarget -= !HasTarget(from);
    board_.emptyTargets += HasTarget(from);
    from &= static_cast<uint8_t>(~CELL_BOX);
    to |= CELL_BOX;
    board_.boxesOffTarget += !HasTarget(to);
    board_.emptyTargets -= HasTarget(to);

    *output_ += MoveLetter(set, move.direction, true);
    // The box's new cell is stored so the next push of the same box matches its boxCell. The man
    // stands on the old box cell and the next walk starts there.
    lastPushBox_ = boxCell + offset;
    lastPushDirection_ = move.direction;
    board_.man = boxCell;
    walkFrom_ = boxCell;
}

E_REPLAY_ERROR c_CountingReplay::Step(const r_MoveLetter& move, size_t index) {
    const int32_t offset = DirectionOffset(move.direction, board_.board.width);
    const int32_t next = board_.man + offset;
    const uint8_t cell = board_.board.cells[static_cast<size_t>(next)];
    if (IsWall(cell)) {
        return REPLAY_NOT_A_STEP;
    }
    // The letter's own set, with the marked twins read as their plain sets.
    const E_LETTER_SET set = move.set == LETTERS_SECOND
                                 ? LETTERS_PLAIN
                                 : (move.set == LETTERS_FOURTH ? LETTERS_THIRD : move.set);
    if (!HasBox(cell)) {
        if ((flags_ & REPLAY_EXACT_CASE) != 0 && move.push) {
            return REPLAY_PUSH_LETTER_WALKS;
        }
        walk_ += MoveLetter(set, move.direction, false);
        board_.man = next;
        return REPLAY_OK;
    }
    if ((flags_ & REPLAY_EXACT_CASE) != 0 && !move.push) {
        return REPLAY_WALK_LETTER_PUSHES;
    }
    // The push needs the cell beyond the box to hold neither a wall nor a box.
    if ((board_.board.cells[static_cast<size_t>(next + offset)] & (CELL_WALL | CELL_BOX)) != 0) {
        return REPLAY_PUSH_BLOCKED;
    }
    // The walk goes out before the push so it precedes the push letter and counts toward the skip
    // length.
    if (const E_REPLAY_ERROR error = FlushWalk(); error != REPLAY_OK) {
        return error;
    }
    // Stops once the output reaches skipCount, before this push is played; stoppedAt_ is the index
    // of that unplayed push letter. With no push yet, the first push cell and initial walk are
    // still recorded.
    if ((flags_ & REPLAY_STOP_AT_SKIP) != 0 && output_->size() >= skipCount_) {
        if (counters_.pushes == 0) {
            counters_.firstPushCell = UnframedCell(board_.man);
            counters_.initialWalk = static_cast<int32_t>(output_->size());
        }
        stopped_ = true;
        stoppedAt_ = index;
        return REPLAY_OK;
    }
    Push(next, offset, move, set);
    return REPLAY_OK;
}

r_ReplayOutcome c_CountingReplay::Run(std::string_view input, std::string& output) {
    output_ = &output;
    r_ReplayOutcome outcome;
    for (size_t index = 0; index < input.size(); ++index) {
        const std::optional<r_MoveLetter> move = DecodeMoveLetter(input[index]);
        // A character that decodes to no move letter fails as REPLAY_NOT_A_STEP.
        const E_REPLAY_ERROR error = move ? Step(*move, index) : REPLAY_NOT_A_STEP;
        if (error != REPLAY_OK) {
            // On failure the walk played so far stays in the output and failedAt holds the index
            // of the failing letter.
            KeepUnfinishedWalk();
            outcome.error = error;
            outcome.failedAt = index;
            return outcome;
        }
        if (stopped_) {
            outcome.success = true;
            return outcome;
        }
        // A position counts as solved only after a push; any letters after that point are dropped.
        // Reaching the end of input unsolved leaves success false.
        if (counters_.pushes > 0 && board_.Solved()) {
            outcome.solved = outcome.success = true;
            return outcome;
        }
    }
    KeepUnfinishedWalk();
    return outcome;
}

// A walk that no push follows stays as it was played.
void c_CountingReplay::KeepUnfinishedWalk() {
    *output_ += walk_;
    counters_.moves += static_cast<uint32_t>(walk_.size());
    walk_.clear();
}

// Sums the five counts only; firstPushCell and initialWalk are handled by the caller.
void AddCounters(r_SolutionCounters& sum, const r_SolutionCounters& part) {
    sum.pushes += part.pushes;
    sum.moves += part.moves;
    sum.inlines += part.inlines;
    sum.changes += part.changes;
    sum.sessions += part.sessions;
}

} // namespace

std::optional<r_Board> FramedNormalisedBoard(c_TrovaskLevel& level) {
    const r_NormalisedForm& form = NormalisedForm(level);
    if (form.packedBoard.empty()) {
        return std::nullopt;
    }
    std::optional<r_Board> board = UnpackBoard(form.packedBoard);
    if (!board) {
        return std::nullopt;
    }
    // The man bit is cleared because the replay keeps the man's cell apart; the frame adds a ring
    // of walls.
    for (uint8_t& cell : board->cells) {
        cell &= static_cast<uint8_t>(~CELL_MAN);
    }
    return FramedBoard(*board, CELL_WALL);
}

r_ReplayOutcome ReplayWithCounters(c_TrovaskLevel& level, std::string& moves,
                                   r_SolutionCounters* counters, uint32_t flags, int32_t startCell,
                                   size_t skipCount) {
    std::optional<r_ReplayBoard> board = ReplayBoard(level, flags, startCell);
    if (!board) {
        r_ReplayOutcome outcome;
        outcome.error = REPLAY_NO_BOARD;
        return outcome;
    }
    c_CountingReplay replay(*board, flags, skipCount);
    std::string output;
    output.reserve(moves.size());
    const r_ReplayOutcome outcome = replay.Run(moves, output);
    // With REPLAY_KEEP_REST the unplayed input, starting at the push letter where the replay
    // stopped, follows the cleaned part.
    if (replay.Stopped() && (flags & REPLAY_KEEP_REST) != 0) {
        output.append(moves, replay.StoppedAt());
    }
    // moves is replaced even on failure, holding the cleaned part played before the error.
    moves = std::move(output);
    if (counters == nullptr) {
        return outcome;
    }
    // Without REPLAY_STOP_AT_SKIP the counters are overwritten; with it they are added only on
    // success, and the first push data is taken only when this part made no push.
    if ((flags & REPLAY_STOP_AT_SKIP) == 0) {
        *counters = replay.Counters();
    } else if (outcome.success) {
        AddCounters(*counters, replay.Counters());
        if (replay.Counters().pushes == 0) {
            counters->firstPushCell = replay.Counters().firstPushCell;
            counters->initialWalk = replay.Counters().initialWalk;
        }
    }
    return outcome;
}
