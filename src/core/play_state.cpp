/*
 * Applies move letters to an owned level copy, one walk or push at a time, and keeps the history
 * string, a redo stack of undone letters, move and push counters, and counts of unvisited cells
 * and untouched boxes in step with the cells. Step checks a letter and hands it to Push or Walk;
 * Undo reverses the last letter through UndoPush or UndoWalk and moves it to the redo stack, which
 * Redo replays through Step. Push and UndoPush mirror each other's counter changes, using
 * lastPush_ (box cell * 4 + direction) and pushStack_, which holds the lastPush_ each push
 * replaced. Reset must run before any step, since every other call does nothing or fails without a
 * level.
 */
#include "core/play_state.h"

#include "core/cell.h"

namespace {

// Room for the history of a long game, so that steps do not reallocate early.
constexpr size_t HISTORY_RESERVE = size_t{1} << 16;
constexpr size_t PUSH_STACK_RESERVE = size_t{1} << 14;

constexpr std::string_view SEPARATORS = " \t";

bool IsSeparator(char c) {
    return c == ' ' || c == '\t';
}

// A step keeps the letters it came in with: "aswz" counts as "lrud", "fgtv" as "jkim".
E_LETTER_SET RecordingSet(E_LETTER_SET incoming) {
    return incoming == LETTERS_THIRD || incoming == LETTERS_FOURTH ? LETTERS_THIRD : LETTERS_PLAIN;
}

// The set that records a push after which the man stands where he had not stood before.
E_LETTER_SET MarkedTwin(E_LETTER_SET set) {
    return set == LETTERS_THIRD ? LETTERS_FOURTH : LETTERS_SECOND;
}

bool IsMarkedTwin(E_LETTER_SET set) {
    return set == LETTERS_SECOND || set == LETTERS_FOURTH;
}

// The unsigned cast turns a negative cell into a huge value, so cells before the first one fail
// too.
bool InGrid(int32_t cell, const std::vector<uint8_t>& cells) {
    return static_cast<uint32_t>(cell) < cells.size();
}

// A run that has pushed no box yet (boxCell < 0) never stops.
bool StopsRun(const r_StepRun& run, int32_t boxCell, E_DIRECTION direction) {
    if (run.boxCell < 0) {
        return false;
    }
    return (run.stopOnBoxChange && boxCell != run.boxCell) ||
           (run.stopOnDirectionChange && direction != run.direction);
}

// The mark bit is added to the letter of the set, so a marked letter still decodes to the same
// move.
char Recorded(E_LETTER_SET set, E_DIRECTION direction, bool push, bool marked) {
    const auto letter = static_cast<uint8_t>(MoveLetter(set, direction, push));
    return static_cast<char>(marked ? letter | MOVE_MARK_BIT : letter);
}

} // namespace

// Takes ownership of the level copy; the counts below start from its cells, so a level that is
// already part played yields counts of what it shows now.
void c_PlayState::Reset(std::unique_ptr<c_SqrTrovaskLevel> playCopy) {
    level_ = std::move(playCopy);
    history_.clear();
    history_.reserve(HISTORY_RESERVE);
    redo_.clear();
    lastPush_ = -1;
    pushStack_.clear();
    pushStack_.reserve(PUSH_STACK_RESERVE);
    counters_ = {};
    untouched_ = 0;
    unvisited_ = 0;
    if (level_) {
        for (const uint8_t cell : level_->cells) {
            if (IsWall(cell)) {
                continue; // special wall values carry the unvisited bit as part of their value
            }
            if (HasBox(cell) && (cell & CELL_UNTOUCHED_BOX) != 0) {
                ++untouched_;
            }
            if ((cell & CELL_UNVISITED) != 0) {
                ++unvisited_;
            }
        }
    }
    // Both unvisited counts start equal and only drift apart when boxes move over unvisited cells.
    unvisitedByBoxes_ = unvisited_;
}

