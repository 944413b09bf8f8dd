#pragma once

#include "input/keywords.h"

#include <cstdint>
#include <span>
#include <string_view>

// Everything a key, a macro, a user button or the menu can ask of the program. Each command
// carries one signed 16-bit parameter; for switches 0 toggles, a positive value switches on and
// a negative one off.
enum class E_COMMAND : int32_t {
    none = 0,
    setBookmark = 1,
    gotoBookmark = 2,
    zoom = 3,
    firstLevel = 4,
    lastLevel = 5,
    loadLevel = 6,
    reloadLevel = 7,
    loadUnsolvedLevel = 8,
    loadErrorLevel = 9,
    loadOkLevel = 10,
    nextSkin = 11,
    useSkin = 12,
    useNetSkin = 13,
    saveSkin = 14,
    toggleNet = 15,
    showReachable = 16,
    showMovable = 17,
    showNotMoved = 18,
    copyLevel = 19,
    copyMoves = 20,
    copyMovesFormat = 21,
    paste = 22,
    ruler = 23,
    saveState = 24,
    loadState = 25,
    screenShot = 26,
    record = 27,
    undo = 28,
    redo = 29,
    help = 30,
    dumpFile = 31,
    removeDoubleLine = 32,
    transform = 33,
    move = 34,
    playMacro = 35,
    autoResize = 36,
    jumpEnd = 37,
    reloadAndMark = 38,
    replaySolution = 39,
    solutionHelp = 40,
    submitMF8 = 41,
    fullscreen = 42,
    statusbar = 43,
    menu = 44,
    autofill = 45,
    stopMacro = 46,
};

inline constexpr int32_t COMMAND_COUNT = 46;

// Text identifiers of the command names and tips: the name of command v is text 317 + v, its tip
// 364 + v (command 0 included).
inline constexpr int32_t COMMAND_NAME_TEXT_BASE = 317;
inline constexpr int32_t COMMAND_TIP_TEXT_BASE = 364;

// One row of the command table.
struct r_CommandInfo {
    E_COMMAND command;
    std::string_view keyword;     // used in key-mapping and macro files; empty for none
    std::string_view nameKey;     // text key of the display name
    std::string_view tipKey;      // text key of the tool-tip
    std::string_view defaultName; // shown when the language has no name
    std::string_view defaultTip;  // one line per parameter value
    std::string_view parameter;   // what the parameter means; empty when it is ignored

    int32_t nameTextId() const { return COMMAND_NAME_TEXT_BASE + static_cast<int32_t>(command); }
    int32_t tipTextId() const { return COMMAND_TIP_TEXT_BASE + static_cast<int32_t>(command); }
    bool usesParameter() const { return !parameter.empty(); }
};

// All rows in value order, from none (0) to the last command: row v describes command v.
std::span<const r_CommandInfo> CommandTable();

// The row of a command; the row of none for values outside the table.
const r_CommandInfo& CommandInfo(E_COMMAND command);

// The command keywords, case-sensitive, filled on first use.
const t_KeyWords<E_COMMAND>& CommandKeyWords();
