/*
 * Tests c_KeyMap, which maps a 32-bit key code to a command and its int16_t parameter, and
 * AddDefaultBindings, which fills such a map with the standard bindings. Iteration runs in
 * ascending key-code order, add replaces a key's binding, adding E_COMMAND::none removes it, and
 * find returns nullptr for an unbound key. The default set depends on one flag that picks the
 * transform Shift+Up gives. Adding the defaults overwrites only the keys they name.
 */
#include "input/key_codes.h"
#include "input/key_map.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using enum E_COMMAND;

std::vector<uint32_t> keysInOrder(const c_KeyMap& map) {
    std::vector<uint32_t> keys;
    for (const auto& [key, mapping] : map) {
        keys.push_back(key);
    }
    return keys;
}

TEST(KeyMap, KeysAreOrderedAsUnsigned32BitCodes) {
    c_KeyMap map;
    // Codes compare as plain unsigned numbers, so the expected list reflects the flag values: a
    // KEY_CHAR code sorts after 'A' but before any Alt code, and the modifiers rank Alt < Ctrl <
    // Shift < Win. Combinations fall by their summed bits, e.g. Ctrl+Alt before Shift alone.
    const uint32_t shuffled[] = {KEY_WIN | 'A',
                                 KEY_SHIFT | KEY_CTRL | KEY_ALT | 'A',
                                 KEY_SHIFT | KEY_ALT | 'A',
                                 KEY_CHAR | 'a',
                                 KEY_CTRL | KEY_ALT | 'A',
                                 'A',
                                 KEY_SHIFT | 'A',
                                 KEY_ALT | 'A',
                                 KEY_CTRL | 'A',
                                 KEY_SHIFT | KEY_CTRL | 'A',
                                 VK_BACK};
    for (const uint32_t key : shuffled) {
        map.add(key, undo, 0);
    }
    const std::vector<uint32_t> expected{VK_BACK,
                                         'A',
                                         KEY_CHAR | 'a',
                                         KEY_ALT | 'A',
                                         KEY_CTRL | 'A',
                                         KEY_CTRL | KEY_ALT | 'A',
                                         KEY_SHIFT | 'A',
                                         KEY_SHIFT | KEY_ALT | 'A',
                                         KEY_SHIFT | KEY_CTRL | 'A',
                                         KEY_SHIFT | KEY_CTRL | KEY_ALT | 'A',
                                         KEY_WIN | 'A'};
    EXPECT_EQ(keysInOrder(map), expected);
}

