/*
 * Holds the fixed command table, with one row per command from none up to the last, and the
 * lookups over it. The array has COMMAND_COUNT + 1 rows because row 0 is none, so adding a command
 * means raising COMMAND_COUNT and inserting its row at the index equal to its value. A
 * compile-time check enforces that position rule, which lets CommandInfo index the array by value
 * without searching. Each row carries the keyword used in files, the text keys, the built-in name
 * and tip, and a parameter summary whose emptiness decides usesParameter. The keywords also feed
 * the lookup table that CommandKeyWords builds.
 */
#include "input/commands.h"

#include <array>

namespace {

using enum E_COMMAND;

// clang-format off
constexpr std::array<r_CommandInfo, COMMAND_COUNT + 1> commandTable{{
    {none, "", "cmdNone", "cmdTipNone", "", "", ""},
    {setBookmark, "setBookmark", "cmdSetBookmark", "cmdTipSetBookmark", "set bookmark",
     "set a bookmark (parameter 0..9)",
     "bookmark 0..9"},
    {gotoBookmark, "gotoBookmark", "cmdGotoBookmark", "cmdTipGotoBookmark", "goto bookmark",
     "goto bookmark (parameter 0..9)",
     "bookmark 0..9"},
    {zoom, "zoom", "cmdZoom", "cmdTipZoom", "zoom level",
     "zoom (parameter -100..100)",
     "step -100..100, 0 resets"},
    {firstLevel, "firstLevel", "cmdFirstLevel", "cmdTipFirstLevel", "goto first level",
     "goto first level of collection",
     ""},
    {lastLevel, "lastLevel", "cmdLastLevel", "cmdTipLastLevel", "goto last level",
     "goto last level of collection",
     ""},
    {loadLevel, "loadLevel", "cmdLoadLevel", "cmdTipLoadLevel", "load level",
     "load level for play (parameter: level number)",
     "level offset; 0 reloads the current level"},
    {reloadLevel, "reloadLevel", "cmdReloadLevel", "cmdTipReloadLevel", "reload level",
     "reload current level\n(parameter 0 - just reload, 1 - shrink)",
     "0 just reload, 1 shrink"},
    {loadUnsolvedLevel, "loadUnsolvedLevel", "cmdLoadUnsolvedLevel", "cmdTipLoadUnsolvedLevel",
     "goto unsolved level",
     "find and load next unsolved level (parameter +1/-1)",
     "+1 next, -1 previous (0 counts as +1)"},
    {loadErrorLevel, "loadErrorLevel", "cmdLoadErrorLevel", "cmdTipLoadErrorLevel",
     "goto level with error",
     "find and load next wrong level (parameter +1/-1)",
     "+1 next, -1 previous (0 counts as +1)"},
    {loadOkLevel, "loadOkLevel", "cmdLoadOKlevel", "cmdTipLoadOKlevel", "goto OK level",
     "find and load next OK level (parameter +1/-1)",
     "+1 next, -1 previous (0 counts as +1)"},
    {nextSkin, "nextSkin", "cmdNextSkin", "cmdTipNextSkin", "next skin",
     "use next skin from skin folder",
     "step through the skin folder"},
    {useSkin, "useSkin", "cmdUseSkin", "cmdTipUseSkin", "use skin",
     "use skin (parameter 1..6, 0 - reload last)",
     "skin slot 1..6, 0 reload last"},
    {useNetSkin, "useNetSkin", "cmdUseNetSkin", "cmdTipUseNetSkin", "use skin with net",
     "use skin with opposite to options net setting\n(parameter 1..6, 0 - reload last)",
     "skin slot 1..6, 0 reload last"},
    {saveSkin, "saveSkin", "cmdSaveSkin", "cmdTipSaveSkin", "mark skin for use",
     "save current skin as skin with number provided as parameter (1..6)",
     "skin slot 1..6"},
    {toggleNet, "toggleNet", "cmdToggleNet", "cmdTipToggleNet", "toggle skin net",
     "toggle skin net",
     ""},
    {showReachable, "showReachable", "cmdShowReachable", "cmdTipShowReachable",
     "show reachable boxes",
     "Show reachable cells (by man or box)\n0=toggle, 1=on, -1=off",
     "0 toggle, 1 on, -1 off"},
    {showMovable, "showMovable", "cmdShowMovable", "cmdTipShowMovable", "show movable boxes",
     "Show movable boxes 0=toggle, 1=on, -1=off",
     "0 toggle, 1 on, -1 off"},
    {showNotMoved, "showNotMoved", "cmdShowNotMoved", "cmdTipShowNotMoved",
     "show not moved boxes",
     "Show not moved boxes 0=toggle, 1=on, -1=off",
     "0 toggle, 1 on, -1 off"},
    {copyLevel, "copyLevel", "cmdCopyLevel", "cmdTipCopyLevel", "copy level to clipboard",
     "0 copy level\n1 copy level with run-length packed solution\n"
     "2 copy level using '-' instead of space\n3 copy level as used by the MF8 group\n"
     "4 copy level normally and in the MF8 form\n5 as 1 with lower-case solution\n"
     "6 as 1 with brackets in the run-length form\n7 as 1 with lower-case solution and brackets\n"
     "10 copy level without solution\n12 as 2 without solution",
     "0 normal, 1 run-length packed, 2 '-' for space, 3 MF8 form, 4 normal plus MF8 form, "
     "5 as 1 with lower-case solution, 6 as 1 with brackets, "
     "7 as 1 with lower-case solution and brackets, 10 normal without solution, "
     "12 as 2 without solution"},
    {copyMoves, "copyMoves", "cmdCopyMoves", "cmdTipCopyMoves", "copy moves to clipboard",
     "0 copy the moves made\n1 copy in push format\n2 copy in push format with marked boxes\n"
     "3 copy in push format without go-through\n4 copy without push format\n"
     "-1 copy the moves of the redo buffer",
     "0 the moves made, 1 push format, 2 push format with marked boxes, "
     "3 push format without go-through, 4 no push format, "
     "-1 (or 5 and more) the redo buffer"},
    {copyMovesFormat, "copyMovesFormat", "cmdCopyMovesFmt", "cmdTipCopyMovesFmt",
     "set copy moves format",
     "1 push format for the next copy\n2 push format with marked boxes for the next copy\n"
     "3 push format without go-through for the next copy\n"
     "5, 6, 7 as 1, 2, 3 until changed\nagain to clear the chosen format",
     "1, 2, 3 for the next copy only; 5, 6, 7 the same formats until the next change; "
     "clears a chosen format"},
    {paste, "paste", "cmdPaste", "cmdTipPaste", "paste",
     "0 paste level or moves\n1 paste moves, stop at first box change\n"
     "2 paste moves instantly\n3 paste moves, stop at first step",
     "0 paste; for pasted moves 1 stop at first box change, 2 instantly, 3 stop at first step"},
    {ruler, "ruler", "cmdRuler", "cmdTipRuler", "change ruler",
     "0 ruler off\n1 toggle alpha-num ruler\n2 toggle num-num ruler\n"
     "3 cycle off, alpha-num, num-num\n-1 alpha-num ruler\n-2 num-num ruler",
     "0 off, 1 toggle alpha-num, 2 toggle num-num, 3 cycle, -1 set alpha-num, -2 set num-num"},
    {saveState, "saveState", "cmdSaveState", "cmdTipSaveState", "save current state",
     "save current state (moves and position) to a file",
     ""},
    {loadState, "loadState", "cmdLoadState", "cmdTipLoadState", "load saved state",
     "load state (moves and position) from file",
     ""},
    {screenShot, "screenShot", "cmdScreenShot", "cmdTipScreenShot", "make a screen shot",
     "0 make a screen shot of a current level\n-1 make a screen shot of all levels",
     "0 current level, -1 all levels"},
    {record, "record", "cmdRecord", "cmdTipRecord", "record",
     "-2 select recording folder\n0 toggle recording\n1 start recording\n-1 stop recording\n"
     "2 toggle BMP/PNG\n3 record BMP\n4 record PNG\n5 toggle window/level area\n"
     "6 record window\n7 record level area\n8 start from frame 0 (or stop)\n"
     "9 continue (or stop)\n10 start from frame 0\n11 continue\n12 stop",
     "-2 ask for folder, 0 toggle, 1 start, -1 stop, 2 toggle BMP/PNG, 3 BMP, 4 PNG, "
     "5 toggle window/level area, 6 window, 7 level, 8 start from frame 0 (or stop), "
     "9 continue (or stop), 10 start from frame 0, 11 continue, 12 stop"},
    {undo, "undo", "cmdUndo", "cmdTipUndo", "undo",
     "0 undo one move\n1 undo pushing box",
     "0 one move, any other value back to the previous push"},
    {redo, "redo", "cmdRedo", "cmdTipRedo", "redo",
     "0 redo one move\n1 redo pushing box\n2 continue nonstop redo",
     "0 one move, 1 to the next push, 2 non-stop"},
    {help, "help", "cmdHelp", "cmdTipHelp", "help",
     "show help",
     ""},
    {dumpFile, "dumpFile", "cmdDumpFile", "cmdTipDumpFile", "dump to file",
     "used for reporting problems",
     ""},
    {removeDoubleLine, "removeDoubleLine", "cmdDelDblLn", "cmdTipDelDblLn", "delete double lines",
     "remove double lines in clipboard",
     ""},
    {transform, "transform", "cmdXform", "cmdTipXform", "transform",
     "0..7 transform original level\n8 rotate left\n9 rotate right\n10 vertical mirror\n"
     "11 horizontal mirror",
     "0..7 absolute transform; 8 rotate left, 9 rotate right, 10 vertical mirror, "
     "11 horizontal mirror"},
    {move, "move", "cmdMove", "cmdTipMove", "make a move",
     "1 move left\n2 move right\n3 move up\n4 move down",
     "1 left, 2 right, 3 up, 4 down"},
    {playMacro, "playMacro", "cmdPlayMacro", "cmdTipPlayMacro", "play macro",
     "play macro from macro dialog\n0 play selected macro, 1 play new macro",
     "0 selected macro, 1 new (unsaved) macro"},
    {autoResize, "autoResize", "cmdAutoResize", "cmdTipAutoResize", "auto resize",
     "0 toggle auto resizing\n1 switch resizing algorithm",
     "0 toggle auto-resizing, 1 switch the resizing algorithm"},
    {jumpEnd, "jumpEnd", "cmdJumpEnd", "cmdTipJumpEnd", "jump to end",
     "0 jump to end of replay\n1 show untouched boxes\n"
     "-1 jump to end without showing untouched boxes\n2 show untouched boxes without jumping",
     "0 jump to end, 1 show untouched boxes, -1 jump without showing untouched, "
     "2 show untouched without jumping"},
    {reloadAndMark, "reloadAndMark", "cmdReloadAndMark", "cmdTipReloadAndMark",
     "reload and mark",
     "reload level and mark not moved boxes\n0 only when level is finished\n1 always",
     "0 only when the level is finished, 1 always"},
    {replaySolution, "replaySolution", "cmdReplaySolution", "cmdTipReplaySolution",
     "replay solution",
     "0 replay solution\n1 replay solution (step-by-step)\n"
     "2 replay solution (stopping on box change)",
     "0 replay, 1 step by step, 2 stop at each box change"},
    {solutionHelp, "solutionHelp", "cmdSolutionHelp", "cmdTipSolutionHelp", "solution help",
     "0 open solution web page of level\n1 copy link to solution web page to clipboard",
     "0 open the solution site for the level, 1 put its link in the clipboard"},
    {submitMF8, "submitMF8", "cmdSubmitMF8", "cmdTipSubmitMF8", "submit solution to MF8 group",
     "submit solution to MF8 group",
     ""},
    {fullscreen, "fullscreen", "cmdFullscreen", "cmdTipFullscreen", "full screen mode",
     "0 toggle full screen mode.\n1 use full screen mode.\n"
     "-1 switch to normal (not full screen) mode.",
     "0 toggle, 1 on, -1 off"},
    {statusbar, "statusbar", "cmdStatusbar", "cmdTipStatusbar", "status bar",
     "0 toggle status/menu bar.\n1 show status/menu bar.\n-1 hide status/menu bar.",
     "0 toggle, 1 show, -1 hide"},
    {menu, "menu", "cmdMenu", "cmdTipMenu", "menu",
     "show menu",
     ""},
    {autofill, "autofill", "cmdAutoFill", "cmdTipAutoFill", "auto fill targets",
     "auto fill targets pushing nearest boxes there",
     ""},
    {stopMacro, "stopMacro", "cmdStopMacro", "cmdTipStopMacro", "stop macro",
     "stop macro execution",
     ""},
}};
// clang-format on

// Row v must describe command v, or lookups by value would hand out the wrong row.
constexpr bool rowsFollowValues() {
    // Every row is checked, none included. The function is called only from the static_assert
    // below, so the loop runs while compiling.
    for (std::size_t i = 0; i < commandTable.size(); ++i) {
        // Example: row 19 must hold copyLevel, whose value is 19. A row moved one place up or down
        // fails here.
        if (static_cast<std::size_t>(commandTable[i].command) != i) {
            return false;
        }
    }
    return true;
}
// If the array has fewer initialisers than COMMAND_COUNT + 1, the missing trailing rows are
// value-initialised with command none, so they fail this check as well. Too many initialisers fail
// to compile at all.
static_assert(rowsFollowValues());

} // namespace

