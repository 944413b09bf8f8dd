#pragma once

#include "core/level.h"
#include "core/move_letters.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum E_STEP_RESULT : uint8_t {
    STEP_DONE = 0,
    STEP_BLOCKED,     // nothing changed
    STEP_STOP_BEFORE, // the step belongs to the next run; nothing changed
    STEP_NOT_A_MOVE,  // the letter is no move letter; feeding steps ends here
    STEP_NOTHING,     // no step to take back or to play again
};

// The five measures of the moves played so far.
struct r_PlayCounters {
    uint32_t pushes = 0;
    uint32_t moves = 0;    // steps that were not pushes
    uint32_t inlines = 0;  // push lines
    uint32_t changes = 0;  // box changes
    uint32_t sessions = 0; // push sessions

    bool operator==(const r_PlayCounters&) const = default;
};

// What an instant or stepwise run of steps (redo, replay, a mouse path) asks of each step, and
// what the run has pushed so far. Start each run with a fresh record.
struct r_StepRun {
    // End the run before a push of another box than the one the run pushed.
    bool stopOnBoxChange = false;
    // End the run before a push in another direction than the run's pushes ("ShowLineChange").
    bool stopOnDirectionChange = false;
    // A replay played to its end records a push of another box than the previous push in the
    // "jkim" letters, so that the box changes show in the history.
    bool recordBoxChangeInThirdSet = false;

    int32_t boxCell = -1;   // where the run's pushed box stands; -1 before the run's first push
    int32_t direction = -1; // direction of the run's latest push
};

// How a segment of undo or redo ended.
struct r_SegmentResult {
    uint32_t steps = 0; // steps taken back or played again
    // STEP_DONE when the segment ended at a separator or used up the history or redo stack.
    E_STEP_RESULT last = STEP_NOTHING;
};

// The play of one level: the prepared board, the history of steps with its redo stack, the
// state of the last push and the counters.
//
// History byte: bits 0..6 a move letter, bit 7 a mark. Upper case is a push. A walk carries
// bit 7 when it entered a cell the man had not stood on; a push carries it when it moved an
// untouched box, and is written in the marked twin set ("aswz" for "lrud", "fgtv" for "jkim")
// when the man entered a cell he had not stood on. Space and tab separate segments.
class c_PlayState {
public:
    c_PlayState() = default;
    c_PlayState(const c_PlayState&) = delete;
    c_PlayState& operator=(const c_PlayState&) = delete;

    // Starts over on a prepared play copy: history and redo empty, no push, counters 0.
    void Reset(std::unique_ptr<c_SqrTrovaskLevel> playCopy);

    // Plays one step. With exactCase, a lower-case letter that would push or an upper-case
    // letter that would only walk is refused as blocked; so is every step once the history
    // holds MAX_HISTORY_MOVES bytes.
    E_STEP_RESULT Step(char letter, bool exactCase, r_StepRun* run = nullptr);

    // Takes the last step back onto the redo stack, together with the separators after it.
    E_STEP_RESULT Undo();
    // Plays the next step of the redo stack, moving the separators before it into the history.
    E_STEP_RESULT Redo(bool exactCase, r_StepRun* run = nullptr);
    // Undo or redo up to the next separator, or until a step cannot be taken.
    r_SegmentResult UndoSegment();
    r_SegmentResult RedoSegment(bool exactCase, r_StepRun* run = nullptr);

    // Marks the end of a segment (separator ' ' or '\t'); false for any other character.
    bool AppendSeparator(char separator);

    // True when the position solves the level: no box off a target or no target left empty,
    // whichever is fewer (levels may have more boxes than targets or the other way round), the
    // level is closed, and at least one push was made unless atLeastOnePush is off.
    bool Solved(bool atLeastOnePush) const;

    const r_PlayCounters& Counters() const { return counters_; }
    // The moves the user sees: with pushAddsMove the pushes count as moves too.
    uint32_t ShownMoves(bool pushAddsMove) const;
    // Boxes that still carry the untouched mark.
    int32_t Untouched() const { return untouched_; }
    // Inside cells the man has not stood on yet. For the untouched-box display, the cells a
    // pushed box has stood on also count as used.
    int32_t Unvisited(bool untouchedBoxDisplay) const;

    // (cell of the box after the last push) * 4 + direction; -1 when there has been no push.
    int32_t LastPush() const { return lastPush_; }
    const std::vector<int32_t>& PushStack() const { return pushStack_; }

    const std::string& History() const { return history_; }
    // The redo stack, its last byte played next; the controller also fills it to replay moves.
    std::string& RedoStack() { return redo_; }
    const std::string& RedoStack() const { return redo_; }

    // Turns or mirrors the board by one step of TRANSFORMATION_STEPS (symmetry.h), with the man,
    // the corner shapes (made again with the given style), the last push, the push stack, the
    // history and the redo stack; the play goes on as before. Nothing for another character.
    void TransformDisplay(char step, uint8_t cornerStyle);

    // Null until the first Reset.
    c_SqrTrovaskLevel* Level() { return level_.get(); }
    const c_SqrTrovaskLevel* Level() const { return level_.get(); }

private:
    E_STEP_RESULT Push(int32_t boxCell, int32_t offset, E_DIRECTION direction, E_LETTER_SET set,
                       r_StepRun* run);
    void Walk(int32_t cell, E_DIRECTION direction, E_LETTER_SET set);
    void UndoPush(const r_MoveLetter& move, int32_t offset);
    void UndoWalk(const r_MoveLetter& move);
    bool HistoryEndsWithWalk() const;

    std::unique_ptr<c_SqrTrovaskLevel> level_;
    std::string history_;
    std::string redo_;
    int32_t lastPush_ = -1;
    std::vector<int32_t> pushStack_; // the earlier last push of every push in the history
    r_PlayCounters counters_;
    int32_t untouched_ = 0;
    int32_t unvisited_ = 0;
    int32_t unvisitedByBoxes_ = 0; // cells neither the man nor a pushed box has stood on
};
