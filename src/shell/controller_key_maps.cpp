/*
 * Chooses which key bindings the controller uses. A shared map comes from a global keys player
 * file when the option asks for it and that file opens. Otherwise the map is the open player's own
 * map or a window-level map. The global file is opened once and cached. A failed open sets a flag
 * that keeps ActiveKeyMap on the own map afterwards.
 */
#include "shell/controller.h"
#include "shell/player_selection.h"
#include "storage/utf8_path.h"

using namespace TrovaskOptions;

const c_KeyMap& c_MainController::ActiveKeyMap() {
    if (!globalKeysFailed_ && OptionOn(ioUseGlobalKeys)) {
        if (const c_TrovaskPlayer* shared = GlobalKeys()) {
            return shared->keyMap;
        }
    }
    return OwnKeyMap();
}

c_KeyMap& c_MainController::OwnKeyMap() {
    // The player's map is used only while that player has an open file.
    return player_ && player_->File() != nullptr ? player_->keyMap : windowKeyMap_;
}

c_KeyMap c_MainController::DefaultBindings() {
    return DefaultKeyMap(player_ == nullptr || OptionOn(ioUseUpArrowAsVmirror));
}

c_TrovaskPlayer* c_MainController::GlobalKeys() {
    if (globalKeys_) {
        return globalKeys_.get();
    }
    auto store = std::make_unique<c_TrovaskPlayer>(retention_);
    const std::string path = Utf8FromPath(store_.FilesFolder() / GLOBAL_KEYS_FILE);
    int result = OpenOrCreatePlayerFile(*store, path);
    // A version-2 result reopens the file in upgrading mode, and that second result decides
    // success.
    if (result == TROV_VERSION_2) {
        result = store->Open(path, TROV_OPEN_UPGRADING);
    }
    if (result != TROV_OPEN_OK) {
        globalKeysFailed_ = true;
        ReportUnopenedFile(GLOBAL_KEYS_FILE);
        return nullptr;
    }
    globalKeysFailed_ = false;
    globalKeys_ = std::move(store);
    return globalKeys_.get();
}

void c_MainController::ReportUnopenedFile(std::string_view name) {
    platform_.MessageBox(
        Text(TEXT_CANT_OPEN_FILE, "Can not open file") + " <" + std::string(name) + ">",
        MESSAGE_CAPTION, c_Platform::E_BUTTONS::ok, c_Platform::E_ICON::exclamation);
}
