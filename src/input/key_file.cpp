/*
 * Reads and writes key-mapping text, where each line holds modifier columns, a key that ReadKey
 * reads, a command keyword from CommandKeyWords and an optional signed 16-bit parameter.
 * ReadKeyMap passes the lines of the shared line reader to c_KeyFileParser, which builds a map of
 * its own and asks the error handler about the errors of each line. The caller's map is replaced
 * only once every line is read with no cancel and no system error. WriteKeyMapText writes the same
 * columns in map order, so that the parser reads them back.
 */
#include "input/key_file.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {

using enum E_KEY_FILE_ERROR;

// Kept in error-number order: KeyFileErrorInfo finds an entry at index number - 1, so the rows
// must follow the enum values 1 to 7.
constexpr std::array<r_KeyFileErrorInfo, 7> errorTable{{
    {keyModifierOnKeyName, "errParse_NoKeyModifier", 285, "KEY modifier not allowed (on line %1%)"},
    {missingClosingQuote, "errParse_NoClosingQuote", 286, "Missing closing quote (on line %1%)"},
    {keyNotSpecified, "errParse_emptyKey", 287, "Key not specified (on line %1%)"},
    {multipleCharacters, "errParse_multipleCharsKey", 288,
     "Multiple characters not allowed (on line %1%)"},
    {modifiersOnCharacter, "errParse_noVKmodifiers", 289,
     "Ctr/Alt/Shift modifiers not allowed (on line %1%)"},
    {invalidCommand, "errParse_invalidCommand", 290, "Invalid command (on line %1%)"},
    {extraGarbage, "errParse_extraGarbadge", 291, "Extra garbage on line (on line %1%)"},
}};

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
constexpr std::string_view LINE_END = "\r\n";
constexpr std::size_t COLUMN_WIDTH = 20;

bool isBlankOrTab(char ch) {
    return ch == ' ' || ch == '\t';
}

std::string_view trimBlanksAndTabs(std::string_view text) {
    while (!text.empty() && isBlankOrTab(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlankOrTab(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool isComment(std::string_view text) {
    return !text.empty() && text.front() == '#';
}

// Reads a signed decimal number from the start of text into parameter, cut to its 16 bits as
// the binding stores it. Returns the length taken: 0 when no digit follows the sign.
std::size_t readParameter(std::string_view text, int16_t& parameter) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        at = 1;
    }
    const std::size_t firstDigit = at;
    uint32_t low16 = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // Only the low 16 bits are kept at each digit, so the sum cannot overflow however long the
        // number is: "70000" gives 70000 & 0xFFFF = 4464.
        low16 = (low16 * 10 + static_cast<uint32_t>(text[at] - '0')) & 0xFFFF;
        ++at;
    }
    if (at == firstDigit) {
        return 0;
    }
    if (negative) {
        // Two's-complement negation within 16 bits: "-1" gives 0xFFFF, which the cast turns into
        // -1, and "-0" gives 0x10000 & 0xFFFF = 0.
        low16 = (0x10000 - low16) & 0xFFFF;
    }
    parameter = static_cast<int16_t>(static_cast<uint16_t>(low16));
    return at;
}

// Pads a column to its width, always leaving a blank so that the next column stays apart.
void appendPadded(std::string& out, std::string_view text, std::size_t visibleLength) {
    out += text;
    // For example, "F3" (length 2) gets 18 blanks, and a keyword of 25 characters gets a single
    // blank.
    out.append(visibleLength < COLUMN_WIDTH ? COLUMN_WIDTH - visibleLength : 1, ' ');
}

void appendKeyLine(std::string& out, uint32_t code, const r_KeyMapping& mapping) {
    for (const r_Modifier& modifier : Modifiers()) {
        if ((code & modifier.bit) != 0) {
            out += modifier.column;
            out += ' ';
        } else {
            // An absent modifier writes blanks of the same width as its word and separator, so the
            // key column starts at the same place on every line.
            out.append(modifier.column.size() + 1, ' ');
        }
    }
    const std::string key = KeyText(code);
    // A quoted key counts as three characters whatever the length of its UTF-8 form.
    const bool quoted = key.front() == '\'' || key.front() == '"';
    appendPadded(out, key, quoted ? 3 : key.size());
    const std::string_view keyword = CommandKeyWords().nameOf(mapping.command);
    appendPadded(out, keyword, keyword.size());
    std::array<char, 8> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(),
                                       static_cast<int>(mapping.parameter));
    out.append(digits.data(), written.ptr);
    out += LINE_END;
}

// Reads a key-mapping file line by line into a map of its own.
class c_KeyFileParser {
public:
    explicit c_KeyFileParser(c_KeyFileErrorHandler& errors) : errors(errors) {}

    // Parses the next line (without its line end). False once the user cancelled.
    bool ParseLine(std::string_view line);

