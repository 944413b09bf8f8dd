#include "core/cell.h"
#include "core/level.h"
#include "shell/controller.h"

using namespace TrovaskOptions;

// Switched on, the next idle tick plans the first push at once.
void c_MainController::SwitchAutofill(int16_t parameter) {
    if (SwitchFlag(flags_.autofill, parameter) && flags_.autofill) {
        RequestImmediateTick();
    }
}

// Plans the filling of the next free target: the nearest box off the targets is pushed there.
// A box already on a target is never taken from it, so that autofill cannot go round in circles.
// False when there is nothing to plan.
bool c_MainController::StartAutofillPlan() {
    const c_SqrTrovaskLevel& level = *play_.Level();
    const int32_t target = FindTarget(level.cells, level.width, level.man);
    if (target < 0) {
        return false;
    }
    const bool detours = OptionOn(ioGoThroughBoxes);
    int32_t nearest = -1;
    const auto pushes = search_.BoxesForCell(
        level.cells, level.width, level.man, target, detours, nearest,
        [this](int32_t done, int32_t total) { return SearchProgress(done, total); });
    if (!pushes || HasTarget(level.cells[static_cast<size_t>(nearest)])) {
        return false;
    }
    std::string moves;
    if (search_.PushBox(level.cells, level.width, level.man, nearest, target, moves, detours) <=
        0) {
        return false;
    }
    mousePath_ = moves;
    SetActionState(ACTION_PLAN);
    actionSpeedIndex_ = SPEED_REDO;
    return true;
}
