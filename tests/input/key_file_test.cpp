/*
 * Checks the key-map text format end to end: WriteKeyMapText turns a c_KeyMap into text with the
 * UTF-8 byte-order mark, a comment header and fixed columns, ReadKeyMapText parses such text back
 * into a map, and ExportKeyMap and ImportKeyMap do the same through files. The reader reports each
 * bad line with its line number to a c_KeyFileErrorHandler. An OK answer lets it repair or skip
 * the line and go on; a Cancel makes it return false and leave the target map as it was. A
 * successful read replaces the target's whole content, so round trips can compare entry lists
 * exactly.
 */
#include "input/key_file.h"
#include "storage/text_encoding.h"
#include "temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;
using Error = E_KEY_FILE_ERROR;
using enum E_COMMAND;

using Reported = std::vector<std::pair<E_KEY_FILE_ERROR, int32_t>>;

// Records every error and answers OK, or Cancel from the given error on (counting from 1).
class RecordingHandler : public c_KeyFileErrorHandler {
public:
    // A cancelAt of 0 never cancels; any other value turns the answer false from the cancelAt-th
    // error on.
    explicit RecordingHandler(std::size_t cancelAt = 0) : cancelAt(cancelAt) {}

    // The error is recorded before the answer is chosen, so a cancelled import still lists the
    // error it stopped at. With cancelAt 2, the first call sees size 1 and returns true, and the
    // second sees size 2 and returns false.
    bool ContinueAfter(E_KEY_FILE_ERROR error, int32_t lineNumber) override {
        reported.emplace_back(error, lineNumber);
        return cancelAt == 0 || reported.size() < cancelAt;
    }

    Reported reported;

private:
    std::size_t cancelAt;
};

// A fresh map holding only the default bindings, used as the expected content wherever a map must
// come out untouched.
c_KeyMap defaultMap(bool upArrowIsVerticalMirror) {
    c_KeyMap map;
    AddDefaultBindings(map, upArrowIsVerticalMirror);
    return map;
}

// Copies the map in its iteration order, which is ascending key code, so two maps compare as equal
// lists of key and mapping.
std::vector<std::pair<uint32_t, r_KeyMapping>> entries(const c_KeyMap& map) {
    return {map.begin(), map.end()};
}

// Lines are sorted by key code, so 'A' and 186 come first, then the KEY_CHAR codes, then the
// modifier rows. Key text starts at column 23, the command at 43 and the parameter at 63, with
// "key" written just before a character key's quote. Padding counts characters, not bytes: the
// two-byte é is followed by the same 17 blanks as a one-byte key. Every line ends in CR LF.
TEST(KeyFileWriter, WritesMarkCommentAndFixedColumns) {
    c_KeyMap map;
    map.add(KEY_CTRL | KEY_SHIFT | (VK_F1 + 2), saveSkin, 1);
    map.add('A', nextSkin, -1);
    map.add(KEY_CHAR | '\\', transform, 4);
    map.add(KEY_WIN | KEY_ALT | 21, help, 0);
    map.add(KEY_CHAR | 0xE9, zoom, -32768);
    map.add(186, redo, 32767);
    const std::string expected =
        "\xEF\xBB\xBF# Key - Command mapping export\r\n"
        "                       'A'                 nextSkin            -1\r\n"
        "                       186                 redo                32767\r\n"
        "                   key '\\'                 transform           4\r\n"
        "                   key '\xC3\xA9'                 zoom                -32768\r\n"
        "    Ctrl     Shift     F3                  saveSkin            1\r\n"
        "Win      Alt           HANGUL              help                0\r\n";
    EXPECT_EQ(WriteKeyMapText(map), expected);
}

TEST(KeyFileWriter, EmptyMapGivesOnlyTheHeader) {
    EXPECT_EQ(WriteKeyMapText(c_KeyMap{}), "\xEF\xBB\xBF# Key - Command mapping export\r\n");
}