E_STEP_RESULT c_PlayState::Step(char letter, bool exactCase, r_StepRun* run) {
    const std::optional<r_MoveLetter> move = DecodeMoveLetter(letter);
    if (!move) {
        return STEP_NOT_A_MOVE;
    }
    // A runaway feed of steps (a looping macro) must not grow the history without end.
    if (!level_ || history_.size() >= MAX_HISTORY_MOVES) {
        return STEP_BLOCKED;
    }
    const std::vector<uint8_t>& cells = level_->cells;
    const int32_t offset = DirectionOffset(move->direction, level_->width);
    const int32_t next = level_->man + offset;
    // Walls stop both walks and pushes here; whether a box can move further is checked in Push.
    if (!InGrid(next, cells) || IsWall(cells[next])) {
        return STEP_BLOCKED;
    }
    const E_LETTER_SET set = RecordingSet(move->set);
    if (HasBox(cells[next])) {
        // exactCase demands that the letter's case matches the cell: a walk letter into a box, or
        // a push letter into a free cell, is refused.
        if (exactCase && !move->push) {
            return STEP_BLOCKED;
        }
        return Push(next, offset, move->direction, set, run);
    }
    if (exactCase && move->push) {
        return STEP_BLOCKED;
    }
    Walk(next, move->direction, set);
    return STEP_DONE;
}

E_STEP_RESULT c_PlayState::Push(int32_t boxCell, int32_t offset, E_DIRECTION direction,
                                E_LETTER_SET set, r_StepRun* run) {
    std::vector<uint8_t>& cells = level_->cells;
    const int32_t boxTo = boxCell + offset;
    if (!InGrid(boxTo, cells) || (cells[boxTo] & (CELL_WALL | CELL_BOX)) != 0) {
        return STEP_BLOCKED;
    }
    // Checked before any counter or cell changes, so a stopped run leaves the state untouched.
    if (run != nullptr && StopsRun(*run, boxCell, direction)) {
        return STEP_STOP_BEFORE;
    }

    // Same box when the previous push left its box on this cell. Example: two pushes right of one
    // box add one change and one inline; a following push up of that box adds only an inline.
    const bool sameBox = lastPush_ >= 0 && lastPush_ / 4 == boxCell;
    if (!sameBox) {
        ++counters_.changes;
        ++counters_.inlines;
    } else if (lastPush_ % 4 != direction) {
        ++counters_.inlines;
    }
    // A session starts with each push that follows a walk or opens the history.
    if (HistoryEndsWithWalk()) {
        ++counters_.sessions;
    }
    // UndoPush pops this value back into lastPush_.
    pushStack_.push_back(lastPush_);
    lastPush_ = boxTo * 4 + direction;
    if (run != nullptr) {
        if (run->recordBoxChangeInThirdSet && !sameBox) {
            set = LETTERS_THIRD;
        }
        run->boxCell = boxTo;
        run->direction = direction;
    }

    const uint8_t from = cells[boxCell];
    const bool untouched = (from & CELL_UNTOUCHED_BOX) != 0;
    const bool manEntersUnvisited = (from & CELL_UNVISITED) != 0;
    if (untouched) {
        --untouched_;
    }
    if (manEntersUnvisited) {
        --unvisited_;
        // The man takes the box's old cell, so a marked twin set records that he enters an
        // unvisited cell.
        set = MarkedTwin(set);
        if (untouched) {
            --unvisitedByBoxes_; // a box that has moved already counted its cell when it came
        }
    }
    if ((cells[boxTo] & CELL_UNVISITED) != 0) {
        --unvisitedByBoxes_;
    }
    // The box's new cell keeps its unvisited mark: the man has not stood there.
    cells[boxTo] |= static_cast<uint8_t>(CELL_BOX | (from & CELL_MARK4));
    cells[boxCell] =
        static_cast<uint8_t>(from & ~(CELL_BOX | CELL_UNTOUCHED_BOX | CELL_MARK4 | CELL_UNVISITED));
    // remaining counts targets without a box: one less when the box lands on a target, one more
    // when it leaves one.
    if (HasTarget(cells[boxTo])) {
        --level_->remaining;
    }
    if (HasTarget(from)) {
        ++level_->remaining;
    }
    ++counters_.pushes;
    level_->man = boxCell;
    // The mark on a push letter tells UndoPush that the box was untouched before it.
    history_.push_back(Recorded(set, direction, true, untouched));
    return STEP_DONE;
}

