#include "shell/controller.h"
#include "shell/player_selection.h"
#include "shell/setting_names.h"
#include "storage/trov_file_check.h"

#include <algorithm>

using namespace TrovaskOptions;

namespace {

// The options of the retention counts, in the order of the measures.
constexpr std::array<IntOptions, MEASURE_COUNT> COUNT_OPTIONS = {
    ioBestPushN, ioBestMoveN, ioBestInlnN, ioBestChngN, ioBestStepN};

// The errors a check shows at most; the rest are counted.
constexpr size_t SHOWN_CHECK_ERRORS = 20;

std::string CheckReport(const std::string& path, const std::vector<std::string>& errors) {
    if (errors.empty()) {
        return "Player file <" + path + "> is sound.";
    }
    std::string report = "Player file <" + path + "> is damaged:";
    for (size_t i = 0; i < std::min(errors.size(), SHOWN_CHECK_ERRORS); ++i) {
        report += "\n" + errors[i];
    }
    if (errors.size() > SHOWN_CHECK_ERRORS) {
        report += "\n... and " + std::to_string(errors.size() - SHOWN_CHECK_ERRORS) + " more";
    }
    return report;
}

} // namespace

void c_MainController::SetPlayer(std::unique_ptr<c_TrovaskPlayer> player) {
    options_.SetPlayer(nullptr);
    playerOptions_.reset();
    player_ = std::move(player);
    if (player_ && player_->File() != nullptr) {
        playerOptions_ = std::make_unique<c_TrovFileOptions>(*player_->File());
        options_.SetPlayer(playerOptions_.get());
    } else {
        playerPath_.clear();
    }
    ReadRetentionCounts();
    ReadTickOptions();
    lookedUp_ = false;
    // Start-up shows everything once it has read the rest of its settings.
    if (started_) {
        RefreshTitle();
        RefreshSolutionField();
        RequestImmediateTick();
    }
}

void c_MainController::ReadRetentionCounts() {
    for (size_t i = 0; i < COUNT_OPTIONS.size(); ++i) {
        retention_.preserved[i] =
            std::clamp(Option(COUNT_OPTIONS[i]), int32_t{0}, MAX_PRESERVED_SOLUTIONS);
    }
    retention_.pushAddsMove = OptionOn(ioPushAddsMove);
}

std::string c_MainController::PlayerFolder() const {
    return FolderWithSeparator(store_.FilesFolder().string());
}

bool c_MainController::SelectPlayer(const std::string& path) {
    std::string chosen = path;
    if (chosen.empty()) {
        const std::optional<std::string> picked =
            platform_.FileDialog(PlayerFileDialog(PlayerFolder()));
        if (!picked) {
            ShowCurrentPlayerEntry();
            return false;
        }
        chosen = WithPlayerExtension(*picked);
    }
    const bool selected = OpenPlayer(chosen, chosen != DEFAULT_PLAYER_FILE, true);
    ShowCurrentPlayerEntry();
    return selected;
}

// The start opens the player of the last session, or the default player when "loadPlayer" is
// 0. A player that cannot be opened any more does not stop the game: the default player is used
// for this session, and the stored choice stays for the next start, as a player file on a drive
// that is away for now is there again later.
void c_MainController::OpenStartPlayer() {
    const bool lastPlayer = store_.readInt(SETTING_LOAD_PLAYER).value_or(1) != 0;
    const std::string file =
        lastPlayer ? store_.readString(SETTING_PLAYER_FILE, DEFAULT_PLAYER_FILE) : std::string();
    const bool opened = lastPlayer && OpenPlayer(file, file != DEFAULT_PLAYER_FILE, true);
    if (!opened && file != DEFAULT_PLAYER_FILE) {
        OpenPlayer(std::string(DEFAULT_PLAYER_FILE), false, false);
    }
    FillPlayerCombo();
}

// remember: the player is stored for the next start and put first among the recent players.
bool c_MainController::OpenPlayer(const std::string& path, bool askBeforeCreating, bool remember) {
    const std::string folder = PlayerFolder();
    c_PlayerFileOpening opening(platform_, retention_,
                                [this](std::string_view file) { ReportUnopenedFile(file); });
    c_PlayerFileOpening::r_Opened opened =
        opening.Open(PlayerFilePath(folder, path), askBeforeCreating);
    if (!opened.player) {
        return false;
    }
    if (started_ && player_) {
        // The window's states go with the player who leaves.
        SavePlayerOptions();
    }
    playerPath_ = opened.path;
    if (remember) {
        const std::string stored = PathInsideFolder(folder, opened.path);
        store_.writeString(SETTING_PLAYER_FILE, stored);
        store_.writeString(SETTING_PLAYER_NAME, PlayerDisplayName(opened.path));
        recentPlayers_ = WithRecentPlayer(recentPlayers_, stored, folder);
        FillPlayerCombo();
    }
    SetPlayer(std::move(opened.player));
    if (started_) {
        // The window shows the states of the player who came, so that they, and not those of the
        // player who left, go back into this player's file.
        ApplyChangedOptions();
    }
    return true;
}

void c_MainController::ShowCurrentPlayerEntry() {
    platform_.SelectComboEntry(
        c_Platform::E_COMBO::player,
        playerPath_.empty() ? -1 : FindPlayerEntry(recentPlayers_, playerPath_, PlayerFolder()));
}

void c_MainController::ValidatePlayer() {
    if (player_ && player_->File() != nullptr) {
        const std::vector<std::string> errors = CheckTrovFile(*player_->File());
        platform_.MessageBox(
            CheckReport(playerPath_, errors), MESSAGE_CAPTION, c_Platform::E_BUTTONS::ok,
            errors.empty() ? c_Platform::E_ICON::information : c_Platform::E_ICON::exclamation);
    }
    ShowCurrentPlayerEntry();
}

r_PreservedSolutionsChoice c_MainController::PreservedSolutionsChoice() const {
    return {retention_.preserved};
}

void c_MainController::AcceptPreservedSolutionsChoice(const r_PreservedSolutionsChoice& choice) {
    for (size_t i = 0; i < COUNT_OPTIONS.size(); ++i) {
        const int32_t count = std::clamp(choice.counts[i], int32_t{0}, MAX_PRESERVED_SOLUTIONS);
        if (count != retention_.preserved[i]) {
            options_.writeOption(COUNT_OPTIONS[i], count);
        }
    }
    ReadRetentionCounts();
    RefreshTitle();
}
