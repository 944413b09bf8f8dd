/*
 * Tests how mouse buttons and the wheel map to actions. MouseActionOfIndex turns a stored index
 * into an action through each button's own list. EffectiveMouseAction adjusts the configured
 * action for Shift and for a click on the man. WheelUse picks a wheel use from three flags. The
 * defaults test reads the indexes through c_OptionReader, so it checks that the option defaults
 * land on the intended entries of each list.
 */
#include "input/mouse_actions.h"
#include "input/option_reader.h"
#include "input/settings_store.h"

#include <gtest/gtest.h>

namespace {

using enum E_MOUSE_ACTION;

// An index is a position in one button's list, so the same number means different actions on
// different buttons: index 3 is pushableAlwaysButMan on the left but undo on the middle button.
TEST(MouseActions, StoredIndexesFollowEachButtonsList) {
    struct Case {
        E_MOUSE_BUTTON button;
        int32_t index;
        E_MOUSE_ACTION action;
    };
    const Case cases[] = {
        {E_MOUSE_BUTTON::left, 0, selectMove},
        {E_MOUSE_BUTTON::left, 3, pushableAlwaysButMan}, // the left list has no undo and redo
        {E_MOUSE_BUTTON::left, 4, menu},
        {E_MOUSE_BUTTON::middle, 3, undo},
        {E_MOUSE_BUTTON::middle, 4, redo},
        {E_MOUSE_BUTTON::right, 5, pushableAlwaysButMan},
        {E_MOUSE_BUTTON::right, 6, menu},
        // Indexes outside the list fall back to the button's default.
        {E_MOUSE_BUTTON::left, 5, selectMove},
        {E_MOUSE_BUTTON::middle, -1, redo},
        {E_MOUSE_BUTTON::right, 7, pushableAlways},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(MouseActionOfIndex(c.button, c.index), c.action);
    }
    EXPECT_EQ(MouseActionText(pushableAlwaysButMan), "Show pushable (always but man)");
    // These sizes match the fallback cases above: left index 5 and right index 7 are the first
    // positions past the end of their lists.
    EXPECT_EQ(MouseActionList(E_MOUSE_BUTTON::left).size(), 5u);
    EXPECT_EQ(MouseActionList(E_MOUSE_BUTTON::right).size(), 7u);
}

TEST(MouseActions, DefaultOptionsGiveSelectRedoAndShowPushable) {
    c_SettingsStore store; // nothing stored: every option reads its default
    c_OptionReader options(store);
    using namespace TrovaskOptions;
    // The defaults give the same actions as the out-of-range fallbacks (selectMove, redo,
    // pushableAlways), so an unset option and a bad stored index behave alike.
    EXPECT_EQ(MouseActionOfIndex(E_MOUSE_BUTTON::left, options.readOption(ioLeftMouse)),
              selectMove);
    EXPECT_EQ(MouseActionOfIndex(E_MOUSE_BUTTON::middle, options.readOption(ioMiddleMouse)), redo);
    EXPECT_EQ(MouseActionOfIndex(E_MOUSE_BUTTON::right, options.readOption(ioRightMouse)),
              pushableAlways);
}

// With Shift, the left button's pushable actions become selectMove. The exception is
// pushableAlwaysButMan on the man, which becomes pushableAlways. The right button ignores Shift,
// as the last case shows.
TEST(MouseActions, ShiftMakesTheLeftButtonWalk) {
    struct Case {
        E_MOUSE_BUTTON button;
        E_MOUSE_ACTION configured;
        bool shift;
        bool onMan;
        E_MOUSE_ACTION effective;
    };
    const Case cases[] = {
        {E_MOUSE_BUTTON::left, pushableAlways, true, false, selectMove},
        {E_MOUSE_BUTTON::left, pushableAlways, false, false, pushableAlways},
        {E_MOUSE_BUTTON::left, pushableAlwaysButMan, true, true, pushableAlways},
        {E_MOUSE_BUTTON::left, pushableAlwaysButMan, true, false, selectMove},
        {E_MOUSE_BUTTON::right, pushableAlways, true, false, pushableAlways},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EffectiveMouseAction(c.button, c.configured, c.shift, c.onMan), c.effective);
    }
}

// The first flag gives zoom even when the second is also set. The second or third flag alone gives
// scroll, and with no flag set the wheel undoes and redoes.
TEST(MouseActions, TheWheelUndoesUnlessAModifierTakesIt) {
    EXPECT_EQ(WheelUse(false, false, false), E_WHEEL_USE::undoRedo);
    EXPECT_EQ(WheelUse(true, false, false), E_WHEEL_USE::zoom);
    EXPECT_EQ(WheelUse(true, true, false), E_WHEEL_USE::zoom) << "three steps with Shift";
    EXPECT_EQ(WheelUse(false, true, false), E_WHEEL_USE::scroll);
    EXPECT_EQ(WheelUse(false, false, true), E_WHEEL_USE::scroll);
}

} // namespace
