#include "input/options.h"
#include "shell/controller.h"
#include "shell/history_text.h"
#include "shell/setting_names.h"

using namespace TrovaskOptions;

void c_MainController::Shutdown() {
    if (!started_) {
        return;
    }
    store_.writeInt(SETTING_LEVEL_NUMBER, CurrentLevelNumber());
    store_.writeInt(SETTING_SKIN, skinSlot_);
    if (skinSlot_ == static_cast<int32_t>(SKIN_SLOT_COUNT)) {
        // The start reads the slot files from the global store, before any player is open.
        const std::string& file = skinFiles_[SKIN_SLOT_COUNT - 1];
        store_.writeString(kStrOptionTable[soSkinFname7].name, file);
        options_.writeOption(soSkinFname7, file);
    }
    AutoSaveMoves();
    WriteRecentList(store_, RECENT_COLLECTION_PREFIX, recentCollections_);
    WriteRecentList(store_, RECENT_PLAYER_PREFIX, recentPlayers_);
    if (!flags_.fullScreen) {
        SaveWindowPlacement();
    }
    SavePlayerOptions();
    platform_.StopTimer();
    store_.Close();
    started_ = false;
}

// Every move of the level is kept, those undone included, so that the next start can replay
// them on that level; a solved level has nothing left to keep. Without moves on the level in
// play, the moves waiting for another level are kept for that level, and else what an earlier
// session stored stays for its level.
void c_MainController::AutoSaveMoves() {
    if (!OptionOn(ioAutoSave) || actionState_ == ACTION_FINISH) {
        return;
    }
    std::string moves = MoveRecord();
    int32_t level = loadedIndex_ + 1;
    if (!HasMoves(moves) && replayLevelTag_ > 0) {
        moves = Reversed(play_.RedoStack());
        level = replayLevelTag_;
    }
    // Kept for the level as stored, whatever orientation it is shown in.
    moves = PlainMovesOfLevel(std::move(moves), ShownOrientation());
    if (moves.empty() || level <= 0) {
        return;
    }
    store_.writeString(SETTING_AUTOSAVED, moves);
    store_.writeInt(SETTING_AUTOSAVED_LEVEL, level);
    store_.writeString(SETTING_AUTOSAVED_COLLECTION, collectionSettings_.Source().path);
}

void c_MainController::SaveWindowPlacement() {
    const c_Platform::r_Placement placement = platform_.WindowPlacement();
    if (skinIndex_ == -1) {
        store_.deleteInt(SETTING_SKIN_INDEX);
    } else {
        store_.writeInt(SETTING_SKIN_INDEX, skinIndex_);
    }
    if (placement.maximised) {
        store_.writeInt(SETTING_MAXIMISED, 1);
    } else {
        store_.deleteInt(SETTING_MAXIMISED);
    }
    store_.writeInt(SETTING_WINDOW_LEFT, placement.normal.left);
    store_.writeInt(SETTING_WINDOW_RIGHT, placement.normal.right);
    store_.writeInt(SETTING_WINDOW_TOP, placement.normal.top);
    store_.writeInt(SETTING_WINDOW_BOTTOM, placement.normal.bottom);
    store_.writeString(SETTING_SCREENSHOT_FOLDER, bmpPath_);
}

void c_MainController::SavePlayerOptions() {
    options_.writeOption(ioSkin, skinSlot_);
    options_.writeOption(ioIMstate, flags_.instantMove ? 1 : 0);
    options_.writeOption(ioFullMode, flags_.fullMode ? 1 : 0);
    options_.writeOption(ioRecordMode, flags_.recordMode ? 1 : 0);
    options_.writeOption(ioShowUserTB, userToolBar_);
    options_.writeOption(ioShowRuler, rulerMode_);
    options_.writeOption(ioStayOnTop, flags_.stayOnTop ? 1 : 0);
    store_.writeInt(SETTING_STATUS_ROW, flags_.statusRow ? 1 : 0);
}
