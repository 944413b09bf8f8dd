#include "input/timer_period.h"
#include "shell/controller.h"
#include "shell/history_text.h"

using namespace TrovaskOptions;

namespace {

constexpr std::string_view SEPARATORS = " \t";

// Instant mode checks the clock after this many steps, then after every further
// BUDGET_CHECK_INTERVAL steps, and ends the tick once it has run for more than TICK_BUDGET_MS.
constexpr uint64_t FIRST_BUDGET_CHECK = 1000;
constexpr uint64_t BUDGET_CHECK_INTERVAL = 7777;
constexpr uint64_t TICK_BUDGET_MS = 999;

constexpr int32_t FINISH_PHASES = 4;
// The finish animation plays this many rounds of its phases, then the solved board rests, so
// that a solved level left on the screen does not keep the processor busy.
constexpr int32_t FINISH_ANIMATION_TICKS = 5 * FINISH_PHASES;

// Divisors of the timer period while Ctrl, Shift or both are held during an action.
constexpr int32_t SPEED_UP_CTRL = 2;
constexpr int32_t SPEED_UP_SHIFT = 4;
constexpr int32_t SPEED_UP_BOTH = 255;

bool IsSeparator(char c) {
    return c == ' ' || c == '\t';
}

bool IsPush(char letter) {
    const std::optional<r_MoveLetter> move = DecodeMoveLetter(letter);
    return move && move->push;
}

// States in which the modifier keys speed the timer up and a replay of another level is
// dropped.
bool IsActionState(int32_t state) {
    return state >= ACTION_PLAN && state <= ACTION_MACRO_STEP;
}

bool IsUndoState(int32_t state) {
    return state >= ACTION_UNDO && state <= ACTION_UNDO_INSTANT;
}

bool IsRedoState(int32_t state) {
    return state >= ACTION_REDO && state <= ACTION_MACRO_STEP;
}

bool BudgetCheckDue(uint64_t steps) {
    return steps == FIRST_BUDGET_CHECK ||
           (steps > FIRST_BUDGET_CHECK &&
            (steps - FIRST_BUDGET_CHECK) % BUDGET_CHECK_INTERVAL == 0);
}

// The letter the move command queues for its parameter: 1..4 or the letter itself.
std::optional<char> KeyQueueLetter(int16_t parameter) {
    switch (parameter) {
    case 1:
    case 'j':
        return 'j';
    case 2:
    case 'k':
        return 'k';
    case 3:
    case 'i':
        return 'i';
    case 4:
    case 'm':
        return 'm';
    default:
        return std::nullopt;
    }
}

} // namespace

void c_MainController::Tick() {
    // A tick asked for at once is one tick: the timer goes back to the period of its speed.
    if (timerImmediate_) {
        timerImmediate_ = false;
        platform_.StartTimer(runningPeriod_);
    }
    if (play_.Level() == nullptr) {
        return;
    }
    switch (actionState_) {
    case ACTION_IDLE:
        IdleTick();
        break;
    case ACTION_FINISH:
        FinishTick();
        break;
    case ACTION_WALK_PATH:
    case ACTION_PUSH_PATH:
    case ACTION_PLAN:
    case ACTION_KEYS:
    case ACTION_UNDO:
    case ACTION_UNDO_SINGLE:
    case ACTION_UNDO_MACRO:
    case ACTION_UNDO_INSTANT:
    case ACTION_REDO:
    case ACTION_REPLAY:
    case ACTION_REDO_INSTANT:
    case ACTION_REDO_SINGLE:
    case ACTION_MACRO_STEP:
        PlaySteps(InstantMode());
        break;
    default:
        // Dragging is driven by the mouse handlers.
        break;
    }
}

void c_MainController::IdleTick() {
    if (!lookedUp_) {
        LookUpLevel();
        RefreshSolutionField();
        return;
    }
    if (collection_ && play_.Solved(tickOptions_.atLeastOnePush)) {
        SolvedHandling();
    } else if (flags_.autofill && !StartAutofillPlan()) {
        flags_.autofill = false;
    }
}

void c_MainController::FinishTick() {
    if (tickOptions_.animateFinish && finishTicks_ < FINISH_ANIMATION_TICKS) {
        ++finishTicks_;
        SetSpeedIndex(SPEED_PATH);
        finishPhase_ = (finishPhase_ + 1) % FINISH_PHASES;
        platform_.InvalidateBoard();
        return;
    }
    if (finishPhase_ != 0) {
        finishPhase_ = 0;
        platform_.InvalidateBoard();
    }
    SetSpeedIndex(SPEED_IDLE);
}

bool c_MainController::InstantMode() const {
    return flags_.instantMove || actionState_ == ACTION_UNDO_INSTANT ||
           actionState_ == ACTION_REDO_INSTANT;
}