TEST(KeyFile, ExportedMapsImportAsTheSameMaps) {
    // These keys stress quoting and encoding: each quote character, '#', a blank, a control code,
    // code points past the basic plane, a surrogate value, all four modifiers together, unnamed
    // codes and Ctrl with 0xFFFFFF.
    c_KeyMap tricky;
    const uint32_t keys[] = {KEY_CHAR | '\'',
                             KEY_CHAR | '"',
                             KEY_CHAR | '`',
                             KEY_CHAR | '#',
                             KEY_CHAR | ' ',
                             KEY_CHAR | 'A',
                             KEY_CHAR | '5',
                             KEY_CHAR | 7,
                             KEY_CHAR | 0x20AC,
                             KEY_CHAR | 0x1F600,
                             KEY_CHAR | 0xD800,
                             KEY_WIN | KEY_SHIFT | KEY_CTRL | KEY_ALT | 'Z',
                             186,
                             255,
                             KEY_SHIFT | 25,
                             KEY_CTRL | 0xFFFFFF};
    // Each key gets its own parameter, starting at -32768 and adding 4097. After fifteen steps it
    // reaches -32768 + 15 * 4097 = 28687, so it never wraps.
    int16_t parameter = -32768;
    for (const uint32_t key : keys) {
        tricky.add(key, copyMovesFormat, parameter);
        parameter = static_cast<int16_t>(parameter + 4097);
    }
    struct Case {
        const char* label;
        c_KeyMap map;
    };
    const Case cases[] = {{"defaults, Shift+Up horizontal", defaultMap(false)},
                          {"defaults, Shift+Up vertical", defaultMap(true)},
                          {"tricky keys", tricky}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingHandler handler;
        c_KeyMap imported;
        // A stray binding is placed in the target first, so the round trip also proves that the
        // import replaces rather than merges.
        imported.add('Q', help, 0);
        ASSERT_TRUE(ReadKeyMapText(WriteKeyMapText(c.map), imported, handler));
        EXPECT_EQ(handler.reported, Reported{});
        EXPECT_EQ(entries(imported), entries(c.map));
    }
}

struct ParseCase {
    const char* label;
    std::string text;
    Reported reported;
    std::vector<std::pair<uint32_t, r_KeyMapping>> result; // when every error is answered OK
};

