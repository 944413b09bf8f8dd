#pragma once

#include "input/key_map.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class c_MainController;
class c_Platform;
class c_TrovaskPlayer;

// The Keyboard shortcuts dialog's texts.
inline constexpr std::string_view KEYBOARD_CAPTION = "Keyboard shortcuts";
inline constexpr std::string_view USE_GLOBAL_KEYS_TEXT = "Use global commands";
inline constexpr std::string_view TRANSLATE_COMMANDS_TEXT = "Translate commands";
inline constexpr std::string_view KEY_IN_USE_CAPTION = "This key is already used for";
inline constexpr std::string_view DELETE_COMMAND_CAPTION = "Delete command";
inline constexpr std::string_view KEYBOARD_WIDTH_SETTING = "keyboardDlgWidth";
inline constexpr std::string_view KEYBOARD_HEIGHT_SETTING = "keyboardDlgHeight";

// The list's columns: Win (no header), the three other modifiers, the key and the command.
inline constexpr std::array<std::string_view, 6> KEYBOARD_COLUMNS = {"",      "Ctrl", "Alt",
                                                                     "Shift", "Key",  "Command"};

// One row of the list: the key it shows and the text of each column.
struct r_KeyboardRow {
    uint32_t key = 0;
    std::array<std::string, KEYBOARD_COLUMNS.size()> columns;
};

struct r_DialogSize {
    int32_t width = 0;
    int32_t height = 0;
};

// What the Keyboard shortcuts dialog edits and every rule of its buttons. It works on a copy of
// a key map whose keys may also be bound to nothing (a new key waiting for its command); OK
// hands the copy to the shared "globalKeys" store, the current player or the window key map.
// Messages, questions and file dialogs go through the platform.
class c_KeyboardDialog {
public:
    // Starts on the map of the store the option useGlobalKeys chooses.
    c_KeyboardDialog(c_MainController& controller, c_Platform& platform);

    bool UseGlobalKeys() const { return useGlobalKeys_; }
    bool TranslateCommands() const { return translateCommands_; }
    const c_KeyMap::Map& Bindings() const { return bindings_; }

    // The list in key order (the order of the key-mapping file).
    std::vector<r_KeyboardRow> Rows() const;
    // The index of the key's row; -1 when the key is not listed.
    int32_t RowOf(uint32_t key) const;
    // The command column of a binding.
    std::string CommandText(const r_KeyMapping& mapping) const;

    // "Use global commands": the list is read again from the shared store or from the own map.
    // False, after telling the user, when the shared store cannot be opened; nothing changes then.
    bool SetUseGlobalKeys(bool on);
    void SetTranslateCommands(bool on) { translateCommands_ = on; }

    // "New": lists the key with no command. "Change key": moves the binding to the new key. A
    // key that is bound already is refused with a message naming its binding. False when
    // nothing changed.
    bool NewKey(uint32_t key);
    bool ChangeKey(uint32_t key, uint32_t newKey);
    // "Change Command".
    void ChangeCommand(uint32_t key, E_COMMAND command, int16_t parameter);
    // "Delete": removes the binding when the user says yes to the question.
    bool Delete(uint32_t key);
    // "Default": the default bindings in place of the list.
    void ResetToDefaults();

    // "Export" and "Import" through file dialogs. An import replaces the list by the file's
    // bindings only when it succeeds; a cancelled error box leaves the list as it was.
    bool Export();
    bool Import();

    // OK: the bindings go into the shared store when "Use global commands" is checked, else into
    // the current player, else they become the window key map. The two check boxes are stored in
    // the options when they changed. False, after telling the user, when the store or the player
    // file was not written; the bindings are in effect for the session all the same.
    bool Accept();

    // The dialog's size of the last time, when one was kept.
    std::optional<r_DialogSize> StoredSize();
    void StoreSize(const r_DialogSize& size);

private:
    bool RefusedAsInUse(uint32_t key);
    bool SavedInto(c_TrovaskPlayer& owner, const c_KeyMap& map, std::string_view fileName);
    void LoadBindings();
    c_KeyMap BoundKeys() const;

    c_MainController& controller_;
    c_Platform& platform_;
    bool useGlobalKeys_ = false;
    bool translateCommands_ = true;
    bool startedGlobal_ = false;
    bool startedTranslated_ = true;
    c_KeyMap::Map bindings_;
};