void c_MainController::PlaySteps(bool instant) {
    SetSpeedIndex(actionSpeedIndex_);
    const uint64_t start = platform_.Milliseconds();
    const int32_t state = actionState_;
    // In instant move mode a redo shows each run of pushes of one box (and, with
    // "ShowLineChange", of one direction) as one jump; jumps to the end play straight through.
    r_StepRun run;
    const bool runsShown = flags_.instantMove && (state == ACTION_REDO || state == ACTION_REPLAY);
    run.stopOnBoxChange = runsShown;
    run.stopOnDirectionChange = runsShown && tickOptions_.showLineChange;
    run.recordBoxChangeInThirdSet = state == ACTION_REPLAY || state == ACTION_REDO_INSTANT;

    for (uint64_t steps = 1; PlayOneStep(run) == E_STEP_OUTCOME::next && instant; ++steps) {
        if (BudgetCheckDue(steps) && platform_.Milliseconds() - start > TICK_BUDGET_MS) {
            RequestImmediateTick();
            break;
        }
    }
    RefreshCounters(false);
    platform_.InvalidateBoard();
    const bool marksChanged = play_.Untouched() != titleUntouched_ ||
                              play_.Unvisited(flags_.untouchedMarking) != titleUnused_;
    if (marksChanged && tickOptions_.showLevelSize) {
        RefreshTitle();
    }
}

c_MainController::E_STEP_OUTCOME c_MainController::PlayOneStep(r_StepRun& run) {
    switch (actionState_) {
    case ACTION_KEYS:
        return PlayQueuedStep(keyQueue_, false);
    case ACTION_WALK_PATH:
    case ACTION_PUSH_PATH:
    case ACTION_PLAN:
        return PlayQueuedStep(mousePath_, true);
    case ACTION_UNDO:
    case ACTION_UNDO_SINGLE:
    case ACTION_UNDO_MACRO:
    case ACTION_UNDO_INSTANT:
    case ACTION_MACRO_STEP:
        return UndoOneStep();
    case ACTION_REDO:
    case ACTION_REPLAY:
    case ACTION_REDO_INSTANT:
    case ACTION_REDO_SINGLE:
        return RedoOneStep(run);
    default:
        return E_STEP_OUTCOME::ended;
    }
}

// Plays the first letter of a key queue or a mouse path. A step that goes the way of the next
// move waiting for redo plays that move, so the rest of the redo part stays; any other step makes
// the redo part void. The searches write walks and pushes exactly, so their paths are played with
// exact case: a step that would do something else ends the path.
c_MainController::E_STEP_OUTCOME c_MainController::PlayQueuedStep(std::string& queue,
                                                                  bool exactCase) {
    if (queue.empty()) {
        EndAction();
        return E_STEP_OUTCOME::ended;
    }
    const char letter = queue.front();
    queue.erase(0, 1);

    std::string& redo = play_.RedoStack();
    const size_t next = redo.find_last_not_of(SEPARATORS);
    const auto wanted = DecodeMoveLetter(letter);
    const auto waiting = next == std::string::npos ? std::nullopt : DecodeMoveLetter(redo[next]);
    E_STEP_RESULT result;
    if (wanted && waiting && wanted->direction == waiting->direction &&
        (!exactCase || wanted->push == waiting->push)) {
        result = play_.Redo(exactCase);
    } else {
        redo.clear();
        result = play_.Step(letter, exactCase);
    }
    if (result != STEP_DONE) {
        queue.clear();
        EndAction();
        return E_STEP_OUTCOME::ended;
    }
    if (queue.empty()) {
        EndAction();
        return E_STEP_OUTCOME::ended;
    }
    return E_STEP_OUTCOME::next;
}

// An undo of the push family ends once it took back a push, so that the man stands where he
// stood to make it; a separator (a mouse path, a macro run, a replay) ends it too. An undo to a
// play-to target goes on to the target.
c_MainController::E_STEP_OUTCOME c_MainController::UndoOneStep() {
    if (play_.Undo() != STEP_DONE || ReachedPlayToTarget()) {
        EndAction();
        return E_STEP_OUTCOME::ended;
    }
    if (playTo_ && actionState_ != ACTION_UNDO_SINGLE && HasMoves(play_.History())) {
        return E_STEP_OUTCOME::next;
    }
    const std::string& history = play_.History();
    const bool segmentStart = history.empty() || IsSeparator(history.back());
    if (actionState_ == ACTION_UNDO_SINGLE || segmentStart || IsPush(play_.RedoStack().back())) {
        EndAction();
        return E_STEP_OUTCOME::ended;
    }
    return E_STEP_OUTCOME::next;
}

