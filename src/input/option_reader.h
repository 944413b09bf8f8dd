#pragma once

#include "input/options.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class c_SettingsStore;

// A player's own options, kept by option number (the option trees of the player's database).
class c_PlayerOptions {
public:
    virtual ~c_PlayerOptions() = default;

    // False while the tree holds no option at all.
    virtual bool HasIntOptions() = 0;
    virtual bool HasStrOptions() = 0;
    virtual std::optional<int32_t> ReadInt(int32_t number) = 0;
    virtual std::optional<std::string> ReadString(int32_t number) = 0;
    virtual bool WriteInt(int32_t number, int32_t value) = 0;
    virtual bool WriteString(int32_t number, std::string_view text) = 0;
};

// Option trees held in memory.
class c_MemoryPlayerOptions : public c_PlayerOptions {
public:
    bool HasIntOptions() override { return !ints.empty(); }
    bool HasStrOptions() override { return !strings.empty(); }
    std::optional<int32_t> ReadInt(int32_t number) override;
    std::optional<std::string> ReadString(int32_t number) override;
    bool WriteInt(int32_t number, int32_t value) override;
    bool WriteString(int32_t number, std::string_view text) override;

    std::map<int32_t, int32_t> ints;
    std::map<int32_t, std::string> strings;
};

// Reads the options through one rule: the current player's value; for a new player (one whose
// tree was empty when it became current) the global store's value of the option's name, which is
// then copied into the player's tree; without a player the global store's value; and else the
// default.
class c_OptionReader {
public:
    explicit c_OptionReader(c_SettingsStore& global) : global_(global) {}

    // The current player (not owned; nullptr for none). A player counts as new for as long as it
    // stays current, so that reading every option of a first start copies every option the global
    // store has, not just the first one.
    void SetPlayer(c_PlayerOptions* player);
    c_PlayerOptions* player() const { return player_; }

    int32_t readOption(TrovaskOptions::IntOptions number, int32_t defaultValue);
    std::string readOption(TrovaskOptions::StrOptions number, std::string_view defaultText);
    // The same with the option's own default.
    int32_t readOption(TrovaskOptions::IntOptions number);
    std::string readOption(TrovaskOptions::StrOptions number);

    // The option's own default: AutoSave is on only in registry mode, weightPushAddsMove follows
    // pushAddsMove, and options read where they act (no default of their own) give 0.
    int32_t defaultOf(TrovaskOptions::IntOptions number);
    // Empty for options without a default.
    std::string_view defaultOf(TrovaskOptions::StrOptions number) const;

    // Writes the player's tree when the value differs from the stored one. Without a player the
    // global store keeps the value under the option's name; an option without a name is not
    // stored then, and false comes back.
    bool writeOption(TrovaskOptions::IntOptions number, int32_t value);
    bool writeOption(TrovaskOptions::StrOptions number, std::string_view text);

private:
    c_SettingsStore& global_;
    c_PlayerOptions* player_ = nullptr;
    bool newIntTree_ = false;
    bool newStrTree_ = false;
};