// A function-local static builds the table once; both the OK test and the Cancel test walk it.
const std::vector<ParseCase>& parseCases() {
    // Expected results are listed in ascending key code, e.g. Ctrl+Alt, then Shift+Alt, then
    // Shift+Ctrl, then Win. The error 3 text is joined from std::string literals (suffix s) so the
    // embedded NUL bytes are kept rather than ending the string. In the 16-bit case 70000 keeps
    // its low 16 bits (70000 - 65536 = 4464), and -70000 gives -4464.
    static const std::vector<ParseCase> cases{
        {"comments and blank lines are silent",
         "# just a comment\r\n\r\n   \t \r\n\t# indented comment\r\nF5 redo 0\r\n",
         {},
         {{VK_F1 + 4, {redo, 0}}}},
        {"modifier spellings",
         "CTRL+alt+'P' copyMovesFormat 3\n"
         "shift - ctrl - 'P' copyMovesFormat 6\n"
         "Shift Alt 'P' copyMovesFormat 5\n"
         "win+F1 help\n",
         {},
         {{KEY_CTRL | KEY_ALT | 'P', {copyMovesFormat, 3}},
          {KEY_SHIFT | KEY_ALT | 'P', {copyMovesFormat, 5}},
          {KEY_SHIFT | KEY_CTRL | 'P', {copyMovesFormat, 6}},
          {KEY_WIN | (VK_F1), {help, 0}}}},
        {"line ends LF, CR and CRLF; no byte-order mark; last line unterminated",
         "'A' nextSkin -1\r'S' nextSkin 1\n'M' playMacro\r\nSPACE redo 1",
         {},
         {{VK_SPACE, {redo, 1}},
          {'A', {nextSkin, -1}},
          {'M', {playMacro, 0}},
          {'S', {nextSkin, 1}}}},
        {"quoted letters are keys, other quoted characters are character keys",
         "shift 'Q' undo\n'q' redo\n\"Z\" zoom 1\n`z` zoom 2\n",
         {},
         {{'Z', {zoom, 1}},
          {KEY_CHAR | 'q', {redo, 0}},
          {KEY_CHAR | 'z', {zoom, 2}},
          {KEY_SHIFT | 'Q', {undo, 0}}}},
        {"later lines replace earlier ones, the last binding wins",
         "'U' undo 0\n'U' redo 1\n",
         {},
         {{'U', {redo, 1}}}},
        {"keyword directly followed by the parameter, comment after it",
         "Home reloadAndMark1 # mark always\nEnd jumpEnd-1#x\n",
         {},
         {{VK_END, {jumpEnd, -1}}, {VK_HOME, {reloadAndMark, 1}}}},
        {"parameter cut to 16 bits",
         "'1' zoom 70000\n'2' zoom -70000\n'3' zoom 99999999999999999999\n'4' zoom +7\n",
         {},
         {{'1', {zoom, 4464}},
          {'2', {zoom, -4464}},
          {'3', {zoom, static_cast<int16_t>(0xFFFF)}},
          {'4', {zoom, 7}}}},
        {"error 1: key modifier on a key name",
         "key F5 redo\n",
         {{Error::keyModifierOnKeyName, 1}},
         {{VK_F1 + 4, {redo, 0}}}},
        {"error 2: missing closing quote, line skipped without error 3",
         "'a undo 0\n'b' undo 0\n",
         {{Error::missingClosingQuote, 1}},
         {{KEY_CHAR | 'b', {undo, 0}}}},
        {"error 3: no key",
         "# header\nundo 0\nX undo\n'' undo\n0 undo\nctrl undo\n16777216 undo\n'\xFF' undo\n"
         "key 0 undo\n"s +
             "'\0' undo\nkey '\0x' undo\n"s,
         {{Error::keyNotSpecified, 2},
          {Error::keyNotSpecified, 3},
          {Error::keyNotSpecified, 4},
          {Error::keyNotSpecified, 5},
          {Error::keyNotSpecified, 6},
          {Error::keyNotSpecified, 7},
          {Error::keyNotSpecified, 8},
          {Error::keyNotSpecified, 9},
          {Error::keyNotSpecified, 10},
          {Error::keyNotSpecified, 11}},
         {}},
        {"error 4: several characters, the first is used",
         "'ab' undo\n'\xF0\x9F\x98\x80' redo\n",
         {{Error::multipleCharacters, 1}, {Error::multipleCharacters, 2}},
         {{KEY_CHAR | 'a', {undo, 0}}, {KEY_CHAR | 0x1F600, {redo, 0}}}},
        {"error 5: modifiers dropped from a character key",
         "shift 'a' undo 0\n",
         {{Error::modifiersOnCharacter, 1}},
         {{KEY_CHAR | 'a', {undo, 0}}}},
        {"errors 4 and 5 on one line, no error 7 after them",
         "ctrl 'xy' redo 2 junk\n",
         {{Error::multipleCharacters, 1}, {Error::modifiersOnCharacter, 1}},
         {{KEY_CHAR | 'x', {redo, 2}}}},
        {"error 6: unknown or wrongly cased command, line skipped",
         "F5 Undo 0\nF6 frobnicate\nF7\n",
         {{Error::invalidCommand, 1}, {Error::invalidCommand, 2}, {Error::invalidCommand, 3}},
         {}},
        {"error 7: garbage after the parameter, the binding stays",
         "F5 redo 0 please\nF6 undoX\nF7 zoom -\n",
         {{Error::extraGarbage, 1}, {Error::extraGarbage, 2}, {Error::extraGarbage, 3}},
         {{VK_F1 + 4, {redo, 0}}, {VK_F1 + 5, {undo, 0}}, {VK_F1 + 6, {zoom, 0}}}},
        {"unquoted digit is a key code", "5 undo\n", {}, {{5, {undo, 0}}}},
        {"a tab inside a line is not a blank", "F5\tredo\n", {{Error::invalidCommand, 1}}, {}},
    };
    return cases;
}

