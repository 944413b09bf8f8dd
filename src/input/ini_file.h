#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

class c_File;

// The "name=value" text of the settings file "Drevalon.ini" and of options exchange files.
// Values that start with a digit or "-" are integers; everything else is a string, written in
// double quotes with the escapes \\ \" \n \r \t.

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view kIniLineEnd = "\r\n";

using t_IntSettings = std::map<std::string, int32_t, std::less<>>;
using t_StrSettings = std::map<std::string, std::string, std::less<>>;

using t_SettingValue = std::variant<int32_t, std::string>;

struct r_IniEntry {
    std::string name;
    t_SettingValue value;
};

struct r_IniValues {
    t_IntSettings ints;
    t_StrSettings strings;

    // Puts the entry into the map of its type, replacing a value of the same name.
    void Set(r_IniEntry entry);

    bool operator==(const r_IniValues&) const = default;
};

// One line, already UTF-8. Nothing for blank lines, comments ("#" or ";"), lines without "=" and
// lines without a name.
std::optional<r_IniEntry> ParseIniLine(std::string_view line);

// The decimal number at the start of text; 0 when there is none. Numbers beyond the 32-bit range
// saturate to its nearest end.
int32_t ParseLeadingInt(std::string_view text);

// A string value with its surrounding quotes removed and the escapes decoded. An opening quote
// without a closing one takes the rest of the text.
std::string UnquoteIniString(std::string_view value);

// text escaped and enclosed in double quotes.
std::string QuoteIniString(std::string_view text);

// True when a line "name=..." reads back with exactly this name.
bool IsIniName(std::string_view name);

// Every entry of a text stream, read with the shared line reader: a byte-order mark decides the
// encoding, unmarked text is UTF-8 where valid and Windows-1252 elsewhere. A name given twice keeps
// its last value.
r_IniValues ReadIniValues(c_File& file);

// Nothing when the file cannot be opened.
std::optional<r_IniValues> ReadIniFile(const std::filesystem::path& path);

// The file text: UTF-8 byte-order mark, the integers in name order, an empty line, the strings in
// name order, every line ended by CR LF. Names that would not read back are left out.
std::string FormatIniText(const r_IniValues& values);

// Replaces the file's content without ever leaving it half written: the text goes to
// path + ".tmp" in the same folder first and is flushed; only then is the old file copied to
// path + ".bak" (when keepBackup) and the temporary file renamed over it. On any failure the old
// file stays as it was and false comes back.
bool ReplaceFileContent(const std::filesystem::path& path, std::string_view content,
                        bool keepBackup);

// FormatIniText written through ReplaceFileContent with a backup.
bool WriteIniFile(const std::filesystem::path& path, const r_IniValues& values);
