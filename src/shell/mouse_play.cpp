/*
 * Turns mouse presses, releases and wheel turns on the board into play. BoardMouseDown works out
 * the button's effective action from its option, Shift and whether the man was clicked. It then
 * opens the menu, moves on after a solve, stops a replay, or sets the selection and pushable
 * marks, and arms clickArmed_. BoardMouseUp acts only on an armed click: it runs undo or redo,
 * pushes the selected box, or walks the man. The marks in selectedBox_, pushableCell_,
 * pushableBoxes_, notPushableBox_ and boxHintsOnce_ are shared with BoardHints and
 * MovableBoxMarks, which read them when the board is drawn. Found paths go into mousePath_ and are
 * handed to the action state rather than played here.
 */
#include "core/cell.h"
#include "core/level.h"
#include "shell/controller.h"
#include "storage/collection.h"

#include <algorithm>

using namespace TrovaskOptions;

namespace {

// The return after the switch covers values outside the three enumerators.
IntOptions ButtonOption(E_MOUSE_BUTTON button) {
    switch (button) {
    case E_MOUSE_BUTTON::left:
        return ioLeftMouse;
    case E_MOUSE_BUTTON::middle:
        return ioMiddleMouse;
    case E_MOUSE_BUTTON::right:
        return ioRightMouse;
    }
    return ioLeftMouse;
}

// Relies on the replay states being numbered contiguously from ACTION_REDO to ACTION_REDO_SINGLE.
bool IsReplayState(int32_t state) {
    return state >= ACTION_REDO && state <= ACTION_REDO_SINGLE;
}

// WalkTo uses this to tell a path with pushes from a plain walk.
bool HasPush(std::string_view moves) {
    return std::any_of(moves.begin(), moves.end(),
                       [](char letter) { return DecodeMoveLetter(letter)->push; });
}

} // namespace

// clickArmed_ is cleared first, so every early return leaves the matching release with nothing to
// do. The menu check comes before the finishing and busy checks, so the menu opens in any state.
E_BOARD_CLICK c_MainController::BoardMouseDown(E_MOUSE_BUTTON button, int32_t cell,
                                               c_Platform::r_Modifiers modifiers) {
    clickArmed_ = false;
    if (!OptionOn(ioMouseSupport) || !InsideBoard(cell)) {
        return E_BOARD_CLICK::done;
    }
    // InsideBoard returned true, so a level is loaded here.
    const c_SqrTrovaskLevel& level = *play_.Level();
    const E_MOUSE_ACTION configured = MouseActionOfIndex(button, Option(ButtonOption(button)));
    const bool onMan = cell == level.man;
    const E_MOUSE_ACTION action = EffectiveMouseAction(button, configured, modifiers.shift, onMan);
    if (action == E_MOUSE_ACTION::menu) {
        return E_BOARD_CLICK::openMenu;
    }
    if (Finishing()) {
        LoadNextLevelAfterSolve(button);
        return E_BOARD_CLICK::done;
    }
    if (StopActionForClick()) {
        return E_BOARD_CLICK::done;
    }
    clickArmed_ = true;
    if (action == E_MOUSE_ACTION::undo || action == E_MOUSE_ACTION::redo) {
        return E_BOARD_CLICK::done; // they act when the button is released
    }
    // Any press clears one-time box hints. The board is redrawn when hints disappear or a wall
    // click turns them on.
    const bool hintsWereShown = boxHintsOnce_;
    boxHintsOnce_ = false;
    const uint8_t content = level.cells[static_cast<size_t>(cell)];
    // Pressing the man with no box selected in select-move mode only clears the marks.
    if (selectedBox_ < 0 && onMan && action == E_MOUSE_ACTION::selectMove) {
        ClearMouseMarks();
    } else if (IsWall(content)) {
        boxHintsOnce_ = Option(ioBoxHint) == 1;
    } else if (!HasBox(content)) {
        // In target-only mode a non-target cell clears the marks; in "always but man" mode the
        // man's own cell does.
        const bool clearsOnly =
            (action == E_MOUSE_ACTION::pushableTargetsOnly && !HasTarget(content)) ||
            (action == E_MOUSE_ACTION::pushableAlwaysButMan && onMan);
        if (ShowsPushable(action) && clearsOnly) {
            ClearMouseMarks();
        } else if (ShowsPushable(action)) {
            ShowPushableBoxes(cell);
        }
    } else if (cell == selectedBox_) {
        ClearMouseMarks();
    } else {
        SelectBox(cell);
    }
    if (hintsWereShown || boxHintsOnce_) {
        platform_.InvalidateBoard();
    }
    return E_BOARD_CLICK::done;
}