// Every character a quote can hold, with and without the "key" modifier: whatever binding the
// reader makes of it is written back to a line that reads as the same binding.
TEST(KeyFile, EveryQuotedKeyTheReaderAcceptsIsExportedToTheSameCode) {
    c_KeyMap map;
    // Both spellings are tried so that quoted characters read as plain keys and those read as
    // KEY_CHAR codes are both covered. Surrogate code units are skipped because UTF-8 cannot
    // encode them alone.
    for (const std::string_view modifiers : {"", "key "}) {
        for (char32_t ch = 0; ch <= 0xFFFF; ++ch) {
            if (ch >= 0xD800 && ch <= 0xDFFF) {
                continue;
            }
            std::string text(modifiers);
            // A double quote is wrapped in single quotes and every other character in double
            // quotes, so the quote never closes early.
            text += ch == '"' ? '\'' : '"';
            AppendUtf8(text, ch);
            text += ch == '"' ? '\'' : '"';
            // A code of 0 means the reader refused the text; every accepted code must come back
            // unchanged through KeyCodeText and KeyCodeFromText.
            const uint32_t code = ReadKey(text).code;
            if (code != 0) {
                // The parameter records the character, wrapped into int16_t from 0x8000 up. A code
                // reached twice keeps the later binding.
                map.add(code, undo, static_cast<int16_t>(ch));
                EXPECT_EQ(KeyCodeFromText(KeyCodeText(code)), code) << text;
            }
        }
    }
    // More than 60000 distinct codes must have been made, so the round trip covers most of the
    // plane rather than a handful of keys.
    ASSERT_GT(map.size(), 60000u);
    RecordingHandler handler;
    c_KeyMap imported;
    ASSERT_TRUE(ReadKeyMapText(WriteKeyMapText(map), imported, handler));
    EXPECT_EQ(handler.reported, Reported{});
    EXPECT_EQ(entries(imported), entries(map));
}

// A file whose size says more than can be read ends the import instead of reading no line
// forever.
TEST(KeyFileReader, EndsOnAFileThatReportsMoreThanItHolds) {
    // Size overstates the content by 100 bytes; the read must still return true with exactly the
    // two bindings the text holds.
    class c_OverstatedFile : public c_MemoryFile {
    public:
        using c_MemoryFile::c_MemoryFile;
        uint32_t Size() override { return length + 100; }
    };
    const std::string text = "F5 redo 1\nF6 undo\n";
    c_OverstatedFile file(text);
    RecordingHandler handler;
    c_KeyMap map;
    EXPECT_TRUE(ReadKeyMap(file, map, handler));
    EXPECT_EQ(entries(map), (std::vector<std::pair<uint32_t, r_KeyMapping>>{
                                {VK_F1 + 4, {redo, 1}}, {VK_F1 + 5, {undo, 0}}}));
}

TEST(KeyFileReader, ReportsErrorsWithLineNumbersAndAppliesTheRepairsOnOk) {
    for (const ParseCase& c : parseCases()) {
        SCOPED_TRACE(c.label);
        RecordingHandler handler;
        c_KeyMap map;
        ASSERT_TRUE(ReadKeyMapText(c.text, map, handler));
        EXPECT_EQ(handler.reported, c.reported);
        EXPECT_EQ(entries(map), c.result);
    }
}