// The span covers all COMMAND_COUNT + 1 rows, with none first, and points into a static array, so
// it stays valid for the whole run.
std::span<const r_CommandInfo> CommandTable() {
    return commandTable;
}

const r_CommandInfo& CommandInfo(E_COMMAND command) {
    // The check works on the integer value, because a cast can put any int32_t into E_COMMAND.
    const auto value = static_cast<int32_t>(command);
    // Values below 0 or above COMMAND_COUNT, such as 47, get row 0 rather than reading past the
    // array. Callers then see empty strings and a command that uses no parameter.
    if (value < 0 || value > COMMAND_COUNT) {
        return commandTable[0];
    }
    // Index v holds command v, as the static_assert proved.
    return commandTable[static_cast<std::size_t>(value)];
}

const t_KeyWords<E_COMMAND>& CommandKeyWords() {
    // The function-local static is built once, on the first call. C++ guarantees that this first
    // initialisation runs only once, even when threads reach it together.
    static const t_KeyWords<E_COMMAND> table = [] {
        t_KeyWords<E_COMMAND> keywords(false, 1);
        // subspan(1) skips row 0, so the empty keyword of none is never added and cannot be
        // matched.
        for (const r_CommandInfo& info : CommandTable().subspan(1)) {
            // Each keyword is stored together with the command of its row.
            keywords.add(info.keyword, info.command);
        }
        return keywords;
    }();
    // The returned reference points at the static table and stays valid after the call returns.
    return table;
}