// The walk letter is marked when the entered cell was unvisited, so UndoWalk can restore the mark.
void c_PlayState::Walk(int32_t cell, E_DIRECTION direction, E_LETTER_SET set) {
    uint8_t& entered = level_->cells[cell];
    const bool unvisited = (entered & CELL_UNVISITED) != 0;
    if (unvisited) {
        entered &= static_cast<uint8_t>(~CELL_UNVISITED);
        --unvisited_;
        --unvisitedByBoxes_;
    }
    ++counters_.moves;
    level_->man = cell;
    history_.push_back(Recorded(set, direction, false, unvisited));
}

E_STEP_RESULT c_PlayState::Undo() {
    // Trailing separators are skipped; a history of only separators gives STEP_NOTHING.
    const size_t last = history_.find_last_not_of(SEPARATORS);
    if (!level_ || last == std::string::npos) {
        return STEP_NOTHING;
    }
    const std::optional<r_MoveLetter> move = DecodeMoveLetter(history_[last]);
    if (!move) {
        return STEP_BLOCKED;
    }
    const std::vector<uint8_t>& cells = level_->cells;
    const int32_t man = level_->man;
    const int32_t offset = DirectionOffset(move->direction, level_->width);
    const int32_t before = man - offset;
    if (!InGrid(before, cells) || !InGrid(man, cells) ||
        (cells[before] & CELL_WALK_BLOCKING) != 0 || (cells[man] & CELL_WALK_BLOCKING) != 0) {
        return STEP_BLOCKED;
    }
    // A push undoes only while its box still stands in front of the man.
    if (move->push && (!InGrid(man + offset, cells) || !HasBox(cells[man + offset]))) {
        return STEP_BLOCKED;
    }

    // The step goes onto the redo stack last, so that it is played again first.
    for (size_t i = history_.size(); i > last; --i) {
        redo_.push_back(history_[i - 1]);
    }
    // Example: history "lR " moves ' ' then 'R' to the redo stack and keeps "l", so UndoPush sees
    // the history as it was before the push.
    history_.resize(last);
    // Both helpers still read level_->man as the man's cell after the step, so the man moves back
    // only afterwards.
    if (move->push) {
        UndoPush(*move, offset);
    } else {
        UndoWalk(*move);
    }
    level_->man = before;
    return STEP_DONE;
}

void c_PlayState::UndoPush(const r_MoveLetter& move, int32_t offset) {
    std::vector<uint8_t>& cells = level_->cells;
    const int32_t man = level_->man;
    const int32_t boxCell = man + offset;

    lastPush_ = pushStack_.empty() ? -1 : pushStack_.back();
    if (!pushStack_.empty()) {
        pushStack_.pop_back();
    }
    // Same test as Push's sameBox, with the man's cell being where the box stood before the push.
    if (lastPush_ < 0 || lastPush_ / 4 != man) {
        --counters_.changes;
        --counters_.inlines;
    } else if (lastPush_ % 4 != move.direction) {
        --counters_.inlines;
    }
    // The letter is already gone from the history, so this sees the same ending Push saw.
    if (HistoryEndsWithWalk()) {
        --counters_.sessions;
    }

    const uint8_t box = cells[boxCell];
    uint8_t& manCell = cells[man];
    // The man's cell was unvisited before the push; the letter's mark (untouched box) also
    // restores the box count Push lowered.
    if (IsMarkedTwin(move.set) && (manCell & CELL_UNVISITED) == 0) {
        manCell |= CELL_UNVISITED;
        ++unvisited_;
        if (move.marked) {
            ++unvisitedByBoxes_;
        }
    }
    // The box's cell kept its unvisited mark, so Push lowered unvisitedByBoxes_ for it.
    if ((box & CELL_UNVISITED) != 0) {
        ++unvisitedByBoxes_;
    }
    manCell |= static_cast<uint8_t>(CELL_BOX | (box & CELL_MARK4));
    if (move.marked) {
        manCell |= CELL_UNTOUCHED_BOX;
        ++untouched_;
    }
    cells[boxCell] = static_cast<uint8_t>(box & ~(CELL_BOX | CELL_UNTOUCHED_BOX | CELL_MARK4));
    if (HasTarget(box)) {
        ++level_->remaining;
    }
    if (HasTarget(manCell)) {
        --level_->remaining;
    }
    --counters_.pushes;
}