// Cancel at any of a file's errors ends the import at once and leaves the target map alone.
TEST(KeyFileReader, CancelAtAnyErrorFailsAndKeepsTheMap) {
    for (const ParseCase& c : parseCases()) {
        // cancelAt runs from 1 to the number of expected errors, so cases without errors add no
        // iterations.
        for (std::size_t cancelAt = 1; cancelAt <= c.reported.size(); ++cancelAt) {
            SCOPED_TRACE(std::string(c.label) + ", cancel at error " + std::to_string(cancelAt));
            RecordingHandler handler(cancelAt);
            c_KeyMap map = defaultMap(false);
            // Only the errors up to and including the cancelled one are reported, and the defaults
            // given as target stay intact.
            EXPECT_FALSE(ReadKeyMapText(c.text, map, handler));
            EXPECT_EQ(handler.reported,
                      Reported(c.reported.begin(), c.reported.begin() + cancelAt));
            EXPECT_EQ(map, defaultMap(false));
        }
    }
}

TEST(KeyFileReader, ImportReplacesTheWholeMap) {
    c_KeyMap map = defaultMap(false);
    RecordingHandler handler;
    // The defaults in the target are gone after the read; only the one binding from the text
    // remains.
    ASSERT_TRUE(ReadKeyMapText("\xEF\xBB\xBF# only one\r\nctrl 'Q' help\r\n", map, handler));
    EXPECT_EQ(entries(map),
              (std::vector<std::pair<uint32_t, r_KeyMapping>>{{KEY_CTRL | 'Q', {help, 0}}}));
}

