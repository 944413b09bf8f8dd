/*
 * Reads and writes settings files made of name=value lines, kept in two maps: whole numbers in
 * ints and text in strings. Reading trims each line, skips comments and lines without a name, and
 * picks the type from the value's first character. Writing puts a UTF-8 byte order mark first,
 * then the numbers, a blank line and the quoted strings. Saving writes a temporary file, copies
 * the old file to a backup, and renames the temporary file over the target, so a failed write
 * leaves the old file in place.
 */
#include "input/ini_file.h"

#include "storage/ascii_text.h"
#include "storage/stream.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace {

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

bool StartsInteger(std::string_view value) {
    return !value.empty() && (IsDigit(value.front()) || value.front() == '-');
}

std::optional<char> DecodeEscape(char ch) {
    switch (ch) {
    case '\\':
        return '\\';
    case '"':
        return '"';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        return std::nullopt;
    }
}

const char* EncodeEscape(char ch) {
    switch (ch) {
    case '\\':
        return "\\\\";
    case '"':
        return "\\\"";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        return nullptr;
    }
}

bool WriteWholeFile(const std::filesystem::path& path, std::string_view content) {
    // The size is passed to Write as 32 bits, so longer content is refused rather than cut.
    if (content.size() > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    c_DiskFile file;
    if (!file.Open(path.string(), OPEN_WRITE | OPEN_CREATE_NEW)) {
        return false;
    }
    const auto size = static_cast<uint32_t>(content.size());
    const bool written = file.Write(content.data(), size) == size && file.Flush();
    file.Close();
    // The stream state is read after Close, so an error reported while closing also counts as a
    // failed write.
    return written && file.state == STREAM_OK;
}

// Copies the current file to its ".bak" name; an old backup that is in the way is deleted first.
bool KeepBackup(const std::filesystem::path& path) {
    std::error_code error;
    // If there is no current file, there is nothing to back up and the call succeeds. An error
    // from exists is treated the same way, since it then returns false.
    if (!std::filesystem::exists(path, error)) {
        return true;
    }
    std::filesystem::path backup = path;
    backup += ".bak";
    const auto overwrite = std::filesystem::copy_options::overwrite_existing;
    if (std::filesystem::copy_file(path, backup, overwrite, error)) {
        return true;
    }
    // The old backup is removed, and the copy tried once more, only when the overwriting copy
    // fails. A failed remove is ignored.
    std::filesystem::remove(backup, error);
    return std::filesystem::copy_file(path, backup, overwrite, error);
}

} // namespace

void r_IniValues::Set(r_IniEntry entry) {
    if (const auto* number = std::get_if<int32_t>(&entry.value)) {
        // insert_or_assign makes a later line with the same name replace the earlier value.
        ints.insert_or_assign(std::move(entry.name), *number);
    } else {
        strings.insert_or_assign(std::move(entry.name),
                                 std::move(std::get<std::string>(entry.value)));
    }
}

int32_t ParseLeadingInt(std::string_view text) {
    int32_t value = 0;
    // from_chars reads the leading digits and stops at the first other character: "12px" gives 12,
    // while "-" or "+5" give 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Out-of-range values clamp by sign, so "-99999999999" gives the int32_t minimum. front()
        // is reached only after digits were read, so text is not empty there.
        return text.front() == '-' ? std::numeric_limits<int32_t>::min()
                                   : std::numeric_limits<int32_t>::max();
    }
    return error == std::errc{} ? value : 0;
}

std::string UnquoteIniString(std::string_view value) {
    const bool quoted = !value.empty() && value.front() == '"';
    if (quoted) {
        value.remove_prefix(1);
    }
    std::string text;
    text.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const char ch = value[i];
        // A backslash followed by one of the five known escapes is decoded. Any other backslash,
        // including one at the end, is kept as is. Example: the value "a\"b" gives a"b.
        if (ch == '\\' && i + 1 < value.size()) {
            if (const auto decoded = DecodeEscape(value[i + 1])) {
                text += *decoded;
                ++i;
                continue;
            }
        }
        // Only a quote that ends the value closes a quoted string. Quotes inside are kept, and an
        // unquoted value keeps all its quotes.
        if (quoted && ch == '"' && i + 1 == value.size()) {
            break;
        }
        text += ch;
    }
    return text;
}