TEST(KeyMap, AddingReplacesTheKeysBindingAndTheEmptyCommandOnlyRemoves) {
    struct Step {
        uint32_t key;
        E_COMMAND command;
        int16_t parameter;
    };
    struct Case {
        const char* label;
        std::vector<Step> steps;
        std::vector<std::pair<uint32_t, r_KeyMapping>> expected;
    };
    // Adding none with any parameter deletes the key if it is bound and is ignored otherwise, so
    // none is never stored. The same key with different modifier bits is a separate entry.
    const Case cases[] = {
        {"replace", {{'U', undo, 0}, {'U', redo, 2}}, {{'U', {redo, 2}}}},
        {"remove", {{'U', undo, 0}, {'R', redo, 1}, {'U', none, 5}}, {{'R', {redo, 1}}}},
        {"remove absent", {{'R', redo, 1}, {'U', none, 0}}, {{'R', {redo, 1}}}},
        {"none never stored", {{'U', none, 3}}, {}},
        {"same key other modifiers",
         {{'U', undo, 0}, {KEY_CTRL | 'U', redo, -1}},
         {{'U', {undo, 0}}, {KEY_CTRL | 'U', {redo, -1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c_KeyMap map;
        for (const Step& step : c.steps) {
            map.add(step.key, step.command, step.parameter);
        }
        std::vector<std::pair<uint32_t, r_KeyMapping>> actual(map.begin(), map.end());
        EXPECT_EQ(actual, c.expected);
        for (const auto& [key, mapping] : c.expected) {
            ASSERT_NE(map.find(key), nullptr);
            EXPECT_EQ(*map.find(key), mapping);
        }
        // 'Z' is bound in no case, so find must return nullptr.
        EXPECT_EQ(map.find('Z'), nullptr);
    }
}

// remove returns true only when it deleted a binding, so a second remove of the same key returns
// false.
TEST(KeyMap, RemoveReportsWhetherTheKeyWasBound) {
    c_KeyMap map;
    map.add('U', undo, 0);
    EXPECT_TRUE(map.remove('U'));
    EXPECT_FALSE(map.remove('U'));
    EXPECT_TRUE(map.empty());
}

// Converts a function-key number to its code, counting from VK_F1: F(1) is VK_F1 and F(3) is VK_F1
// + 2.
constexpr uint32_t F(uint32_t number) {
    return VK_F1 + number - 1;
}

TEST(DefaultBindings, KeysCarryTheirDefaultCommands) {
    struct Case {
        uint32_t key;
        E_COMMAND command;
        int16_t parameter;
    };
    // These rows are spot checks: each key must be bound to exactly this command and parameter.
    // Numpad rows add the digit to VK_NUMPAD0, e.g. VK_NUMPAD0 + 9 for bookmark 9.
    const Case cases[] = {
        {KEY_ALT | 'P', copyMovesFormat, 1},
        {KEY_SHIFT | KEY_CTRL | KEY_ALT | 'P', copyMovesFormat, 7},
        {KEY_ALT | F(3), record, -2},
        {KEY_SHIFT | KEY_CTRL | KEY_ALT | F(3), record, 0},
        {KEY_SHIFT | KEY_CTRL | F(3), record, 2},
        {KEY_CTRL | KEY_ALT | F(3), record, 5},
        // Bound to record first, then taken over by the skin rows further down.
        {KEY_CTRL | F(3), useNetSkin, 1},
        {KEY_SHIFT | F(3), saveSkin, 1},
        {KEY_SHIFT | KEY_CTRL | 'X', screenShot, -1},
        {KEY_SHIFT | VK_BROWSER_BACK, undo, 0},
        {VK_BROWSER_BACK, undo, 1},
        {KEY_CTRL | VK_BROWSER_FORWARD, redo, 2},
        {KEY_SHIFT | KEY_ALT | VK_INSERT, paste, 3},
        {KEY_CTRL | KEY_ALT | VK_INSERT, copyMoves, -1},
        {KEY_CTRL | VK_END, lastLevel, 0},
        {KEY_SHIFT | KEY_CTRL | KEY_ALT | F(1), dumpFile, 0},
        {KEY_CTRL | 'O', loadState, 0},
        {KEY_SHIFT | KEY_ALT | 'L', copyLevel, 12},
        {KEY_ALT | 'R', ruler, 2},
        {KEY_CHAR | '\\', transform, 4},
        {KEY_CHAR | '/', transform, 7},
        {KEY_SHIFT | VK_RIGHT, transform, 9},
        {KEY_SHIFT | VK_DOWN, transform, 11},
        {'A', nextSkin, -1},
        {F(3), useSkin, 1},
        {F(8), useSkin, 6},
        {KEY_CTRL | F(8), useNetSkin, 6},
        {KEY_SHIFT | F(8), saveSkin, 6},
        {VK_UP, move, 3},
        {KEY_CTRL | KEY_ALT | VK_DOWN, loadLevel, -1},
        {KEY_SHIFT | KEY_ALT | VK_UP, loadErrorLevel, 1},
        {KEY_SHIFT | KEY_CTRL | VK_LEFT, loadUnsolvedLevel, -1},
        {KEY_CTRL | VK_UP, loadOkLevel, 1},
        {KEY_SHIFT | VK_ESCAPE, reloadLevel, 1},
        {KEY_ALT | F(9), showNotMoved, 0},
        {KEY_CHAR | '}', zoom, 3},
        {KEY_CHAR | '-', zoom, -1},
        {KEY_CTRL | VK_SUBTRACT, zoom, -3},
        {VK_ADD, zoom, 1},
        {KEY_CHAR | '`', autoResize, -1},
        {KEY_SHIFT | VK_END, jumpEnd, 2},
        {KEY_ALT | F(2), replaySolution, 1},
        {KEY_CTRL | F(12), solutionHelp, 1},
        {F(10), menu, 0},
        {KEY_SHIFT | KEY_CTRL | F(11), submitMF8, 0},
        {KEY_CTRL | '0', setBookmark, 0},
        {KEY_CTRL | (VK_NUMPAD0 + 9), setBookmark, 9},
        {'9', gotoBookmark, 9},
        {KEY_ALT | (VK_NUMPAD0 + 4), gotoBookmark, 4},
        {KEY_CTRL | 'F', autofill, 0},
    };
    c_KeyMap map;
    AddDefaultBindings(map, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(KeyCodeText(c.key));
        const r_KeyMapping* mapping = map.find(c.key);
        ASSERT_NE(mapping, nullptr);
        EXPECT_EQ(*mapping, (r_KeyMapping{c.command, c.parameter}));
    }
    // The defaults leave these keys unbound, including F(13), one past F12, and the lowercase
    // character key 'a'.
    for (const uint32_t unbound :
         {uint32_t{'B'}, KEY_WIN | VK_LEFT, F(4) | KEY_ALT, 'a' | KEY_CHAR, uint32_t{VK_F1 + 12}}) {
        SCOPED_TRACE(KeyCodeText(unbound));
        EXPECT_EQ(map.find(unbound), nullptr);
    }
}

// Shift+Up gives transform 10 when vertical is true and 11 otherwise; 11 is the same transform
// Shift+Down has.
TEST(DefaultBindings, ShiftUpFollowsTheVerticalMirrorChoice) {
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical);
        c_KeyMap map;
        AddDefaultBindings(map, vertical);
        const r_KeyMapping* mapping = map.find(KEY_SHIFT | VK_UP);
        ASSERT_NE(mapping, nullptr);
        EXPECT_EQ(*mapping, (r_KeyMapping{transform, static_cast<int16_t>(vertical ? 10 : 11)}));
    }
}

// AddDefaultBindings does not clear the map: Win+Q keeps help, while Left is overwritten with move
// 1. After Win+Q is removed, the map must equal fresh defaults, showing that no other entry was
// kept or lost.
TEST(DefaultBindings, AddingKeepsBindingsOfOtherKeysAndReplacesDefaultKeys) {
    c_KeyMap map;
    map.add(KEY_WIN | 'Q', help, 0);
    map.add(VK_LEFT, redo, 0);
    AddDefaultBindings(map, true);
    ASSERT_NE(map.find(KEY_WIN | 'Q'), nullptr);
    EXPECT_EQ(map.find(KEY_WIN | 'Q')->command, help);
    EXPECT_EQ(*map.find(VK_LEFT), (r_KeyMapping{move, 1}));

    c_KeyMap defaults;
    AddDefaultBindings(defaults, true);
    map.remove(KEY_WIN | 'Q');
    EXPECT_EQ(map, defaults);
}

} // namespace
