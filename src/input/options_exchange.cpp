/*
 * Builds and reads options exchange text. FormatOptionsExport starts with a byte-order mark and a
 * time comment line, then appends integer options and then string options, one line per named
 * option that has a value. Values come from the player when one is given, else from the global
 * store by name. ExportOptions writes that text with ReplaceFileContent. ImportOptionsFile opens
 * an existing file and passes it to ImportOptions, which parses it with ReadIniValues, stores each
 * recognised name through the player and counts only the stores that succeed.
 */
#include "input/options_exchange.h"

#include "input/ini_file.h"
#include "input/option_reader.h"
#include "input/options.h"
#include "input/settings_store.h"
#include "storage/stream.h"

#include <cstdio>

using namespace TrovaskOptions;

namespace {

// Zero padding keeps the fields at a fixed width, so a time of 9:05:03 reads "09:05:03". The two
// line ends leave an empty line before the first option.
std::string TimeStampLine(const r_LocalTime& now, std::string_view playerText) {
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "# %04d-%02d-%02d %02d:%02d:%02d  ", now.year, now.month,
                  now.day, now.hour, now.minute, now.second);
    return std::string(stamp).append(playerText).append(kIniLineEnd).append(kIniLineEnd);
}

// One "name = value" line for every named option that read gives a value.
template <typename Table, typename Names, typename Read, typename Format>
void AppendOptions(std::string& text, const Table& table, const Names& names, Read read,
                   Format format) {
    // The table is walked in number order, so the lines come out sorted by option number. An entry
    // whose number has no name in names is skipped.
    for (const auto& option : table) {
        const std::string_view name = names.nameOf(option.number);
        if (name.empty()) {
            continue;
        }
        // An option that read finds no value for writes no line, so an export holds only values
        // that exist.
        if (const auto value = read(option.number, name)) {
            text.append(name).append(" = ").append(format(*value)).append(kIniLineEnd);
        }
    }
}

} // namespace

std::string FormatOptionsExport(c_PlayerOptions* player, c_SettingsStore& global,
                                const r_LocalTime& now, std::string_view playerText) {
    std::string text = std::string(kUtf8ByteOrderMark) + TimeStampLine(now, playerText);
    AppendOptions(
        text, kIntOptionTable, IntOptionNames(),
        [&](IntOptions number, std::string_view name) {
            // A player is read by number from its trees; without one, the global store is asked by
            // name.
            return player != nullptr ? player->ReadInt(number) : global.readInt(name);
        },
        [](int32_t value) { return std::to_string(value) + ";"; });
    AppendOptions(
        text, kStrOptionTable, StrOptionNames(),
        [&](StrOptions number, std::string_view name) {
            return player != nullptr ? player->ReadString(number) : global.readString(name);
        },
        [](const std::string& value) { return QuoteIniString(value); });
    return text;
}

bool ExportOptions(const std::filesystem::path& path, c_PlayerOptions* player,
                   c_SettingsStore& global, const r_LocalTime& now, std::string_view playerText) {
    return ReplaceFileContent(path, FormatOptionsExport(player, global, now, playerText), false);
}

// Without a player, zero counts are returned and the file is never read. A name that is not an
// option of the matching kind finds ioNone or soNone and is skipped. A write the player refuses is
// not counted.
r_OptionsImport ImportOptions(c_File& file, c_PlayerOptions* player) {
    r_OptionsImport imported;
    if (player == nullptr) {
        return imported;
    }
    const r_IniValues values = ReadIniValues(file);
    for (const auto& [name, value] : values.ints) {
        const IntOptions number = IntOptionNames().find(name);
        if (number != ioNone && player->WriteInt(number, value)) {
            ++imported.intOptions;
        }
    }
    for (const auto& [name, text] : values.strings) {
        const StrOptions number = StrOptionNames().find(name);
        if (number != soNone && player->WriteString(number, text)) {
            ++imported.strOptions;
        }
    }
    return imported;
}

std::optional<r_OptionsImport> ImportOptionsFile(const std::filesystem::path& path,
                                                 c_PlayerOptions* player) {
    c_DiskFile file;
    // OPEN_EXISTING makes a missing file fail here, giving nothing. A file that opens but holds no
    // options gives zero counts instead.
    if (!file.Open(path.string(), OPEN_READ | OPEN_EXISTING)) {
        return std::nullopt;
    }
    return ImportOptions(file, player);
}
