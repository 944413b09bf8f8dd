/*
 * Tests the key name tables and the reading and writing of key texts. Key names and modifier words
 * are looked up without regard to case. Codes that share a name are written back as the name
 * sorting first. ReadKey parses modifiers followed by a key name, a quoted character or a number,
 * and reports up to two errors. KeyCodeText and KeyCodeFromText must invert each other for every
 * key and modifier combination.
 */
#include "input/key_codes.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace {

using enum E_KEY_FILE_ERROR;

// Each byte is passed to std::toupper as unsigned char, because a negative char value would be
// undefined behaviour there.
std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    return result;
}

TEST(KeyNames, SelectedNamesHaveTheirVirtualKeyCodes) {
    struct Case {
        std::string_view name;
        int32_t code;
    };
    // Names match in any case ("Lbutton", "eMail"), and aliases share a code (KANA and HANGUL are
    // both 21). F and Num names are numbered families, so F25 and Num10 give 0. A single letter
    // such as "A" and the empty name are not key names and give 0.
    const Case cases[] = {
        {"Lbutton", 1},  {"cancel", 3},
        {"X2button", 6}, {"CAPS", 20},
        {"KANA", 21},    {"HANGUL", 21},
        {"FINAL", 24},   {"ESC", 27},
        {"convert", 28}, {"ModeChange", 31},
        {"right", 39},   {"Help", 47},
        {"NumMul", 106}, {"NumDiv", 111},
        {"NumEq", 146},  {"Rmenu", 165},
        {"eMail", 180},  {"LaunchApp2", 183},
        {"ATTN", 246},   {"zoom", 251},
        {"F1", 112},     {"F10", 121},
        {"F24", 135},    {"Num0", 96},
        {"Num9", 105},   {"BrowserForward", 167},
        {"F25", 0},      {"Num10", 0},
        {"A", 0},        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyNameTable().find(c.name), c.code);
    }
}

// Every name is found in any letter case, and every code is written back as the name that sorts
// first among the names sharing it.
TEST(KeyNames, EveryNameRoundTripsThroughTheTable) {
    const c_KeyWords& table = KeyNameTable();
    for (const r_KeyName& key : KeyNames()) {
        SCOPED_TRACE(key.name);
        EXPECT_EQ(table.find(key.name), static_cast<int32_t>(key.code));
        EXPECT_EQ(table.find(upper(key.name)), static_cast<int32_t>(key.code));
        std::string expectedName(key.name);
        for (const r_KeyName& other : KeyNames()) {
            // The expected written name is the alias whose upper-case form sorts first; for code
            // 21 that is HANGUL rather than KANA.
            if (other.code == key.code && upper(other.name) < upper(expectedName)) {
                expectedName = other.name;
            }
        }
        EXPECT_EQ(table.nameOf(static_cast<int32_t>(key.code)), expectedName);
    }
    EXPECT_EQ(table.nameOf(21), "HANGUL");
    EXPECT_EQ(table.nameOf(25), "HANJA");
    // Letter codes such as 'A' have no entry in the name table, so they write back as an empty
    // name; so does 0.
    EXPECT_EQ(table.nameOf('A'), "");
    EXPECT_EQ(table.nameOf(0), "");
}

TEST(KeyNames, LongestNameWinsForAPrefix) {
    std::size_t length = 0;
    // "F10" wins over "F1", giving 3 characters; "numlock" is taken whole, 7 characters, as code
    // 144.
    EXPECT_EQ(KeyNameTable().findPrefix("F10 menu", length), 121);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(KeyNameTable().findPrefix("numlock undo", length), 144);
    EXPECT_EQ(length, 7u);
}