    const c_KeyMap& Result() const { return map; }

private:
    // Reports an error of the current line; false when the user cancelled.
    bool report(E_KEY_FILE_ERROR error);

    c_KeyFileErrorHandler& errors;
    c_KeyMap map;
    int32_t lineNumber = 0;
    // Set once the current line has reported an error. keyNotSpecified, invalidCommand and
    // extraGarbage are then not reported again, so an unclosed quote does not also report a
    // missing key.
    bool lineReported = false;
    bool cancelled = false;
};

bool c_KeyFileParser::report(E_KEY_FILE_ERROR error) {
    lineReported = true;
    // Once cancelled, this and every later ParseLine call return false.
    if (!errors.ContinueAfter(error, lineNumber)) {
        cancelled = true;
    }
    return !cancelled;
}

bool c_KeyFileParser::ParseLine(std::string_view line) {
    if (cancelled) {
        return false;
    }
    ++lineNumber;
    lineReported = false;
    line = trimBlanksAndTabs(line);
    if (line.empty() || isComment(line)) {
        return true;
    }
    const r_KeyRead key = ReadKey(line);
    for (const E_KEY_FILE_ERROR error : key.errors) {
        if (error != none && !report(error)) {
            return false;
        }
    }
    std::string_view rest = line.substr(SkipBlanks(line, key.length));
    // A line without a key adds no binding; parsing goes on with the next line unless the user
    // cancels.
    if (key.code == 0) {
        return lineReported || report(keyNotSpecified);
    }
    std::size_t keywordLength = 0;
    const E_COMMAND command = CommandKeyWords().findPrefix(rest, keywordLength);
    if (command == E_COMMAND::none) {
        return lineReported || report(invalidCommand);
    }
    rest = rest.substr(SkipBlanks(rest, keywordLength));
    int16_t parameter = 0;
    // With no digits after the command, parameter stays 0 and rest is unchanged, so "record abc"
    // binds record with 0 and then reports extra garbage.
    if (!rest.empty() && !isComment(rest)) {
        const std::size_t length = readParameter(rest, parameter);
        if (length != 0) {
            rest = rest.substr(SkipBlanks(rest, length));
        }
    }
    // Added before the garbage check, so choosing OK keeps the binding and ignores the rest of the
    // line.
    map.add(key.code, command, parameter);
    if (!rest.empty() && !isComment(rest) && !lineReported) {
        return report(extraGarbage);
    }
    return true;
}

} // namespace

std::span<const r_KeyFileErrorInfo> KeyFileErrors() {
    return errorTable;
}

const r_KeyFileErrorInfo& KeyFileErrorInfo(E_KEY_FILE_ERROR error) {
    const auto number = static_cast<std::size_t>(error);
    // Error numbers below 1 (none) fall to the first entry, and numbers above 7 fall to the last.
    return errorTable[std::clamp<std::size_t>(number, 1, errorTable.size()) - 1];
}

std::string WriteKeyMapText(const c_KeyMap& map) {
    std::string out(UTF8_BOM);
    out += "# Key - Command mapping export";
    out += LINE_END;
    for (const auto& [code, mapping] : map) {
        appendKeyLine(out, code, mapping);
    }
    return out;
}

bool ExportKeyMap(const c_KeyMap& map, const std::string& path) {
    c_DiskFile file;
    if (!file.Open(path, OPEN_CREATE_ALWAYS | OPEN_SHARE_READ | OPEN_WRITE)) {
        return false;
    }
    const std::string text = WriteKeyMapText(map);
    const auto size = static_cast<uint32_t>(text.size());
    // Succeeds only when every byte is written and the flush also succeeds.
    return file.Write(text.data(), size) == size && file.Flush();
}

bool ReadKeyMap(c_File& file, c_KeyMap& map, c_KeyFileErrorHandler& errors) {
    file.flags |= STREAM_DETECT_BOM;
    c_KeyFileParser parser(errors);
    std::string line;
    while (file.ReadNextLine(line)) {
        if (!parser.ParseLine(line)) {
            return false;
        }
    }
    // ReadNextLine also stops on a read failure; this state tells that case apart from the end of
    // the text, so a partly read file never replaces the map.
    if (file.state == STREAM_SYSTEM_ERROR) {
        return false;
    }
    // The only place where the caller's map changes.
    map = parser.Result();
    return true;
}

bool ReadKeyMapText(std::string_view text, c_KeyMap& map, c_KeyFileErrorHandler& errors) {
    // Text in memory goes through the same line reader and parser as a file on disk.
    c_MemoryFile file(text);
    return ReadKeyMap(file, map, errors);
}

bool ImportKeyMap(const std::string& path, c_KeyMap& map, c_KeyFileErrorHandler& errors) {
    c_DiskFile file;
    if (!file.Open(path, OPEN_EXISTING | OPEN_READ)) {
        return false;
    }
    return ReadKeyMap(file, map, errors);
}
