#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class c_File;
class c_PlayerOptions;
class c_SettingsStore;

// Options exchange files (".ini"): the named options of one player as "name = value" lines, for
// moving settings between players and installations.

struct r_LocalTime {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The file text: a byte-order mark, a comment line with the time and the player's text, an empty
// line, then every named option that has a value: from the player's trees when a player is given,
// else from the global store.
std::string FormatOptionsExport(c_PlayerOptions* player, c_SettingsStore& global,
                                const r_LocalTime& now, std::string_view playerText);

// FormatOptionsExport written to path; false when the file could not be written, in which case an
// earlier file of that name is left as it was.
bool ExportOptions(const std::filesystem::path& path, c_PlayerOptions* player,
                   c_SettingsStore& global, const r_LocalTime& now, std::string_view playerText);

struct r_OptionsImport {
    int intOptions = 0; // integer options stored into the player's tree
    int strOptions = 0; // string options stored into the player's tree
};

// Reads the file like the settings file and stores every value whose name is an option of the
// matching kind into the player's trees. Without a player nothing is stored.
r_OptionsImport ImportOptions(c_File& file, c_PlayerOptions* player);

// Nothing when the file cannot be opened.
std::optional<r_OptionsImport> ImportOptionsFile(const std::filesystem::path& path,
                                                 c_PlayerOptions* player);
