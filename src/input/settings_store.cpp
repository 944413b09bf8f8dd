/*
 * Keeps the global settings either in memory as the ini file's values (file mode) or behind the
 * registry backend (registry mode). Open picks the mode by whether the settings file exists, and
 * every read, write and delete dispatches on mode_. In file mode, changes go into values_ and set
 * dirty_, and only Flush and Close write them to disk, and only while the store is dirty. Close
 * first moves the registry values into the file if the file appeared while registry mode was open,
 * then closes the backend.
 */
#include "input/settings_store.h"

#include <system_error>

namespace {

// The error_code overloads make a path that cannot be checked count as no file, not throw. A
// directory of that name is not a settings file either.
bool IsSettingsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error);
}

template <typename Map>
std::optional<typename Map::mapped_type> Lookup(const Map& map, std::string_view name) {
    const auto found = map.find(name);
    if (found == map.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace

// Reopening first closes the previous mode, so its pending changes are written or its backend
// closed before the fields are reset. In file mode the backend is kept but never opened.
bool c_SettingsStore::Open(std::unique_ptr<c_SettingsBackend> registry,
                           const std::filesystem::path& programFolder) {
    if (mode_ != Mode::Closed) {
        Close();
    }
    registry_ = std::move(registry);
    filePath_ = programFolder / kSettingsFileName;
    filesFolder_ = programFolder;
    values_ = {};
    dirty_ = false;
    if (IsSettingsFile(filePath_)) {
        mode_ = Mode::File;
        // A failed read leaves values_ empty while the mode stays File, so later writes still land
        // in memory and a Flush can write the file.
        auto read = ReadIniFile(filePath_);
        if (read) {
            values_ = std::move(*read);
        }
        return read.has_value();
    }
    mode_ = Mode::Registry;
    // Without a backend, the mode is still Registry, but registryOpen is false, so reads find
    // nothing and writes fail.
    if (!registry_) {
        return false;
    }
    if (std::filesystem::path dataFolder = registry_->DataFolder(); !dataFolder.empty()) {
        filesFolder_ = std::move(dataFolder);
    }
    return registry_->Open();
}

bool c_SettingsStore::fileAppeared() const {
    return IsSettingsFile(filePath_);
}

// The file's own values stay unless the registry has the same name, so nothing a user put into
// the new file is dropped by the move.
void c_SettingsStore::moveRegistryIntoFile() {
    // If this read fails, values_ keeps what it held, which is empty in registry mode since Open
    // reset it. Setting dirty_ makes the Flush in Close write the merged values.
    if (auto read = ReadIniFile(filePath_)) {
        values_ = std::move(*read);
    }
    for (auto& entry : registry_->ListValues()) {
        values_.Set(std::move(entry));
    }
    mode_ = Mode::File;
    dirty_ = true;
}

bool c_SettingsStore::Close() {
    // The move needs the backend still open, so it must come before the backend is closed.
    if (registryOpen() && fileAppeared()) {
        moveRegistryIntoFile();
    }
    if (registry_) {
        registry_->Close();
        registry_.reset();
    }
    // File mode stays File, so the Flush below still writes pending changes and a later Close
    // retries a failed write.
    if (mode_ == Mode::Registry) {
        mode_ = Mode::Closed;
    }
    return Flush();
}

bool c_SettingsStore::Flush() {
    if (registryOpen()) {
        registry_->Flush();
    }
    if (mode_ == Mode::File && dirty_) {
        // A failed write leaves dirty_ true, so the next Flush or Close tries again.
        dirty_ = !WriteIniFile(filePath_, values_);
    }
    return !dirty_;
}

bool c_SettingsStore::registryOpen() const {
    return mode_ == Mode::Registry && registry_;
}

std::optional<int32_t> c_SettingsStore::readInt(std::string_view name) {
    if (mode_ == Mode::File) {
        return Lookup(values_.ints, name);
    }
    return registryOpen() ? registry_->ReadInt(name) : std::nullopt;
}

bool c_SettingsStore::writeInt(std::string_view name, int32_t value) {
    // An equal stored value returns true without marking the store dirty or writing to the
    // backend. A missing value (nullopt) never compares equal.
    if (readInt(name) == value) {
        return true;
    }
    if (mode_ == Mode::File) {
        return storeValue(values_.ints, name, value);
    }
    return registryOpen() && registry_->WriteInt(name, value);
}

std::optional<std::string> c_SettingsStore::readString(std::string_view name) {
    if (mode_ == Mode::File) {
        return Lookup(values_.strings, name);
    }
    return registryOpen() ? registry_->ReadString(name) : std::nullopt;
}

std::string c_SettingsStore::readString(std::string_view name, std::string_view defaultText) {
    auto text = readString(name);
    // The default is used only for a missing value; an empty stored string is returned as it is.
    return text ? std::move(*text) : std::string(defaultText);
}

// The comparison matters in file mode, where it keeps an unchanged store from being rewritten on
// close; the registry takes the string as it comes.
bool c_SettingsStore::writeString(std::string_view name, std::string_view text) {
    if (mode_ == Mode::File) {
        return readString(name) == text || storeValue(values_.strings, name, std::string(text));
    }
    return registryOpen() && registry_->WriteString(name, text);
}

bool c_SettingsStore::deleteInt(std::string_view name) {
    if (mode_ == Mode::File) {
        return eraseValue(values_.ints, name);
    }
    // In registry mode both delete methods go to the same backend Delete, which removes the name
    // whatever the type of its value.
    return registryOpen() && registry_->Delete(name);
}

bool c_SettingsStore::deleteString(std::string_view name) {
    if (mode_ == Mode::File) {
        return eraseValue(values_.strings, name);
    }
    return registryOpen() && registry_->Delete(name);
}

template <typename Map>
bool c_SettingsStore::storeValue(Map& map, std::string_view name, typename Map::mapped_type value) {
    // A name IsIniName rejects returns false and leaves both the map and dirty_ unchanged.
    // insert_or_assign replaces any earlier value of that name.
    if (!IsIniName(name)) {
        return false;
    }
    map.insert_or_assign(std::string(name), std::move(value));
    dirty_ = true;
    return true;
}

template <typename Map> bool c_SettingsStore::eraseValue(Map& map, std::string_view name) {
    const auto found = map.find(name);
    // A missing name changes nothing and leaves the store clean.
    if (found == map.end()) {
        return false;
    }
    map.erase(found);
    dirty_ = true;
    return true;
}
