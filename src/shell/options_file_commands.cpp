#include "input/options_exchange.h"
#include "shell/controller.h"
#include "shell/player_selection.h"

using namespace TrovaskOptions;

namespace {

constexpr std::string_view OPTIONS_FILE_EXTENSION = ".ini";
constexpr std::string_view EXPORT_TITLE = "Select options file to export to";
constexpr std::string_view IMPORT_TITLE = "Select options file to import";
constexpr std::string_view IMPORT_NEEDS_PLAYER =
    "Options are imported only into a player's file. Select a player first.";

c_Platform::r_FileDialog OptionsFileDialog(bool save) {
    return c_Platform::TextExchangeDialog(save, save ? EXPORT_TITLE : IMPORT_TITLE,
                                          OPTIONS_FILE_EXTENSION);
}

} // namespace

// The window states go into the options first, so that the file holds what the player sees. The
// header line names the player as the player combo does: the file name without its folder and
// extension.
bool c_MainController::ExportOptionsToFile() {
    const std::optional<std::string> path = platform_.FileDialog(OptionsFileDialog(true));
    if (!path) {
        return false;
    }
    SavePlayerOptions();
    const std::string playerName =
        options_.player() != nullptr ? PlayerDisplayName(playerPath_) : std::string();
    if (!ExportOptions(*path, options_.player(), store_, platform_.LocalTime(), playerName)) {
        ReportUnopenedFile(*path);
        return false;
    }
    return true;
}

bool c_MainController::ImportOptionsFromFile() {
    c_PlayerOptions* player = options_.player();
    if (player == nullptr) {
        platform_.MessageBox(IMPORT_NEEDS_PLAYER, MESSAGE_CAPTION, c_Platform::E_BUTTONS::ok,
                             c_Platform::E_ICON::information);
        return false;
    }
    const std::optional<std::string> path = platform_.FileDialog(OptionsFileDialog(false));
    if (!path) {
        return false;
    }
    if (!ImportOptionsFile(*path, player)) {
        ReportUnopenedFile(*path);
        return false;
    }
    ApplyChangedOptions();
    return true;
}

// The window states would otherwise go back into the options at shutdown with their old values.
void c_MainController::ApplyChangedOptions() {
    const bool wasOnTop = flags_.stayOnTop;
    ApplyPlayerOptions();
    if (flags_.stayOnTop != wasOnTop) {
        platform_.SetTopMost(flags_.stayOnTop);
    }
    ReadTickOptions();
    ReadRetentionCounts();
    SetSpeedIndex(runningSpeedIndex_, true);
    RefreshTitle();
    RefreshCounters(true);
    platform_.InvalidateBoard();
}
