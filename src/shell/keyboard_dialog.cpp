/*
 * Keeps an editable copy of a key map in bindings_ and lets every button method change only that
 * copy. LoadBindings fills the copy from the shared global-keys player or from the controller's
 * own map. Rows and RowOf both walk the copy in map order, so a row index found by RowOf is the
 * position of that row in Rows. Accept is the one step that writes back: first the two options
 * when they changed, then the bound keys into the global store, the current player's file or the
 * controller's own map. Import errors go through c_ImportErrorBoxes, whose cancelled flag tells
 * Import whether an unopened-file report is still due.
 */
#include "shell/keyboard_dialog.h"

#include "input/command_choice.h"
#include "input/key_codes.h"
#include "input/key_file.h"
#include "shell/controller.h"
#include "shell/message_text.h"

using namespace TrovaskOptions;

namespace {

// Export and import dialogs both use this extension; only the title differs.
constexpr std::string_view KEY_FILE_EXTENSION = ".trovkeys";
constexpr std::string_view EXPORT_TITLE = "Select keyboard file to export to";
constexpr std::string_view IMPORT_TITLE = "Select keyboard file to import from";

// The number of list columns that show a modifier: Win, Ctrl, Alt and Shift, the first four of
// the modifier table.
constexpr size_t MODIFIER_COLUMNS = 4;
// Indexes into r_KeyboardRow::columns that come right after the four modifier columns, matching
// "Key" and "Command" in KEYBOARD_COLUMNS.
constexpr size_t KEY_COLUMN = 4;
constexpr size_t COMMAND_COLUMN = 5;

// Shows each error of an import with OK to go on and Cancel to give the import up.
class c_ImportErrorBoxes : public c_KeyFileErrorHandler {
public:
    // Holds the platform by reference, so the platform must outlive the handler.
    explicit c_ImportErrorBoxes(c_Platform& platform) : platform_(platform) {}

    // The line number fills placeholder %1% of the error's default text. Any answer other than OK,
    // including closing the box, counts as a cancel. Returning false asks the importer to stop,
    // and cancelled keeps that answer for Import.
    bool ContinueAfter(E_KEY_FILE_ERROR error, int32_t lineNumber) override {
        const std::string arguments[] = {std::to_string(lineNumber)};
        const std::string text = FillPlaceholders(KeyFileErrorInfo(error).defaultText, arguments);
        cancelled = platform_.MessageBox(text, MESSAGE_CAPTION, c_Platform::E_BUTTONS::okCancel,
                                         c_Platform::E_ICON::error) != c_Platform::E_ANSWER::ok;
        return !cancelled;
    }

    // Holds the answer to the most recent box; it stays false when no error box was shown.
    bool cancelled = false;

private:
    c_Platform& platform_;
};

// The save flag picks the export title and otherwise the import title.
c_Platform::r_FileDialog KeyFileDialog(bool save) {
    return c_Platform::TextExchangeDialog(save, save ? EXPORT_TITLE : IMPORT_TITLE,
                                          KEY_FILE_EXTENSION);
}

} // namespace

// The started flags record the options as they were, so Accept writes only what changed. Global
// keys are used only when the option is set and the shared store exists. If the store is missing,
// useGlobalKeys_ starts false, and an Accept then writes the option back as 0.
c_KeyboardDialog::c_KeyboardDialog(c_MainController& controller, c_Platform& platform)
    : controller_(controller), platform_(platform) {
    c_OptionReader& options = controller_.Options();
    startedGlobal_ = options.readOption(ioUseGlobalKeys) != 0;
    startedTranslated_ = options.readOption(ioTranslateCmd) != 0;
    translateCommands_ = startedTranslated_;
    useGlobalKeys_ = startedGlobal_ && controller_.GlobalKeys() != nullptr;
    LoadBindings();
}

