/*
 * Keeps settings in memory for tests: every MemorySettingsBackend reads and writes one shared
 * Registry. The test, the store under test and any later backend that MakeBackend builds on the
 * same record therefore all see the same maps and counters. Reads and writes take effect only
 * between a successful Open and Close. While the registry is closed or failing, reads give
 * nothing, writes and deletes return false, and listing is empty. A name lives in at most one of
 * the two maps, because each write first erases it from the other map.
 */
#pragma once

#include "input/settings_store.h"
#include "temp_folder.h"

#include <filesystem>
#include <map>
#include <string>

// The registry of registry mode, kept in memory. The maps outlive the backend through a shared
// record so that a test can look at what a closed store left behind.
class MemorySettingsBackend : public c_SettingsBackend {
public:
    // reads counts every read call, even those refused while closed or failing. writes counts only
    // writes that took effect, and Delete counts as neither.
    struct Registry {
        std::map<std::string, int32_t, std::less<>> ints;
        std::map<std::string, std::string, std::less<>> strings;
        bool failing = false; // every operation fails, as a registry error would
        int writes = 0;
        int reads = 0;
        bool open = false;
        std::filesystem::path dataFolder; // the user's data folder; empty for none
    };

    explicit MemorySettingsBackend(std::shared_ptr<Registry> registry)
        : registry_(std::move(registry)) {}

    // Opening a failing registry leaves it closed, so each later call is refused until failing is
    // cleared and Open is called again.
    bool Open() override {
        registry_->open = !registry_->failing;
        return registry_->open;
    }
    void Close() override { registry_->open = false; }
    std::optional<int32_t> ReadInt(std::string_view name) override {
        ++registry_->reads;
        if (!usable()) {
            return std::nullopt;
        }
        const auto found = registry_->ints.find(name);
        return found == registry_->ints.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<std::string> ReadString(std::string_view name) override {
        ++registry_->reads;
        if (!usable()) {
            return std::nullopt;
        }
        const auto found = registry_->strings.find(name);
        return found == registry_->strings.end() ? std::nullopt : std::optional(found->second);
    }
    bool WriteInt(std::string_view name, int32_t value) override {
        if (!usable()) {
            return false;
        }
        ++registry_->writes;
        // Dropping the name from the string map keeps one type per name, so after WriteInt("x", 1)
        // a ReadString("x") finds nothing.
        registry_->strings.erase(std::string(name));
        registry_->ints.insert_or_assign(std::string(name), value);
        return true;
    }
    bool WriteString(std::string_view name, std::string_view text) override {
        if (!usable()) {
            return false;
        }
        ++registry_->writes;
        registry_->ints.erase(std::string(name));
        registry_->strings.insert_or_assign(std::string(name), std::string(text));
        return true;
    }
    bool Delete(std::string_view name) override {
        if (!usable()) {
            return false;
        }
        const std::string key(name);
        // True when the name was in either map. Both erasures run, because + does not
        // short-circuit, but the one-type rule lets at most one of them match.
        return registry_->ints.erase(key) + registry_->strings.erase(key) > 0;
    }
    std::vector<r_IniEntry> ListValues() override {
        std::vector<r_IniEntry> values;
        if (!usable()) {
            return values;
        }
        // Ints come first, then strings, each in the sorted name order of its map.
        for (const auto& [name, value] : registry_->ints) {
            values.push_back({name, value});
        }
        for (const auto& [name, text] : registry_->strings) {
            values.push_back({name, text});
        }
        return values;
    }

    // Unlike the other calls, this answers even while closed or failing.
    std::filesystem::path DataFolder() override { return registry_->dataFolder; }

private:
    bool usable() const { return registry_->open && !registry_->failing; }

    std::shared_ptr<Registry> registry_;
};

// Each call makes a fresh backend over the same record, so a new store starts from the values an
// earlier one wrote.
inline std::unique_ptr<c_SettingsBackend>
MakeBackend(const std::shared_ptr<MemorySettingsBackend::Registry>& registry) {
    return std::make_unique<MemorySettingsBackend>(registry);
}
