/*
 * Fills a key map with the program's built-in key bindings. A local table lists one row per key or
 * run of keys, and AddDefaultBindings expands each row into single map.add calls in table order.
 * Key codes are built by OR-ing modifier bits into a base code. Letters and digits appear as plain
 * characters, punctuation goes through character(), and function keys go through VK_F. The only
 * choice left to the caller is whether Shift+Up gives the vertical or the horizontal mirror.
 */
#include "input/key_codes.h"
#include "input/key_map.h"

namespace {

// A row of the default table: `count` keys from `key` on get the parameters from `parameter` on,
// both counting up by one (F3..F8 -> 1..6, '0'..'9' -> 0..9).
struct r_DefaultBinding {
    // The base key code with its modifier bits already OR-ed in; a run counts up from here.
    uint32_t key;
    E_COMMAND command;
    // The parameter of the first key; each later key in a run adds its offset to it.
    int16_t parameter;
    // Defaults to 1 for a single key, so most rows need only three values.
    uint32_t count = 1;
};

constexpr uint32_t ALT = KEY_ALT;
constexpr uint32_t CTRL = KEY_CTRL;
constexpr uint32_t SHIFT = KEY_SHIFT;

// Function-key numbers count from 1: VK_F(1) is VK_F1 and VK_F(3) is VK_F1 + 2. This assumes the
// function-key codes are consecutive.
constexpr uint32_t VK_F(uint32_t number) {
    return VK_F1 + number - 1;
}
constexpr uint32_t character(char ch) {
    // The char passes through unsigned char first, so a byte above 127 does not sign-extend and
    // set the high bits of the code.
    return KEY_CHAR | static_cast<unsigned char>(ch);
}

} // namespace