// Writes the inverse of UnquoteIniString: every backslash, quote, newline, carriage return and tab
// is escaped, so the string reads back through UnquoteIniString unchanged.
std::string QuoteIniString(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    for (const char ch : text) {
        if (const char* escape = EncodeEscape(ch)) {
            quoted += escape;
        } else {
            quoted += ch;
        }
    }
    quoted += '"';
    return quoted;
}

std::optional<r_IniEntry> ParseIniLine(std::string_view line) {
    line = TrimSpacesAndTabs(line);
    // Lines that start with # or ; after trimming are comments.
    if (line.empty() || line.front() == '#' || line.front() == ';') {
        return std::nullopt;
    }
    // The line is split at the first '=', so a value may itself contain '='.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view name = TrimSpacesAndTabs(line.substr(0, equals));
    if (name.empty()) {
        return std::nullopt;
    }
    const std::string_view value = TrimSpacesAndTabs(line.substr(equals + 1));
    // A value that starts with a digit or '-' is a number even if more follows: "-x" becomes 0 and
    // "3 apples" becomes 3.
    if (StartsInteger(value)) {
        return r_IniEntry{std::string(name), ParseLeadingInt(value)};
    }
    return r_IniEntry{std::string(name), UnquoteIniString(value)};
}

bool IsIniName(std::string_view name) {
    // Names that the parser would read back differently are not written: surrounding blanks would
    // be trimmed, a leading # or ; makes a comment, and '=' or a line break would split the line.
    return !name.empty() && name == TrimSpacesAndTabs(name) && name.front() != '#' &&
           name.front() != ';' && name.find_first_of("=\r\n") == std::string_view::npos;
}

r_IniValues ReadIniValues(c_File& file) {
    file.flags |= STREAM_DETECT_BOM | STREAM_UNDECIDED_WITHOUT_BOM | STREAM_KEEP_LOOKALIKES;
    r_IniValues values;
    std::string line;
    while (file.ReadNextLine(line)) {
        if (auto entry = ParseIniLine(file.ToUtf8(line))) {
            values.Set(std::move(*entry));
        }
    }
    return values;
}

std::optional<r_IniValues> ReadIniFile(const std::filesystem::path& path) {
    c_DiskFile file;
    if (!file.Open(path.string(), OPEN_READ | OPEN_EXISTING)) {
        return std::nullopt;
    }
    return ReadIniValues(file);
}

std::string FormatIniText(const r_IniValues& values) {
    // The byte order mark leads the text. Numbers come first, then one empty line, then strings,
    // each in map order.
    std::string text(kUtf8ByteOrderMark);
    for (const auto& [name, value] : values.ints) {
        if (IsIniName(name)) {
            text.append(name).append("=").append(std::to_string(value)).append(kIniLineEnd);
        }
    }
    text.append(kIniLineEnd);
    for (const auto& [name, value] : values.strings) {
        if (IsIniName(name)) {
            text.append(name).append("=").append(QuoteIniString(value)).append(kIniLineEnd);
        }
    }
    return text;
}

bool ReplaceFileContent(const std::filesystem::path& path, std::string_view content,
                        bool keepBackup) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::error_code error;
    // Any error from removing the stale temporary file is ignored here.
    std::filesystem::remove(temporary, error); // left over from an interrupted write
    // The backup is taken only after the new content is fully written, so a failed write touches
    // neither the file nor its backup.
    if (!WriteWholeFile(temporary, content) || (keepBackup && !KeepBackup(path))) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    // The rename replaces the existing file. If it fails, the temporary file is removed and the
    // old file stays as it was.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool WriteIniFile(const std::filesystem::path& path, const r_IniValues& values) {
    return ReplaceFileContent(path, FormatIniText(values), true);
}