c_MainController::E_STEP_OUTCOME c_MainController::RedoOneStep(r_StepRun& run) {
    const E_STEP_RESULT result = play_.Redo(false, &run);
    if (result == STEP_STOP_BEFORE) {
        return E_STEP_OUTCOME::pause;
    }
    if (result != STEP_DONE || ReachedPlayToTarget() || actionState_ == ACTION_REDO_SINGLE ||
        !HasMovesToRedo()) {
        EndAction();
        return E_STEP_OUTCOME::ended;
    }
    // A redo of the push family plays up to and through the next push, or to a separator.
    const bool pushed = IsPush(play_.History().back());
    if (actionState_ == ACTION_REDO && (pushed || IsSeparator(play_.RedoStack().back()))) {
        EndAction();
        return E_STEP_OUTCOME::ended;
    }
    return E_STEP_OUTCOME::next;
}

uint32_t c_MainController::CounterValue(E_COUNTER counter) {
    const r_PlayCounters& counters = play_.Counters();
    switch (counter) {
    case E_COUNTER::pushes:
        return counters.pushes;
    case E_COUNTER::moves:
        return play_.ShownMoves(tickOptions_.pushAddsMove);
    case E_COUNTER::inlines:
        return counters.inlines;
    case E_COUNTER::changes:
        return counters.changes;
    case E_COUNTER::sessions:
        return counters.sessions;
    }
    return 0;
}

// Stops an undo or redo at the target, or when the target lies behind it.
bool c_MainController::ReachedPlayToTarget() {
    if (!playTo_) {
        return false;
    }
    const uint32_t value = CounterValue(playTo_->counter);
    return value == playTo_->value || (IsRedoState(actionState_) && playTo_->value < value) ||
           (IsUndoState(actionState_) && playTo_->value > value);
}

// A play-to target belongs to the action that was started for it.
void c_MainController::EndAction() {
    playTo_.reset();
    SetActionState(ACTION_IDLE);
}

void c_MainController::SetActionState(int32_t state, bool keepRedo) {
    const bool otherLevelsMoves = replayLevelTag_ > 0 && replayLevelTag_ != CurrentLevelNumber();
    if (otherLevelsMoves && IsActionState(state) &&
        (HasMovesToRedo() || HasMoves(play_.History()))) {
        replayLevelTag_ = -1;
        // The history is empty here: the tag is set by a level load, and every move made since
        // went through an action state, which cleared the tag.
        if (!keepRedo) {
            play_.RedoStack().clear();
        }
    }
    const int32_t previous = actionState_;
    const bool undoFamily =
        previous == ACTION_UNDO || previous == ACTION_UNDO_SINGLE || previous == ACTION_UNDO_MACRO;
    // An undo that cuts a replay short marks the place with a tab, so that a redo plays the cut
    // part at the replay's speed again. Any other undo writes no separator: undo and redo go
    // from push to push, and a separator of their own would cut the next undo short.
    if (state == ACTION_UNDO && !undoFamily && runningSpeedIndex_ == SPEED_REPLAY) {
        const std::string& history = play_.History();
        if (!history.empty() && !IsSeparator(history.back())) {
            play_.AppendSeparator('\t');
        }
    }
    if (state != ACTION_WALK_PATH && state != ACTION_PUSH_PATH) {
        // The path shown for the mouse belongs to the position it was found on.
        ClearMouseMarks();
    }
    actionState_ = state;
    if (state == ACTION_FINISH && previous != ACTION_FINISH) {
        finishTicks_ = 0;
    }
    if (!IsActionState(state)) {
        speedUpDivisor_ = 1;
    }
    if (state == previous) {
        return;
    }
    if (previous == ACTION_FINISH) {
        RefreshSolutionField();
        return;
    }
    if (state != ACTION_IDLE) {
        if (previous <= ACTION_DRAG) {
            // The action's handler chooses its speed right after; until then ticks come at once.
            runningSpeedIndex_ = SPEED_IDLE;
            actionSpeedIndex_ = SPEED_IDLE;
            RequestImmediateTick();
        }
    } else {
        if (runningSpeedIndex_ != SPEED_IDLE) {
            SetSpeedIndex(SPEED_IDLE, true);
        }
        // The idle check for a solved level follows the last step at once, not a period later.
        RequestImmediateTick();
    }
}

void c_MainController::SetSpeedIndex(int32_t index, bool force) {
    if (!force && index == runningSpeedIndex_) {
        return;
    }
    runningSpeedIndex_ = index;
    timerImmediate_ = false;
    runningPeriod_ =
        TimerPeriod(index, Option(ioTimerScale), Option(ioTimerScalePlay), speedUpDivisor_);
    platform_.StartTimer(runningPeriod_);
}

