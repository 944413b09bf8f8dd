#include "shell/controller.h"

#include <filesystem>

using namespace TrovaskOptions;

namespace {

// Opens a player-format file, upgrading an older one, or creates it when it does not exist.
int OpenOrCreate(c_TrovaskPlayer& store, const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        std::filesystem::create_directories(path.parent_path(), error);
        return store.Create(path.string());
    }
    const int result = store.Open(path.string(), TROV_OPEN);
    return result == TROV_VERSION_2 ? store.Open(path.string(), TROV_OPEN_UPGRADING) : result;
}

} // namespace

const c_KeyMap& c_MainController::ActiveKeyMap() {
    if (!globalKeysFailed_ && OptionOn(ioUseGlobalKeys)) {
        if (const c_TrovaskPlayer* shared = GlobalKeys()) {
            return shared->keyMap;
        }
    }
    return OwnKeyMap();
}

c_KeyMap& c_MainController::OwnKeyMap() {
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
    if (OpenOrCreate(*store, store_.FilesFolder() / GLOBAL_KEYS_FILE) != TROV_OPEN_OK) {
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
