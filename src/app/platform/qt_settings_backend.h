#pragma once

#include "input/settings_store.h"

#include <QSettings>
#include <memory>

// The settings of registry mode kept in the platform's native user settings under the vendor
// "QXZ" and the product "Drevalon": the registry key "Software\QXZ\Drevalon" on Windows,
// "QXZ/Drevalon.conf" in the user's configuration folder elsewhere. Where the native store keeps
// no value types (a text file), a value that reads as a whole 32-bit number is an integer.
class c_QtSettingsBackend : public c_SettingsBackend {
public:
    c_QtSettingsBackend() = default;
    ~c_QtSettingsBackend() override;
    c_QtSettingsBackend(const c_QtSettingsBackend&) = delete;
    c_QtSettingsBackend& operator=(const c_QtSettingsBackend&) = delete;

    bool Open() override;
    void Close() override;
    std::optional<int32_t> ReadInt(std::string_view name) override;
    std::optional<std::string> ReadString(std::string_view name) override;
    bool WriteInt(std::string_view name, int32_t value) override;
    bool WriteString(std::string_view name, std::string_view text) override;
    bool Delete(std::string_view name) override;
    std::vector<r_IniEntry> ListValues() override;
    void Flush() override;
    // "QXZ/Drevalon" in the user's data folder: ~/.local/share/QXZ/Drevalon on Linux.
    std::filesystem::path DataFolder() override;

private:
    std::unique_ptr<QSettings> settings_;
};