void AddDefaultBindings(c_KeyMap& map, bool upArrowIsVerticalMirror) {
    using enum E_COMMAND;
    // In the command table, transform 10 is the vertical mirror and 11 the horizontal one. When
    // the flag is false, Shift+Up and Shift+Down both give 11.
    const int16_t shiftUpTransform = upArrowIsVerticalMirror ? 10 : 11;
    // clang-format off
    const r_DefaultBinding table[] = {
        {ALT | 'P', copyMovesFormat, 1}, {CTRL | 'P', copyMovesFormat, 2},
        {CTRL | ALT | 'P', copyMovesFormat, 3},
        {SHIFT | ALT | 'P', copyMovesFormat, 5}, {SHIFT | CTRL | 'P', copyMovesFormat, 6},
        {SHIFT | CTRL | ALT | 'P', copyMovesFormat, 7},
        {ALT | VK_F(3), record, -2},
        {SHIFT | CTRL | ALT | VK_F(3), record, 0}, {SHIFT | CTRL | VK_F(3), record, 2},
        {CTRL | ALT | VK_F(3), record, 5}, {CTRL | VK_F(3), record, 8},
        {SHIFT | VK_F(3), record, 9},
        {SHIFT | 'X', screenShot, 0}, {SHIFT | CTRL | 'X', screenShot, -1},
        {SHIFT | VK_BACK, undo, 0}, {SHIFT | VK_BROWSER_BACK, undo, 0},
        {VK_BACK, undo, 1}, {VK_BROWSER_BACK, undo, 1},
        {SHIFT | VK_SPACE, redo, 0}, {SHIFT | VK_BROWSER_FORWARD, redo, 0},
        {VK_SPACE, redo, 1}, {VK_BROWSER_FORWARD, redo, 1},
        {CTRL | VK_SPACE, redo, 2}, {CTRL | VK_BROWSER_FORWARD, redo, 2},
        {CTRL | 'V', paste, 0}, {SHIFT | VK_INSERT, paste, 0},
        {SHIFT | CTRL | 'V', paste, 1}, {SHIFT | CTRL | VK_INSERT, paste, 1},
        {CTRL | 'I', paste, 2},
        {CTRL | ALT | 'V', paste, 3}, {SHIFT | ALT | VK_INSERT, paste, 3},
        {CTRL | 'C', copyMoves, 0}, {CTRL | VK_INSERT, copyMoves, 0},
        {CTRL | ALT | 'C', copyMoves, -1}, {CTRL | ALT | VK_INSERT, copyMoves, -1},
        {CTRL | VK_HOME, firstLevel, 0}, {CTRL | VK_END, lastLevel, 0},
        {VK_F(1), help, 0},
        {SHIFT | CTRL | ALT | VK_F(1), dumpFile, 0},
        {CTRL | 'D', loadState, 0}, {CTRL | 'O', loadState, 0},
        {CTRL | 'S', saveState, 0},
        {ALT | 'D', removeDoubleLine, 0},
        {CTRL | 'L', copyLevel, 0}, {SHIFT | CTRL | 'L', copyLevel, 1},
        {CTRL | ALT | 'L', copyLevel, 2}, {SHIFT | CTRL | ALT | 'L', copyLevel, 3},
        {CTRL | 'M', copyLevel, 4},
        {ALT | 'L', copyLevel, 10}, {SHIFT | ALT | 'L', copyLevel, 12},
        {CTRL | 'R', ruler, 1}, {ALT | 'R', ruler, 2},
        {SHIFT | 'O', transform, 0}, {SHIFT | 'H', transform, 1}, {SHIFT | 'V', transform, 2},
        {SHIFT | 'U', transform, 3}, {character('\\'), transform, 4},
        {SHIFT | 'L', transform, 5}, {SHIFT | 'R', transform, 6}, {character('/'), transform, 7},
        {SHIFT | VK_LEFT, transform, 8}, {SHIFT | VK_RIGHT, transform, 9},
        {SHIFT | VK_UP, transform, shiftUpTransform},
        {SHIFT | VK_DOWN, transform, 11},
        {CTRL | 'N', toggleNet, 1},
        {'A', nextSkin, -1}, {'S', nextSkin, 1},
        {VK_F(3), useSkin, 1, 6},
        {CTRL | VK_F(3), useNetSkin, 1, 6},
        {SHIFT | VK_F(3), saveSkin, 1, 6},
        {VK_LEFT, move, 1}, {VK_RIGHT, move, 2}, {VK_UP, move, 3}, {VK_DOWN, move, 4},
        {ALT | VK_LEFT, loadLevel, -1}, {CTRL | ALT | VK_LEFT, loadLevel, -1},
        {ALT | VK_DOWN, loadLevel, -1}, {CTRL | ALT | VK_DOWN, loadLevel, -1},
        {ALT | VK_RIGHT, loadLevel, 1}, {CTRL | ALT | VK_RIGHT, loadLevel, 1},
        {ALT | VK_UP, loadLevel, 1}, {CTRL | ALT | VK_UP, loadLevel, 1},
        {SHIFT | ALT | VK_LEFT, loadErrorLevel, -1}, {SHIFT | ALT | VK_DOWN, loadErrorLevel, -1},
        {SHIFT | ALT | VK_RIGHT, loadErrorLevel, 1}, {SHIFT | ALT | VK_UP, loadErrorLevel, 1},
        {SHIFT | CTRL | VK_LEFT, loadUnsolvedLevel, -1},
        {SHIFT | CTRL | VK_DOWN, loadUnsolvedLevel, -1},
        {SHIFT | CTRL | VK_RIGHT, loadUnsolvedLevel, 1},
        {SHIFT | CTRL | VK_UP, loadUnsolvedLevel, 1},
        {CTRL | VK_LEFT, loadOkLevel, -1}, {CTRL | VK_DOWN, loadOkLevel, -1},
        {CTRL | VK_RIGHT, loadOkLevel, 1}, {CTRL | VK_UP, loadOkLevel, 1},
        {VK_ESCAPE, reloadLevel, 0}, {SHIFT | VK_ESCAPE, reloadLevel, 1},
        {CTRL | VK_F(9), showMovable, 0}, {ALT | VK_F(9), showNotMoved, 0},
        {VK_F(9), showReachable, 0},
        {'M', playMacro, 0}, {SHIFT | 'M', playMacro, 1},
        {character('='), zoom, 0},
        {character(']'), zoom, 1}, {character('+'), zoom, 1}, {character('}'), zoom, 3},
        {character('['), zoom, -1}, {character('-'), zoom, -1}, {character('{'), zoom, -3},
        {VK_SUBTRACT, zoom, -1}, {SHIFT | VK_SUBTRACT, zoom, -3}, {CTRL | VK_SUBTRACT, zoom, -3},
        {VK_ADD, zoom, 1}, {SHIFT | VK_ADD, zoom, 3}, {CTRL | VK_ADD, zoom, 3},
        {character('*'), autoResize, 0}, {character('`'), autoResize, -1},
        {character('#'), autoResize, -1},
        {VK_END, jumpEnd, 0}, {SHIFT | VK_END, jumpEnd, 2},
        {VK_HOME, reloadAndMark, 0}, {SHIFT | VK_HOME, reloadAndMark, 1},
        {VK_F(2), replaySolution, 0}, {SHIFT | VK_F(2), replaySolution, 1},
        {ALT | VK_F(2), replaySolution, 1}, {CTRL | VK_F(2), replaySolution, 2},
        {VK_F(12), solutionHelp, 0}, {CTRL | VK_F(12), solutionHelp, 1},
        {VK_F(10), menu, 0},
        {VK_F(11), fullscreen, 0},
        {CTRL | VK_F(11), statusbar, 0},
        {CTRL | ALT | VK_F(11), submitMF8, 0}, {SHIFT | CTRL | VK_F(11), submitMF8, 0},
        {CTRL | '0', setBookmark, 0, 10}, {CTRL | VK_NUMPAD0, setBookmark, 0, 10},
        {'0', gotoBookmark, 0, 10}, {VK_NUMPAD0, gotoBookmark, 0, 10},
        {ALT | '0', gotoBookmark, 0, 10}, {ALT | VK_NUMPAD0, gotoBookmark, 0, 10},
        {CTRL | 'F', autofill, 0},
    };
    // clang-format on
    for (const r_DefaultBinding& row : table) {
        // Each run of count keys is expanded key by key. Example: {VK_F(3), useSkin, 1, 6} binds
        // F3..F8 to parameters 1..6, and {CTRL | '0', setBookmark, 0, 10} binds Ctrl+'0'..Ctrl+'9'
        // to 0..9.
        for (uint32_t i = 0; i < row.count; ++i) {
            // Adding i to the whole code changes only the base key, as long as the run stays
            // within the base key's bits. The parameter + i is computed as int and cast back to 16
            // bits.
            map.add(row.key + i, row.command, static_cast<int16_t>(row.parameter + i));
        }
    }
}
