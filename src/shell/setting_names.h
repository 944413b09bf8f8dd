#pragma once

#include <string_view>

// Values of the global settings store that the controller reads at start-up and writes at
// shutdown.
inline constexpr std::string_view SETTING_LEVEL_NUMBER = "levelNo";
inline constexpr std::string_view SETTING_SKIN = "skin";
inline constexpr std::string_view SETTING_SKIN_INDEX = "skinNdx";
inline constexpr std::string_view SETTING_MAXIMISED = "zoom";
inline constexpr std::string_view SETTING_WINDOW_LEFT = "dialogL";
inline constexpr std::string_view SETTING_WINDOW_TOP = "dialogT";
inline constexpr std::string_view SETTING_WINDOW_RIGHT = "dialogR";
inline constexpr std::string_view SETTING_WINDOW_BOTTOM = "dialogB";
inline constexpr std::string_view SETTING_AUTOSAVED = "AutoSaved";
// The collection file (empty for pasted text) and the level number the autosaved moves were made
// on; only a start that restores exactly that level replays them.
inline constexpr std::string_view SETTING_AUTOSAVED_COLLECTION = "AutoSavedCollection";
inline constexpr std::string_view SETTING_AUTOSAVED_LEVEL = "AutoSavedLevelNo";
inline constexpr std::string_view SETTING_SCREENSHOT_FOLDER = "BMPpath";
// Whether the status row is shown (1) or hidden (0).
inline constexpr std::string_view SETTING_STATUS_ROW = "showStatusBar";
inline constexpr std::string_view SETTING_NORMAL_LOAD = "normalLoad";
inline constexpr std::string_view SETTING_MIN_RESIZABLE_SKIN = "MinResizableSkin";
inline constexpr std::string_view SETTING_OLD_PASTE_FOLDER = "PasteDir";
inline constexpr std::string_view SETTING_PASTE_FOLDER = "PastedDir";
inline constexpr std::string_view SETTING_OLD_PASTE_FILE = "PasteFile";
inline constexpr std::string_view SETTING_PASTE_FILE = "PastedFile";
// The current player's file (relative to the player folder when it lies there) and name, and
// whether the next start opens that player (0: the default player).
inline constexpr std::string_view SETTING_PLAYER_FILE = "userFname";
inline constexpr std::string_view SETTING_PLAYER_NAME = "user";
inline constexpr std::string_view SETTING_LOAD_PLAYER = "loadPlayer";