TEST(KeyFileReader, ErrorMessagesCarryTheirTextKeysAndIds) {
    struct Case {
        E_KEY_FILE_ERROR error;
        std::string_view key;
        int32_t id;
        std::string_view text;
    };
    const Case cases[] = {
        {Error::keyModifierOnKeyName, "errParse_NoKeyModifier", 285,
         "KEY modifier not allowed (on line %1%)"},
        {Error::keyNotSpecified, "errParse_emptyKey", 287, "Key not specified (on line %1%)"},
        {Error::extraGarbage, "errParse_extraGarbadge", 291, "Extra garbage on line (on line %1%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const r_KeyFileErrorInfo& info = KeyFileErrorInfo(c.error);
        EXPECT_EQ(info.error, c.error);
        EXPECT_EQ(info.textKey, c.key);
        EXPECT_EQ(info.textId, c.id);
        EXPECT_EQ(info.defaultText, c.text);
    }
    // For every listed error the text id is 284 plus the enumeration value, and each default text
    // carries the %1% placeholder that holds the line number.
    for (const r_KeyFileErrorInfo& info : KeyFileErrors()) {
        SCOPED_TRACE(info.textKey);
        EXPECT_EQ(info.textId, 284 + static_cast<int32_t>(info.error));
        EXPECT_NE(info.defaultText.find("%1%"), std::string_view::npos);
    }
}

// A long file of good and bad lines is read in one pass; rebinding the same keys keeps the map at
// the number of distinct keys.
TEST(KeyFileReader, HundredThousandLinesRebindingFewKeys) {
    std::string text;
    const char* lines[] = {"ctrl 'A' undo 1\r\n", "shift F5 redo 2\r\n", "X undo\r\n",
                           "'B' zoom 3 junk\r\n"};
    constexpr int lineCount = 100000;
    for (int i = 0; i < lineCount; ++i) {
        text += lines[i % 4];
    }
    RecordingHandler handler;
    c_KeyMap map;
    ASSERT_TRUE(ReadKeyMapText(text, map, handler));
    EXPECT_EQ(map.size(), 3u);
    ASSERT_EQ(handler.reported.size(), static_cast<std::size_t>(lineCount / 2));
    EXPECT_EQ(handler.reported.back(), std::make_pair(Error::extraGarbage, lineCount));
    EXPECT_EQ(*map.find('B'), (r_KeyMapping{zoom, 3}));
}

// Prepends the matching byte-order mark and splits each char16_t into its two bytes, high byte
// first when bigEndian and low byte first otherwise.
std::string utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TEST(KeyFileReader, ReadsUtf16WithItsMarkAndUnmarkedTextAsUtf8) {
    // The expected list is in key-code order, so the é character key comes before Ctrl+Q whatever
    // the line order in the text.
    const std::vector<std::pair<uint32_t, r_KeyMapping>> expected{{KEY_CHAR | 0xE9, {zoom, -2}},
                                                                  {KEY_CTRL | 'Q', {help, 0}}};
    struct Case {
        const char* label;
        std::string text;
    };
    const Case cases[] = {
        {"UTF-16 little-endian", utf16(u"ctrl 'Q' help\r\n'\u00E9' zoom -2\r\n", false)},
        {"UTF-16 big-endian", utf16(u"ctrl 'Q' help\r\n'\u00E9' zoom -2\r\n", true)},
        {"UTF-8 without mark", "ctrl 'Q' help\r\n'\xC3\xA9' zoom -2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingHandler handler;
        c_KeyMap map;
        ASSERT_TRUE(ReadKeyMapText(c.text, map, handler));
        EXPECT_EQ(handler.reported, Reported{});
        EXPECT_EQ(entries(map), expected);
    }
}

class KeyFileOnDisk : public ::testing::Test {
protected:
    TempFolder folder;
};

// The exported file must hold exactly the bytes WriteKeyMapText gives. It is read in binary mode
// so that no line-end translation can hide a difference.
TEST_F(KeyFileOnDisk, ExportedFileImportsAsTheSameMap) {
    const std::string path = (folder / "mine.trovkeys").string();
    const c_KeyMap defaults = defaultMap(true);
    ASSERT_TRUE(ExportKeyMap(defaults, path));
    std::ifstream written(path, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(written)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(content, WriteKeyMapText(defaults));

    RecordingHandler handler;
    c_KeyMap imported;
    ASSERT_TRUE(ImportKeyMap(path, imported, handler));
    EXPECT_EQ(handler.reported, Reported{});
    EXPECT_EQ(imported, defaults);
}

// Exporting over an existing file leaves only the new content: a later import gives the one-entry
// map, not the defaults.
TEST_F(KeyFileOnDisk, ExportReplacesAnOlderFile) {
    const std::string path = (folder / "mine.trovkeys").string();
    ASSERT_TRUE(ExportKeyMap(defaultMap(false), path));
    c_KeyMap small;
    small.add('Q', help, 0);
    ASSERT_TRUE(ExportKeyMap(small, path));
    RecordingHandler handler;
    c_KeyMap imported;
    ASSERT_TRUE(ImportKeyMap(path, imported, handler));
    EXPECT_EQ(imported, small);
}

// A missing file and a folder path both fail to import without calling the handler or touching the
// map. Exporting into a missing folder or onto the folder path fails and creates nothing.
TEST_F(KeyFileOnDisk, FilesThatCannotBeOpenedFailAndChangeNothing) {
    const std::string missing = (folder / "absent.trovkeys").string();
    const std::string inMissingFolder = (folder / "no" / "such" / "x.trovkeys").string();
    RecordingHandler handler;
    c_KeyMap map = defaultMap(false);
    EXPECT_FALSE(ImportKeyMap(missing, map, handler));
    EXPECT_FALSE(ImportKeyMap(folder.path().string(), map, handler));
    EXPECT_EQ(map, defaultMap(false));
    EXPECT_EQ(handler.reported, Reported{});
    EXPECT_FALSE(ExportKeyMap(map, inMissingFolder));
    EXPECT_FALSE(ExportKeyMap(map, folder.path().string()));
    EXPECT_FALSE(std::filesystem::exists(inMissingFolder));
}

} // namespace