// The action is worked out again from the release's cell and modifiers, so it can differ from the
// press. Only an idle state acts.
void c_MainController::BoardMouseUp(E_MOUSE_BUTTON button, int32_t cell,
                                    c_Platform::r_Modifiers modifiers) {
    const bool armed = clickArmed_;
    clickArmed_ = false;
    if (!armed || actionState_ != ACTION_IDLE || !InsideBoard(cell)) {
        return;
    }
    const E_MOUSE_ACTION configured = MouseActionOfIndex(button, Option(ButtonOption(button)));
    const E_MOUSE_ACTION action =
        EffectiveMouseAction(button, configured, modifiers.shift, cell == play_.Level()->man);
    switch (action) {
    case E_MOUSE_ACTION::undo:
        // Shift-undo passes 0 as the parameter; a plain undo passes 1.
        Execute(E_COMMAND::undo, modifiers.shift ? 0 : 1);
        return;
    case E_MOUSE_ACTION::redo:
        Execute(E_COMMAND::redo, 1);
        return;
    case E_MOUSE_ACTION::selectMove:
        break;
    default:
        return;
    }
    // Releasing on the selected box itself keeps the selection; releasing on another cell tries
    // the push. Without a selection, releasing anywhere but on the man walks there.
    if (selectedBox_ >= 0) {
        if (cell != selectedBox_) {
            PushSelectedBox(cell);
        }
        return;
    }
    if (cell != play_.Level()->man) {
        WalkTo(cell);
    }
}

// Returns the wheel's use so the caller can handle uses other than undo and redo. Each call does
// at most one step, whatever the notch count.
E_WHEEL_USE c_MainController::BoardWheel(int32_t notches, c_Platform::r_Modifiers modifiers) {
    const E_WHEEL_USE use = WheelUse(modifiers.ctrl, modifiers.shift, modifiers.alt);
    if (use != E_WHEEL_USE::undoRedo || notches == 0 || !OptionOn(ioMouseSupport)) {
        return use;
    }
    if (notches < 0 && OptionOn(ioWheelUndo)) {
        Execute(E_COMMAND::undo, 1);
    } else if (notches > 0 && OptionOn(ioWheelRedo)) {
        Execute(E_COMMAND::redo, 1);
    }
    return use;
}

// The grid cells inside the frame.
bool c_MainController::InsideBoard(int32_t cell) const {
    const c_SqrTrovaskLevel* level = play_.Level();
    if (level == nullptr || cell < 0 || level->width <= 0) {
        return false;
    }
    // Example: with width 7, cell 15 is column 1, row 2, which lies inside when height is above 3.
    // Cell 7 is column 0 and lies outside, so the outer ring of cells never counts.
    const int32_t column = cell % level->width;
    const int32_t row = cell / level->width;
    return column > 0 && column < level->width - 1 && row > 0 && row < level->height - 1;
}

// A click stops a replay; during any other action it is ignored. True when the click was taken
// that way.
bool c_MainController::StopActionForClick() {
    // When idle, returns false so the click goes on. A replay is stopped after its queued keys are
    // dropped; other actions keep running and simply swallow the click.
    if (actionState_ == ACTION_IDLE) {
        return false;
    }
    if (IsReplayState(actionState_)) {
        keyQueue_.clear();
        EndAction();
    }
    return true;
}

// Marks are cleared after the search whether it succeeded or not. pushableCell_ is set only when
// the search returned a list.
void c_MainController::ShowPushableBoxes(int32_t cell) {
    const c_SqrTrovaskLevel& level = *play_.Level();
    int32_t nearest = -1;
    std::optional<std::vector<int32_t>> pushes = search_.BoxesForCell(
        level.cells, level.width, level.man, cell, OptionOn(ioGoThroughBoxes), nearest,
        [this](int32_t done, int32_t total) { return SearchProgress(done, total); });
    ClearMouseMarks();
    if (pushes) {
        pushableCell_ = cell;
        pushableBoxes_ = std::move(*pushes);
    }
    platform_.InvalidateBoard();
}

// Integer percent, for example done 3 of 8 gives 37. A total of 0 counts as 100.
bool c_MainController::SearchProgress(int32_t done, int32_t total) {
    const int32_t percent = total > 0 ? done * 100 / total : 100;
    return platform_.ShowProgress("Searching the boxes that can get there", percent);
}

// A box the man can push along a row or a column is selected; without such a line, a box that
// detours through other boxes can move is selected too, and any other box is shown as not
// pushable.
void c_MainController::SelectBox(int32_t box) {
    ClearMouseMarks();
    const c_SqrTrovaskLevel& level = *play_.Level();
    bool selectable = PushableAlongALine(box);
    if (!selectable && OptionOn(ioGoThroughBoxes)) {
        const std::vector<uint8_t> reach =
            search_.BoxReach(level.cells, level.width, level.man, box, true);
        selectable = std::count(reach.begin(), reach.end(), 1) > 1; // more than its own cell
    }
    (selectable ? selectedBox_ : notPushableBox_) = box;
    platform_.InvalidateBoard();
}