void c_MainController::ReadTickOptions() {
    tickOptions_.atLeastOnePush = OptionOn(ioAtLeastOnePush);
    tickOptions_.animateFinish = OptionOn(ioAnimateFinish);
    tickOptions_.showLineChange = OptionOn(ioShowLineChange);
    tickOptions_.showLevelSize = OptionOn(ioShowLevelSize);
    tickOptions_.pushAddsMove = OptionOn(ioPushAddsMove);
}

void c_MainController::SetSpeedUp(c_Platform::r_Modifiers modifiers) {
    int32_t divisor = 1;
    if (IsActionState(actionState_)) {
        if (modifiers.ctrl && modifiers.shift) {
            divisor = SPEED_UP_BOTH;
        } else if (modifiers.ctrl) {
            divisor = SPEED_UP_CTRL;
        } else if (modifiers.shift) {
            divisor = SPEED_UP_SHIFT;
        }
    }
    if (divisor == speedUpDivisor_) {
        return;
    }
    speedUpDivisor_ = divisor;
    // While ticks come at once the divisor waits for the action's own period.
    if (!timerImmediate_) {
        SetSpeedIndex(runningSpeedIndex_, true);
    }
}

void c_MainController::RequestImmediateTick() {
    timerImmediate_ = true;
    platform_.StartTimer(0);
}

bool c_MainController::SingleStepInEffect() {
    const bool singleStep = OptionOn(ioSingleStepUndo);
    // "IMtogglesSStep" counts only together with "singleStepUndo".
    const bool toggledByIm = singleStep && OptionOn(ioIMtogglesSStep) && flags_.instantMove;
    return singleStep != toggledByIm;
}

bool c_MainController::HasMovesToRedo() const {
    return HasMoves(play_.RedoStack());
}

void c_MainController::Move(int16_t parameter) {
    const std::optional<char> letter = KeyQueueLetter(parameter);
    if (!letter || actionState_ == ACTION_FINISH || play_.Level() == nullptr) {
        return;
    }
    SetActionState(ACTION_KEYS);
    keyQueue_ += *letter;
}

void c_MainController::Undo(int16_t parameter) {
    if (play_.Level() == nullptr) {
        return;
    }
    const bool animated = (parameter != 0) != SingleStepInEffect();
    int32_t state = ACTION_UNDO_SINGLE;
    if (animated) {
        state = OptionOn(ioInstantUndo) ? ACTION_UNDO_INSTANT : ACTION_UNDO;
    }
    if (actionState_ == state) {
        return;
    }
    SetActionState(state);
    actionSpeedIndex_ = SPEED_UNDO;
}

void c_MainController::Redo(int16_t parameter) {
    if (play_.Level() == nullptr) {
        return;
    }
    if (actionState_ == ACTION_REPLAY) {
        SetActionState(ACTION_REDO);
    } else if (parameter == 2) {
        SetActionState(ACTION_REPLAY);
    } else if ((parameter == 0) != SingleStepInEffect()) {
        SetActionState(ACTION_REDO_SINGLE);
    } else if (actionState_ == ACTION_REDO) {
        SetActionState(ACTION_IDLE);
    } else {
        // The redo step chooses the speed of its segment itself.
        RedoStep();
        return;
    }
    actionSpeedIndex_ = SPEED_REDO;
}

// Redoes the next segment; a segment that an undo during a solution replay cut off (its
// separator is a tab) plays again at the replay's speed.
void c_MainController::RedoStep() {
    if (actionState_ != ACTION_IDLE || !HasMovesToRedo()) {
        return;
    }
    std::string& redo = play_.RedoStack();
    bool tab = false;
    if (IsSeparator(redo.back())) {
        tab = redo.back() == '\t';
        redo.pop_back();
    }
    int32_t state = ACTION_REDO;
    if (SingleStepInEffect()) {
        state = ACTION_REDO_SINGLE;
    } else if (OptionOn(ioInstantRedo)) {
        state = ACTION_REDO_INSTANT;
    }
    SetActionState(state);
    actionSpeedIndex_ = tab ? SPEED_REPLAY : SPEED_REDO;
}

void c_MainController::JumpEnd(int16_t parameter) {
    const bool replaying = actionState_ == ACTION_PLAN || actionState_ == ACTION_REDO ||
                           actionState_ == ACTION_REPLAY || actionState_ == ACTION_REDO_INSTANT ||
                           actionState_ == ACTION_REDO_SINGLE;
    if (parameter != 2 && replaying) {
        SetActionState(ACTION_REDO_INSTANT);
        flags_.untouchedTemporary = false;
    }
    if (play_.Level() == nullptr) {
        return;
    }
    if (parameter == 1) {
        flags_.untouchedTemporary = true;
    } else if (parameter == 2 || (parameter == 0 && actionState_ == ACTION_FINISH)) {
        flags_.untouchedTemporary = !flags_.untouchedTemporary;
    }
    platform_.InvalidateBoard();
}