// Builds one row per binding in map order. A modifier column gets the modifier's column text only
// when that modifier's bit is set in the key; otherwise it stays empty.
std::vector<r_KeyboardRow> c_KeyboardDialog::Rows() const {
    std::vector<r_KeyboardRow> rows;
    rows.reserve(bindings_.size());
    for (const auto& [key, mapping] : bindings_) {
        r_KeyboardRow row{key, {}};
        for (size_t column = 0; column < MODIFIER_COLUMNS; ++column) {
            const r_Modifier& modifier = Modifiers()[column];
            if ((key & modifier.bit) != 0) {
                row.columns[column] = modifier.column;
            }
        }
        row.columns[KEY_COLUMN] = KeyText(key);
        row.columns[COMMAND_COLUMN] = CommandText(mapping);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Counts entries from the start of the map, so the result matches the row's position in Rows.
int32_t c_KeyboardDialog::RowOf(uint32_t key) const {
    const auto at = bindings_.find(key);
    return at == bindings_.end() ? -1 : static_cast<int32_t>(std::distance(bindings_.begin(), at));
}

// The global qualifier calls the free CommandText function instead of this member.
std::string c_KeyboardDialog::CommandText(const r_KeyMapping& mapping) const {
    return ::CommandText(mapping, translateCommands_);
}

// Turning the option on without a shared store changes nothing. Any other call reloads the list
// from the chosen source, which discards edits not yet accepted.
bool c_KeyboardDialog::SetUseGlobalKeys(bool on) {
    if (on && controller_.GlobalKeys() == nullptr) {
        return false;
    }
    useGlobalKeys_ = on;
    LoadBindings();
    return true;
}

// Key 0 stands for no key and is refused without a message. A new key gets an empty mapping until
// ChangeCommand fills it in.
bool c_KeyboardDialog::NewKey(uint32_t key) {
    if (key == 0 || RefusedAsInUse(key)) {
        return false;
    }
    bindings_.emplace(key, r_KeyMapping{});
    return true;
}

// newKey == key is refused before RefusedAsInUse, which would otherwise report the key as used by
// itself. The mapping is copied before erase because erasing invalidates at.
bool c_KeyboardDialog::ChangeKey(uint32_t key, uint32_t newKey) {
    const auto at = bindings_.find(key);
    if (at == bindings_.end() || newKey == 0 || newKey == key || RefusedAsInUse(newKey)) {
        return false;
    }
    const r_KeyMapping mapping = at->second;
    bindings_.erase(at);
    bindings_.emplace(newKey, mapping);
    return true;
}

// A key that is not listed is ignored silently.
void c_KeyboardDialog::ChangeCommand(uint32_t key, E_COMMAND command, int16_t parameter) {
    if (const auto at = bindings_.find(key); at != bindings_.end()) {
        at->second = {command, parameter};
    }
}

// The question shows the binding's command text. An unlisted key or any answer but yes leaves the
// list unchanged.
bool c_KeyboardDialog::Delete(uint32_t key) {
    const auto at = bindings_.find(key);
    if (at == bindings_.end() ||
        platform_.MessageBox(CommandText(at->second), DELETE_COMMAND_CAPTION,
                             c_Platform::E_BUTTONS::yesNo,
                             c_Platform::E_ICON::question) != c_Platform::E_ANSWER::yes) {
        return false;
    }
    bindings_.erase(at);
    return true;
}

// Replaces the whole list; nothing outside the dialog changes until Accept.
void c_KeyboardDialog::ResetToDefaults() {
    const c_KeyMap defaults = controller_.DefaultBindings();
    bindings_.clear();
    bindings_.insert(defaults.begin(), defaults.end());
}

// Exports the same bound keys Accept would save. Returns false when the file dialog is cancelled,
// and also after reporting the path when the write fails.
bool c_KeyboardDialog::Export() {
    const std::optional<std::string> path = platform_.FileDialog(KeyFileDialog(true));
    if (!path) {
        return false;
    }
    if (!ExportKeyMap(BoundKeys(), *path)) {
        controller_.ReportUnopenedFile(*path);
        return false;
    }
    return true;
}

// Reads into a separate map, so a failed import leaves bindings_ untouched. The unopened-file
// report is skipped when the user cancelled at an error box.
bool c_KeyboardDialog::Import() {
    const std::optional<std::string> path = platform_.FileDialog(KeyFileDialog(false));
    if (!path) {
        return false;
    }
    c_KeyMap imported;
    c_ImportErrorBoxes errors(platform_);
    if (!ImportKeyMap(*path, imported, errors)) {
        if (!errors.cancelled) {
            controller_.ReportUnopenedFile(*path);
        }
        return false;
    }
    bindings_.clear();
    bindings_.insert(imported.begin(), imported.end());
    return true;
}

// Options are written first, so they are kept even when saving the bindings fails. The player
// branch needs an open player file; without one the map goes into the controller's own key map,
// and that always succeeds.
bool c_KeyboardDialog::Accept() {
    c_OptionReader& options = controller_.Options();
    if (useGlobalKeys_ != startedGlobal_) {
        options.writeOption(ioUseGlobalKeys, useGlobalKeys_ ? 1 : 0);
    }
    if (translateCommands_ != startedTranslated_) {
        options.writeOption(ioTranslateCmd, translateCommands_ ? 1 : 0);
    }
    const c_KeyMap map = BoundKeys();
    if (useGlobalKeys_) {
        c_TrovaskPlayer* shared = controller_.GlobalKeys();
        return shared != nullptr && SavedInto(*shared, map, c_MainController::GLOBAL_KEYS_FILE);
    }
    if (c_TrovaskPlayer* player = controller_.Player(); player && player->File() != nullptr) {
        return SavedInto(*player, map, controller_.PlayerPath());
    }
    controller_.OwnKeyMap() = map;
    return true;
}

// On failure the user is told which file could not be written.
bool c_KeyboardDialog::SavedInto(c_TrovaskPlayer& owner, const c_KeyMap& map,
                                 std::string_view fileName) {
    if (owner.SaveKeyMap(map)) {
        return true;
    }
    controller_.ReportUnopenedFile(fileName);
    return false;
}

// Both dimensions must be present and positive, or no size is used at all.
std::optional<r_DialogSize> c_KeyboardDialog::StoredSize() {
    c_SettingsStore& settings = controller_.Settings();
    const std::optional<int32_t> width = settings.readInt(KEYBOARD_WIDTH_SETTING);
    const std::optional<int32_t> height = settings.readInt(KEYBOARD_HEIGHT_SETTING);
    if (!width || !height || *width <= 0 || *height <= 0) {
        return std::nullopt;
    }
    return r_DialogSize{*width, *height};
}

// Writes the size unchecked; StoredSize drops non-positive values when reading them back.
void c_KeyboardDialog::StoreSize(const r_DialogSize& size) {
    c_SettingsStore& settings = controller_.Settings();
    settings.writeInt(KEYBOARD_WIDTH_SETTING, size.width);
    settings.writeInt(KEYBOARD_HEIGHT_SETTING, size.height);
}

// Besides answering, shows the user which command already holds the key.
bool c_KeyboardDialog::RefusedAsInUse(uint32_t key) {
    const auto at = bindings_.find(key);
    if (at == bindings_.end()) {
        return false;
    }
    platform_.MessageBox(CommandText(at->second), KEY_IN_USE_CAPTION, c_Platform::E_BUTTONS::ok,
                         c_Platform::E_ICON::error);
    return true;
}

// When the shared store is unavailable, the controller's own map is used. The entries are copied
// so that edits never touch the source map.
void c_KeyboardDialog::LoadBindings() {
    c_TrovaskPlayer* shared = useGlobalKeys_ ? controller_.GlobalKeys() : nullptr;
    const c_KeyMap& map = shared != nullptr ? shared->keyMap : controller_.OwnKeyMap();
    bindings_.clear();
    bindings_.insert(map.begin(), map.end());
}

// The listed keys that have a command: a key still waiting for one binds nothing.
c_KeyMap c_KeyboardDialog::BoundKeys() const {
    c_KeyMap map;
    for (const auto& [key, mapping] : bindings_) {
        map.add(key, mapping.command, mapping.parameter);
    }
    return map;
}
