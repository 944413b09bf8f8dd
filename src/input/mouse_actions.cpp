/*
 * Turns the mouse configuration into actions. A stored option index picks an action from the
 * button's list, each action has a display text, and a left press with Shift is adjusted before it
 * is carried out. The wheel's use depends only on the held modifiers, with Ctrl checked first.
 */
#include "input/mouse_actions.h"

#include <array>

namespace {

using enum E_MOUSE_ACTION;

// The left list lacks undo and redo, so a stored index means different actions per button: index 3
// is pushableAlwaysButMan here but undo in OTHER_ACTIONS, and a left index of 5 or 6 falls outside
// this list and gives selectMove.
constexpr std::array<E_MOUSE_ACTION, 5> LEFT_ACTIONS = {selectMove, pushableTargetsOnly,
                                                        pushableAlways, pushableAlwaysButMan, menu};
constexpr std::array<E_MOUSE_ACTION, 7> OTHER_ACTIONS = {
    selectMove, pushableTargetsOnly, pushableAlways, undo, redo, pushableAlwaysButMan, menu};

// Defaults of "LeftMouse", "MiddleMouse" and "RightMouse".
constexpr E_MOUSE_ACTION DefaultAction(E_MOUSE_BUTTON button) {
    switch (button) {
    case E_MOUSE_BUTTON::left:
        return selectMove;
    case E_MOUSE_BUTTON::middle:
        return redo;
    case E_MOUSE_BUTTON::right:
        return pushableAlways;
    }
    return selectMove;
}

} // namespace

std::span<const E_MOUSE_ACTION> MouseActionList(E_MOUSE_BUTTON button) {
    if (button == E_MOUSE_BUTTON::left) {
        return LEFT_ACTIONS;
    }
    return OTHER_ACTIONS;
}

E_MOUSE_ACTION MouseActionOfIndex(E_MOUSE_BUTTON button, int32_t index) {
    const std::span<const E_MOUSE_ACTION> list = MouseActionList(button);
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        return DefaultAction(button);
    }
    return list[static_cast<size_t>(index)];
}

std::string_view MouseActionText(E_MOUSE_ACTION action) {
    switch (action) {
    case selectMove:
        return "Select/Move person";
    case pushableTargetsOnly:
        return "Show pushable (targets only)";
    case pushableAlways:
        return "Show pushable (always)";
    case undo:
        return "Undo";
    case redo:
        return "Redo";
    case pushableAlwaysButMan:
        return "Show pushable (always but man)";
    case menu:
        return "Menu";
    }
    return {};
}

E_MOUSE_ACTION EffectiveMouseAction(E_MOUSE_BUTTON button, E_MOUSE_ACTION configured, bool shift,
                                    bool onManCell) {
    // Only a Shift-press of the left button is altered; every other press keeps its configured
    // action.
    if (button != E_MOUSE_BUTTON::left || !shift) {
        return configured;
    }
    if (configured == pushableAlwaysButMan && onManCell) {
        return pushableAlways;
    }
    return selectMove;
}

E_WHEEL_USE WheelUse(bool ctrl, bool shift, bool alt) {
    if (ctrl) {
        return E_WHEEL_USE::zoom;
    }
    if (shift || alt) {
        return E_WHEEL_USE::scroll;
    }
    return E_WHEEL_USE::undoRedo;
}