// Tries the horizontal line (offset 1) and then the vertical one (offset width). Both neighbours
// must be free of walls and boxes, and the man must reach one of them. Example: with width 10 and
// box 34, it checks 33 and 35, then 24 and 44.
bool c_MainController::PushableAlongALine(int32_t box) {
    const c_SqrTrovaskLevel& level = *play_.Level();
    auto free = [&](int32_t cell) {
        return (level.cells[static_cast<size_t>(cell)] & (CELL_WALL | CELL_BOX)) == 0;
    };
    auto reachable = [&](int32_t cell) {
        return search_.WalkingDistance(level.cells, level.width, level.man, cell) >= 0;
    };
    for (const int32_t offset : {1, level.width}) {
        const int32_t before = box - offset;
        const int32_t after = box + offset;
        if (free(before) && free(after) && (reachable(before) || reachable(after))) {
            return true;
        }
    }
    return false;
}

// A cell the selected box can be pushed to gets it there with the fewest pushes; any other cell
// drops the selection.
void c_MainController::PushSelectedBox(int32_t cell) {
    const c_SqrTrovaskLevel& level = *play_.Level();
    std::string moves;
    // A result of 0 or below means there is no push path; the selection is dropped and the board
    // redrawn.
    const int32_t pushes = search_.PushBox(level.cells, level.width, level.man, selectedBox_, cell,
                                           moves, OptionOn(ioGoThroughBoxes));
    if (pushes <= 0) {
        ClearMouseMarks();
        platform_.InvalidateBoard();
        return;
    }
    PlayMousePath(moves, ACTION_PUSH_PATH);
}

void c_MainController::WalkTo(int32_t cell) {
    const c_SqrTrovaskLevel& level = *play_.Level();
    const uint32_t flags = OptionOn(ioGoThroughBoxes) ? WALK_THROUGH_BOXES : 0;
    std::string moves;
    // Only a path of positive length is played.
    if (search_.WalkTo(level.cells, level.width, level.man, cell, moves, flags) > 0) {
        PlayMousePath(moves, HasPush(moves) ? ACTION_PUSH_PATH : ACTION_WALK_PATH);
    }
}

// The path is played one step per tick at the path speed, or at once in instant move mode.
void c_MainController::PlayMousePath(const std::string& moves, int32_t state) {
    // Autofill is turned off and the path is stored before the state changes; the speed is set
    // after SetActionState.
    flags_.autofill = false;
    mousePath_ = moves;
    SetActionState(state);
    actionSpeedIndex_ = SPEED_PATH;
}

void c_MainController::ClearMouseMarks() {
    selectedBox_ = -1;
    pushableCell_ = -1;
    pushableBoxes_.clear();
    notPushableBox_ = -1;
}

// A left click goes on to the next unsolved level when "nextNonSolved" is on, else to the next
// usable one; the other buttons go the other way, while there is a level after this one.
void c_MainController::LoadNextLevelAfterSolve(E_MOUSE_BUTTON button) {
    // Left with the option on, or another button with it off, looks for an unsolved level ('s');
    // the other two cases look for the next usable one ('k'). Only non-left buttons check for a
    // following level here.
    const bool unsolved = OptionOn(ioNextNonSolved) == (button == E_MOUSE_BUTTON::left);
    if (button != E_MOUSE_BUTTON::left && loadedIndex_ + 1 >= collection_->SlotCount()) {
        return;
    }
    StepToLevelKind(unsolved ? 's' : 'k', 1);
}

// Returns the pushable-box list as it is while one exists. Otherwise it returns a per-cell vector
// with the marked box set to -1, plus the selected box's reach when push hints are on. Failing
// that, it returns walking reach as 1 or 0 per cell, or an empty vector.
std::vector<int32_t> c_MainController::BoardHints() {
    std::vector<int32_t> hints;
    const c_SqrTrovaskLevel* level = play_.Level();
    if (level == nullptr) {
        return hints;
    }
    if (pushableCell_ >= 0) {
        return pushableBoxes_;
    }
    const int32_t marked = selectedBox_ >= 0 ? selectedBox_ : notPushableBox_;
    if (marked >= 0) {
        hints.assign(level->cells.size(), 0);
        if (selectedBox_ >= 0 && flags_.pushHints) {
            const std::vector<uint8_t> reach = search_.BoxReach(
                level->cells, level->width, level->man, selectedBox_, OptionOn(ioGoThroughBoxes));
            std::copy(reach.begin(), reach.end(), hints.begin());
        }
        hints[static_cast<size_t>(marked)] = -1;
        return hints;
    }
    if (flags_.pushHints) {
        hints.assign(level->cells.size(), 0);
        // Target -1 fills the whole distance table, which Distance then reads; the call must come
        // before the loop.
        search_.WalkingDistance(level->cells, level->width, level->man, -1);
        for (size_t cell = 0; cell < hints.size(); ++cell) {
            hints[cell] = search_.Distance(static_cast<int32_t>(cell)) >= 0 ? 1 : 0;
        }
    }
    return hints;
}

// Empty unless the movable-box overlay is on or box hints were asked for once.
std::vector<uint8_t> c_MainController::MovableBoxMarks() {
    const c_SqrTrovaskLevel* level = play_.Level();
    if (level == nullptr || !(flags_.movableOverlay || boxHintsOnce_)) {
        return {};
    }
    return search_.MovableBoxes(level->cells, level->width, level->man, OptionOn(ioGoThroughBoxes));
}
