#pragma once

#include "input/ini_file.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The user's settings key of the platform ("Software\QXZ\Drevalon"), used in registry mode. The
// front end implements it on its native settings; failures answer "not found" or false.
class c_SettingsBackend {
public:
    virtual ~c_SettingsBackend() = default;

    // Opens the key, creating it when missing.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual std::optional<int32_t> ReadInt(std::string_view name) = 0;
    virtual std::optional<std::string> ReadString(std::string_view name) = 0;
    virtual bool WriteInt(std::string_view name, int32_t value) = 0;
    virtual bool WriteString(std::string_view name, std::string_view text) = 0;
    // True when a value was there and is gone.
    virtual bool Delete(std::string_view name) = 0;
    // Makes the values written so far durable; a backend that writes through has nothing to do.
    virtual void Flush() {}
    // Every integer and string value of the key.
    virtual std::vector<r_IniEntry> ListValues() = 0;
    // The user's data folder, which holds the files the program writes while its settings are
    // here (player files, pasted solutions); created when missing. Empty where there is none.
    virtual std::filesystem::path DataFolder() = 0;
};

inline constexpr std::string_view kSettingsFileName = "Drevalon.ini";

// The global settings store: named integers and strings kept in the file "Drevalon.ini" of the
// program folder when that file exists (file mode), else behind the registry backend (registry
// mode). The mode chosen at Open stays until Close, which moves the registry values into the file
// when the file appeared in the meantime.
class c_SettingsStore {
public:
    enum class Mode { Closed, Registry, File };

    // False when the chosen place cannot be read (the file in file mode, the backend in registry
    // mode); reads then find nothing, and in registry mode writes fail.
    bool Open(std::unique_ptr<c_SettingsBackend> registry,
              const std::filesystem::path& programFolder);
    // Writes the file when file mode holds unsaved changes and closes the backend. False when the
    // file could not be written; the store then stays dirty and a later Close tries again.
    bool Close();
    // Saves what was written so far without closing, for values that must survive a crash of
    // the program. False when the file of file mode could not be written (the store stays dirty).
    bool Flush();

    std::optional<int32_t> readInt(std::string_view name);
    bool writeInt(std::string_view name, int32_t value);
    std::optional<std::string> readString(std::string_view name);
    std::string readString(std::string_view name, std::string_view defaultText);
    bool writeString(std::string_view name, std::string_view text);
    // True when the value existed and was removed.
    bool deleteInt(std::string_view name);
    bool deleteString(std::string_view name);

    // Where the files the program writes go: beside "Drevalon.ini" in file mode, so that a
    // portable program folder keeps everything; the user's data folder in registry mode, or the
    // program folder where the platform has no data folder. Fixed at Open.
    const std::filesystem::path& FilesFolder() const { return filesFolder_; }

    Mode mode() const { return mode_; }
    bool isFileMode() const { return mode_ == Mode::File; }
    bool isDirty() const { return dirty_; }
    const std::filesystem::path& filePath() const { return filePath_; }

private:
    bool fileAppeared() const;
    bool registryOpen() const;
    // Changes of file mode: they mark the store dirty.
    template <typename Map>
    bool storeValue(Map& map, std::string_view name, typename Map::mapped_type value);
    template <typename Map> bool eraseValue(Map& map, std::string_view name);
    void moveRegistryIntoFile();

    Mode mode_ = Mode::Closed;
    bool dirty_ = false;
    std::filesystem::path filePath_;
    std::filesystem::path filesFolder_;
    std::unique_ptr<c_SettingsBackend> registry_;
    r_IniValues values_;
};