TEST(Modifiers, KeywordsGiveTheirBitsInAnyCase) {
    struct Case {
        std::string_view text;
        uint32_t bit;
    };
    // Only whole modifier words count, in any case: "control" and "Alternative" give 0. "key"
    // gives the KEY_CHAR bit.
    const Case cases[] = {{"alt", KEY_ALT},  {"CTRL", KEY_CTRL}, {"Shift", KEY_SHIFT},
                          {"wIn", KEY_WIN},  {"key", KEY_CHAR},  {"control", 0},
                          {"Alternative", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(static_cast<uint32_t>(ModifierKeyWords().find(c.text)), c.bit);
    }
    EXPECT_EQ(ModifierKeyWords().nameOf(KEY_WIN), "win");
}

TEST(ReadKey, ReadsModifiersAndKeysInEveryAcceptedForm) {
    struct Case {
        std::string_view text;
        uint32_t code;
        std::size_t length;
        E_KEY_FILE_ERROR first;
        E_KEY_FILE_ERROR second;
    };
    // Modifiers may be joined by '+', '-' or spaces, and length stops before any trailing word. A
    // quoted upper-case letter or digit reads as a plain code and keeps its modifiers. Other
    // quoted characters get KEY_CHAR; modifiers other than "key" are then dropped with a
    // modifiersOnCharacter error. UTF-8 inside the quotes decodes to one code point, and numbers
    // are raw codes. Overlong numbers, a negative sign, a lone letter or a bare modifier give 0.
    const Case cases[] = {
        {"F5 redo", VK_F1 + 4, 2, none, none},
        {"ctrl+alt+F5", KEY_CTRL | KEY_ALT | (VK_F1 + 4), 11, none, none},
        {"Ctrl - Shift - Left x", KEY_CTRL | KEY_SHIFT | VK_LEFT, 19, none, none},
        {"SHIFT CTRL 'A'", KEY_SHIFT | KEY_CTRL | 'A', 14, none, none},
        {"shift+ 'a' undo", KEY_CHAR | 'a', 10, modifiersOnCharacter, none},
        {"'a'", KEY_CHAR | 'a', 3, none, none},
        {"\"'\"", KEY_CHAR | '\'', 3, none, none},
        {"`x`undo", KEY_CHAR | 'x', 3, none, none},
        {"'7'", '7', 3, none, none},
        {"key '7'", KEY_CHAR | '7', 7, none, none},
        {"key shift 'Q'", KEY_CHAR | KEY_SHIFT | 'Q', 13, none, none},
        {"'ab'", KEY_CHAR | 'a', 4, multipleCharacters, none},
        {"alt 'xy'", KEY_CHAR | 'x', 8, multipleCharacters, modifiersOnCharacter},
        {"'\xC3\xA9'", KEY_CHAR | 0xE9, 4, none, none},
        {"'\xE2\x82\xAC'", KEY_CHAR | 0x20AC, 5, none, none},
        {"'\xF0\x9F\x98\x80'", KEY_CHAR | 0x1F600, 6, multipleCharacters, none},
        {"'\xFF'", 0, 3, none, none},
        {"''", 0, 2, none, none},
        {"'a", 0, 2, missingClosingQuote, none},
        {"key F5", VK_F1 + 4, 6, keyModifierOnKeyName, none},
        {"5 undo", 5, 1, none, none},
        {"ctrl 186", KEY_CTRL | 186, 8, none, none},
        {"key 55357", KEY_CHAR | 55357, 9, none, none},
        {"0 undo", 0, 1, none, none},
        {"16777216", 0, 8, none, none},
        {"99999999999999999999", 0, 20, none, none},
        {"-5", 0, 0, none, none},
        {"X undo", 0, 0, none, none},
        {"ctrl", 0, 4, none, none},
        {"", 0, 0, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const r_KeyRead read = ReadKey(c.text);
        EXPECT_EQ(read.code, c.code);
        // Length is only compared when a key was read, so the lengths written for failing cases
        // are not checked.
        if (c.code != 0) {
            EXPECT_EQ(read.length, c.length);
        }
        // Errors are recorded in the order found, so "alt 'xy'" reports multipleCharacters first
        // and modifiersOnCharacter second.
        EXPECT_EQ(read.errors[0], c.first);
        EXPECT_EQ(read.errors[1], c.second);
    }
}

TEST(KeyText, WritesEachKindOfKeyInItsOwnForm) {
    struct Case {
        uint32_t code;
        std::string_view text;
    };
    // Upper-case letters and digits are written quoted, and named keys use their name with
    // capitalised modifiers joined by '+'. Codes without a name are written as decimal numbers.
    // KEY_CHAR characters get a "key+" prefix, and a single quote is wrapped in double quotes.
    // Control characters and some other code points, such as 0xD83D and 0x1F600, are written as
    // decimal numbers. Each text must also read back to its code.
    const Case cases[] = {
        {'A', "'A'"},
        {'7', "'7'"},
        {KEY_CTRL | KEY_SHIFT | (VK_F1 + 2), "Ctrl+Shift+F3"},
        {KEY_WIN | KEY_ALT | VK_LEFT, "Win+Alt+Left"},
        {21, "HANGUL"},
        {25, "HANJA"},
        {186, "186"},
        {KEY_CHAR | 'a', "key+'a'"},
        {KEY_CHAR | 'A', "key+'A'"},
        {KEY_CHAR | '\'', "key+\"'\""},
        {KEY_CHAR | 0x20AC, "key+'\xE2\x82\xAC'"},
        {KEY_CHAR | 7, "key+7"},
        {KEY_CHAR | 0xD83D, "key+55357"},
        {KEY_CHAR | 0x1F600, "key+128512"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KeyCodeText(c.code), c.text);
        EXPECT_EQ(KeyCodeFromText(c.text), c.code);
    }
}

// Every combination of modifiers with every kind of key comes back to the same code.
TEST(KeyText, EveryKeyRoundTripsWithEveryModifierCombination) {
    std::vector<uint32_t> keys;
    for (const r_KeyName& key : KeyNames()) {
        keys.push_back(key.code);
    }
    // All codes from 1 to 255 are added as well, named or not, so keys without a name also round
    // trip through their decimal form.
    for (uint32_t code = 1; code <= 255; ++code) {
        keys.push_back(code);
    }
    const uint32_t modifierSets[] = {0,
                                     KEY_SHIFT,
                                     KEY_CTRL | KEY_ALT,
                                     KEY_SHIFT | KEY_CTRL | KEY_ALT,
                                     KEY_WIN,
                                     KEY_WIN | KEY_SHIFT | KEY_CTRL | KEY_ALT};
    for (const uint32_t key : keys) {
        for (const uint32_t modifiers : modifierSets) {
            const uint32_t code = modifiers | key;
            SCOPED_TRACE(KeyCodeText(code));
            EXPECT_EQ(KeyCodeFromText(KeyCodeText(code)), code);
        }
    }
    // The characters include quote marks, controls, 0x7F, a surrogate-range value, a non-BMP emoji
    // and 0xFFFFFF, covering each way a character can be written.
    const uint32_t characters[] = {' ',   '!',    '\'',    '"', '`',  '#',    'a',
                                   'z',   'A',    '0',     '~', 0x7F, 0xA0,   0xFF,
                                   0x3A9, 0xFFFD, 0x1F600, 1,   13,   0xDC00, 0xFFFFFF};
    for (const uint32_t ch : characters) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(KeyCodeFromText(KeyCodeText(KEY_CHAR | ch)), KEY_CHAR | ch);
    }
}

TEST(KeyText, TextThatIsNotExactlyOneCleanKeyGivesNothing) {
    // Any text that leaves something unread, or that ReadKey reports an error for, gives no code.
    // Surrounding whitespace is still allowed, as "  ctrl-F5  " shows.
    for (const std::string_view text :
         {"", "ctrl", "ctrl+", "F5 undo", "'ab'", "key F5", "shift 'a'", "'a", "X", "0"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(KeyCodeFromText(text), std::nullopt);
    }
    EXPECT_EQ(KeyCodeFromText("  ctrl-F5  "), KEY_CTRL | (VK_F1 + 4));
}

} // namespace