void c_PlayState::UndoWalk(const r_MoveLetter& move) {
    // A marked walk entered an unvisited cell; both counts go back up.
    if (move.marked) {
        level_->cells[level_->man] |= CELL_UNVISITED;
        ++unvisited_;
        ++unvisitedByBoxes_;
    }
    --counters_.moves;
}

E_STEP_RESULT c_PlayState::Redo(bool exactCase, r_StepRun* run) {
    // The top of the redo stack is its end; separators above the letter are carried into the
    // history first.
    const size_t next = redo_.find_last_not_of(SEPARATORS);
    if (next == std::string::npos) {
        return STEP_NOTHING;
    }
    // A replay fills the redo stack at once: make room for all of it before its first step.
    if (history_.capacity() < history_.size() + redo_.size()) {
        history_.reserve(history_.size() + redo_.size());
    }
    // Separators above the step belong before it in the history.
    const size_t historySize = history_.size();
    for (size_t i = redo_.size(); i > next + 1; --i) {
        history_.push_back(redo_[i - 1]);
    }
    const E_STEP_RESULT result = Step(redo_[next], exactCase, run);
    // On failure the carried separators are removed and the redo stack stays as it was.
    if (result != STEP_DONE) {
        history_.resize(historySize);
        return result;
    }
    // Drops the replayed letter and the separators above it; Step itself leaves the redo stack
    // alone.
    redo_.resize(next);
    return result;
}

r_SegmentResult c_PlayState::UndoSegment() {
    r_SegmentResult result;
    // Undoes at least one step, then stops once the history is empty or ends in a separator, so
    // one segment between separators is undone.
    do {
        result.last = Undo();
        if (result.last != STEP_DONE) {
            return result;
        }
        ++result.steps;
    } while (!history_.empty() && !IsSeparator(history_.back()));
    return result;
}

r_SegmentResult c_PlayState::RedoSegment(bool exactCase, r_StepRun* run) {
    r_SegmentResult result;
    // Mirrors UndoSegment on the redo stack, stopping when its top is a separator.
    do {
        result.last = Redo(exactCase, run);
        if (result.last != STEP_DONE) {
            return result;
        }
        ++result.steps;
    } while (!redo_.empty() && !IsSeparator(redo_.back()));
    return result;
}

bool c_PlayState::AppendSeparator(char separator) {
    if (!IsSeparator(separator)) {
        return false;
    }
    // Only space and tab are stored; they mark the segment ends UndoSegment and RedoSegment stop
    // at.
    history_.push_back(separator);
    return true;
}

bool c_PlayState::Solved(bool atLeastOnePush) const {
    // A level flagged notClosed never counts as solved, even with every target filled.
    return level_ && level_->remaining == 0 && !level_->notClosed &&
           (counters_.pushes > 0 || !atLeastOnePush);
}

uint32_t c_PlayState::ShownMoves(bool pushAddsMove) const {
    // moves counts walking steps only, so a push adds to the shown number only when pushAddsMove
    // is set.
    return pushAddsMove ? counters_.moves + counters_.pushes : counters_.moves;
}

int32_t c_PlayState::Unvisited(bool untouchedBoxDisplay) const {
    return untouchedBoxDisplay ? unvisitedByBoxes_ : unvisited_;
}

bool c_PlayState::HistoryEndsWithWalk() const {
    const size_t last = history_.find_last_not_of(SEPARATORS);
    if (last == std::string::npos) {
        // An empty or separator-only history counts as ending with a walk, so the first push opens
        // a session.
        return true;
    }
    const std::optional<r_MoveLetter> move = DecodeMoveLetter(history_[last]);
    return !move || !move->push;
}
