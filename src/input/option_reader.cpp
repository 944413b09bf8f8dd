/*
 * Reads and writes options through one rule shared by integer and string options: IntKind and
 * StrKind supply the type-specific calls, and FindOption and WriteOption choose between the
 * current player's trees and the global store. SetPlayer records whether each tree is empty at
 * that moment, and that flag decides whether reads copy global values into the player. Defaults
 * come from the option tables, with defaultOf resolving each kind of default.
 */
#include "input/option_reader.h"

#include "input/settings_store.h"

using namespace TrovaskOptions;

namespace {

// What differs between integer and string options, so that one rule serves both.
struct IntKind {
    using Number = IntOptions;
    using Value = int32_t;
    // A number with no named entry gives an empty view here, which the templates treat as an
    // option the global store cannot hold.
    static std::string_view Name(Number number) { return IntOptionNames().nameOf(number); }
    static std::optional<Value> FromPlayer(c_PlayerOptions& player, Number number) {
        return player.ReadInt(number);
    }
    static bool ToPlayer(c_PlayerOptions& player, Number number, const Value& value) {
        return player.WriteInt(number, value);
    }
    static std::optional<Value> FromGlobal(c_SettingsStore& global, std::string_view name) {
        return global.readInt(name);
    }
    static bool ToGlobal(c_SettingsStore& global, std::string_view name, const Value& value) {
        return global.writeInt(name, value);
    }
};

struct StrKind {
    using Number = StrOptions;
    using Value = std::string;
    static std::string_view Name(Number number) { return StrOptionNames().nameOf(number); }
    static std::optional<Value> FromPlayer(c_PlayerOptions& player, Number number) {
        return player.ReadString(number);
    }
    static bool ToPlayer(c_PlayerOptions& player, Number number, const Value& value) {
        return player.WriteString(number, value);
    }
    static std::optional<Value> FromGlobal(c_SettingsStore& global, std::string_view name) {
        return global.readString(name);
    }
    static bool ToGlobal(c_SettingsStore& global, std::string_view name, const Value& value) {
        return global.writeString(name, value);
    }
};

template <typename Kind>
std::optional<typename Kind::Value> FindOption(c_SettingsStore& global, c_PlayerOptions* player,
                                               bool newPlayer, typename Kind::Number number) {
    const std::string_view name = Kind::Name(number);
    if (player == nullptr) {
        return name.empty() ? std::nullopt : Kind::FromGlobal(global, name);
    }
    // The player's own value wins even for a new player; the flag stays set while the player is
    // current, though the tree fills as values are copied into it.
    if (auto own = Kind::FromPlayer(*player, number)) {
        return own;
    }
    // An established player never falls back to the global store, so an option missing from its
    // tree takes the caller's default.
    if (!newPlayer || name.empty()) {
        return std::nullopt;
    }
    auto fallback = Kind::FromGlobal(global, name);
    // Only a value the global store actually has is copied; the result of ToPlayer is not checked,
    // so the global value is returned either way.
    if (fallback) {
        Kind::ToPlayer(*player, number, *fallback);
    }
    return fallback;
}

// Without a player the option is kept in the global store under its name, where it is read
// from while no player is open.
template <typename Kind>
bool WriteOption(c_SettingsStore& global, c_PlayerOptions* player, typename Kind::Number number,
                 const typename Kind::Value& value) {
    if (player == nullptr) {
        const std::string_view name = Kind::Name(number);
        // Comparing first skips the write when the stored value already equals the new one, and
        // that case still counts as success.
        return !name.empty() &&
               (Kind::FromGlobal(global, name) == value || Kind::ToGlobal(global, name, value));
    }
    return Kind::FromPlayer(*player, number) == value || Kind::ToPlayer(*player, number, value);
}

} // namespace

std::optional<int32_t> c_MemoryPlayerOptions::ReadInt(int32_t number) {
    const auto found = ints.find(number);
    return found == ints.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::string> c_MemoryPlayerOptions::ReadString(int32_t number) {
    const auto found = strings.find(number);
    return found == strings.end() ? std::nullopt : std::optional(found->second);
}

bool c_MemoryPlayerOptions::WriteInt(int32_t number, int32_t value) {
    ints.insert_or_assign(number, value);
    return true;
}

bool c_MemoryPlayerOptions::WriteString(int32_t number, std::string_view text) {
    strings.insert_or_assign(number, std::string(text));
    return true;
}

void c_OptionReader::SetPlayer(c_PlayerOptions* player) {
    player_ = player;
    // Each tree is judged on its own, so a player with integer options but no string options still
    // copies the global string options.
    newIntTree_ = player != nullptr && !player->HasIntOptions();
    newStrTree_ = player != nullptr && !player->HasStrOptions();
}

int32_t c_OptionReader::readOption(IntOptions number, int32_t defaultValue) {
    return FindOption<IntKind>(global_, player_, newIntTree_, number).value_or(defaultValue);
}

std::string c_OptionReader::readOption(StrOptions number, std::string_view defaultText) {
    auto text = FindOption<StrKind>(global_, player_, newStrTree_, number);
    return text ? std::move(*text) : std::string(defaultText);
}

int32_t c_OptionReader::readOption(IntOptions number) {
    if (auto value = FindOption<IntKind>(global_, player_, newIntTree_, number)) {
        return *value;
    }
    return defaultOf(number);
}

std::string c_OptionReader::readOption(StrOptions number) {
    return readOption(number, defaultOf(number));
}

int32_t c_OptionReader::defaultOf(IntOptions number) {
    const r_IntOption* option = IntOptionInfo(number);
    if (option == nullptr) {
        return 0;
    }
    switch (option->defaultKind) {
    case defFixed:
        return option->defaultValue;
    case defNone:
        return 0;
    case defOnlyInRegistry:
        // An option of this kind, AutoSave in the table, defaults to 0 when the global store is in
        // file mode and to its table value otherwise.
        return global_.isFileMode() ? 0 : option->defaultValue;
    case defAsPushAddsMove:
        // The default follows the full read of pushAddsMove, so a stored pushAddsMove value sets
        // weightPushAddsMove's default too.
        return readOption(ioPushAddsMove);
    }
    return 0;
}

std::string_view c_OptionReader::defaultOf(StrOptions number) const {
    const r_StrOption* option = StrOptionInfo(number);
    // An entry with a null default, such as skinFname7, gives an empty view.
    return option != nullptr && option->defaultValue != nullptr ? option->defaultValue : "";
}

bool c_OptionReader::writeOption(IntOptions number, int32_t value) {
    return WriteOption<IntKind>(global_, player_, number, value);
}

bool c_OptionReader::writeOption(StrOptions number, std::string_view text) {
    return WriteOption<StrKind>(global_, player_, number, std::string(text));
}
