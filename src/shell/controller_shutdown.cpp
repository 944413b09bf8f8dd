#include "core/move_text.h"
#include "shell/controller.h"
#include "shell/setting_names.h"

using namespace TrovaskOptions;

void c_MainController::Shutdown() {
    if (!started_) {
        return;
    }
    store_.writeInt(SETTING_LEVEL_NUMBER, CurrentLevelNumber());
    store_.writeInt(SETTING_SKIN, skinSlot_);
    options_.writeOption(ioSkin, skinSlot_);
    if (skinSlot_ == static_cast<int32_t>(SKIN_SLOT_COUNT)) {
        options_.writeOption(soSkinFname7, skinFiles_[SKIN_SLOT_COUNT - 1]);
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
// them; a solved level has nothing left to keep.
void c_MainController::AutoSaveMoves() {
    if (!OptionOn(ioAutoSave) || actionState_ == ACTION_FINISH || play_.Level() == nullptr) {
        return;
    }
    std::string moves = MoveRecord();
    PlainMoves(moves);
    if (!moves.empty()) {
        store_.writeString(SETTING_AUTOSAVED, moves);
    }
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

// Without a player the option reader stores nothing: these states belong to a player.
void c_MainController::SavePlayerOptions() {
    options_.writeOption(ioIMstate, flags_.instantMove ? 1 : 0);
    options_.writeOption(ioFullMode, flags_.fullMode ? 1 : 0);
    options_.writeOption(ioRecordMode, flags_.recordMode ? 1 : 0);
    options_.writeOption(ioShowUserTB, userToolBar_);
    options_.writeOption(ioShowRuler, rulerMode_);
}
