#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The mouse buttons that carry a configurable action.
enum class E_MOUSE_BUTTON : uint8_t { left, middle, right };

// What a button does on the board.
enum class E_MOUSE_ACTION : uint8_t {
    selectMove,           // "Select/Move person": select a box or walk the man
    pushableTargetsOnly,  // "Show pushable (targets only)"
    pushableAlways,       // "Show pushable (always)"
    undo,                 // "Undo": back to the previous push, with Shift one move
    redo,                 // "Redo"
    pushableAlwaysButMan, // "Show pushable (always but man)"
    menu,                 // "Menu": the main popup menu at the click
};

// The actions a button offers, in the order of the list whose index the options "LeftMouse",
// "MiddleMouse" and "RightMouse" store. The left button has neither undo nor redo.
std::span<const E_MOUSE_ACTION> MouseActionList(E_MOUSE_BUTTON button);

// The action of a stored list index; an index outside the list gives the button's default.
E_MOUSE_ACTION MouseActionOfIndex(E_MOUSE_BUTTON button, int32_t index);

// The text shown for an action in the options dialog.
std::string_view MouseActionText(E_MOUSE_ACTION action);

// The action a button press carries out: with Shift the left button walks or selects, except
// that "Show pushable (always but man)" becomes "Show pushable (always)" on the man's cell.
E_MOUSE_ACTION EffectiveMouseAction(E_MOUSE_BUTTON button, E_MOUSE_ACTION configured, bool shift,
                                    bool onManCell);

// True for the actions that mark the boxes that can be pushed to the clicked cell.
constexpr bool ShowsPushable(E_MOUSE_ACTION action) {
    return action == E_MOUSE_ACTION::pushableTargetsOnly ||
           action == E_MOUSE_ACTION::pushableAlways ||
           action == E_MOUSE_ACTION::pushableAlwaysButMan;
}

// What the wheel does with the held modifiers.
enum class E_WHEEL_USE : uint8_t { zoom, undoRedo, scroll };

// Ctrl zooms; otherwise Shift or Alt scroll, and a plain wheel undoes and redoes.
E_WHEEL_USE WheelUse(bool ctrl, bool shift, bool alt);
