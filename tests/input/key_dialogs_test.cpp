// The rules of the Define key and Define command dialogs: the code and text of a captured key,
// the list of commands and the parameter field.

#include "input/command_choice.h"
#include "input/hot_key.h"
#include "input/key_codes.h"

#include <gtest/gtest.h>

namespace {

// One HotKeyText row: a trace label, the key code with its modifier bits, the text the keyboard
// reports for the key, and the text the dialog must show.
struct r_HotKeyCase {
    const char* what;
    uint32_t code;
    const char* systemText;
    const char* shown;
};

// Modifier names always come out in the order Win, Ctrl, Alt, Shift, whatever order the bits are
// or'ed in. When the key part is itself a modifier, only the held modifiers show, so a bare Ctrl
// code gives "". An unnamed code uses the keyboard's text and, failing that, its decimal number,
// e.g. "Shift+223". A KEY_CHAR code shows the UTF-8 bytes of its code point.
constexpr r_HotKeyCase HOT_KEY_CASES[] = {
    {"named key with modifiers in their order", KEY_SHIFT | KEY_CTRL | (VK_F1 + 2), "",
     "Ctrl+Shift+F3"},
    {"every modifier", KEY_WIN | KEY_CTRL | KEY_ALT | KEY_SHIFT | VK_LEFT, "",
     "Win+Ctrl+Alt+Shift+Left"},
    {"letter", KEY_CTRL | KEY_ALT | 'Q', "q", "Ctrl+Alt+Q"},
    {"digit", '7', "7", "7"},
    {"a code of two names shows the first in sort order", 21, "", "HANGUL"},
    {"Enter is captured like other keys", KEY_CTRL | 13, "\r", "Ctrl+ENTER"},
    {"unnamed key shows the keyboard's character", 186, ";", ";"},
    {"unnamed key without a character shows its number", KEY_SHIFT | 223, "", "Shift+223"},
    {"Alt alone shows no trailing plus", KEY_ALT | 18, "", "Alt"},
    {"Ctrl with Shift held", KEY_CTRL | KEY_SHIFT | 16, "", "Ctrl+Shift"},
    {"a modifier without modifier bits", 17, "", ""},
    {"character key", KEY_CHAR | 0xE9, "", "\xC3\xA9"},
};

TEST(HotKeyText, ShowsTheModifiersAndTheKey) {
    for (const r_HotKeyCase& c : HOT_KEY_CASES) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HotKeyText(c.code, c.systemText), c.shown);
    }
}

// Code points below the space, such as tab and 31, give 0, meaning no character key; the space,
// letters and code points past 0xFF such as 0x20AC get the KEY_CHAR bit.
TEST(HotKeyText, TheCharacterFieldTakesCharactersAboveControlCharacters) {
    EXPECT_EQ(NormalKeyCode(u'a'), KEY_CHAR | 'a');
    EXPECT_EQ(NormalKeyCode(u' '), KEY_CHAR | ' ');
    EXPECT_EQ(NormalKeyCode(u'\u20AC'), KEY_CHAR | 0x20AC);
    EXPECT_EQ(NormalKeyCode(u'\t'), 0u);
    EXPECT_EQ(NormalKeyCode(31), 0u);
}

// Index 0 is the empty entry for E_COMMAND::none, and every later index equals the command's
// numeric value, so a list position maps straight to a command. Translation changes only the name;
// the tip keeps the untranslated name plus the parameter range.
TEST(CommandChoice, TheListStartsEmptyAndHoldsEveryCommandInValueOrder) {
    for (const bool translate : {false, true}) {
        SCOPED_TRACE(translate);
        const std::vector<r_CommandChoice> choices = CommandChoices(translate);
        ASSERT_EQ(choices.size(), static_cast<size_t>(COMMAND_COUNT) + 1);
        EXPECT_EQ(choices[0].command, E_COMMAND::none);
        EXPECT_EQ(choices[0].name, "");
        for (size_t value = 0; value < choices.size(); ++value) {
            EXPECT_EQ(static_cast<size_t>(choices[value].command), value);
        }
        const r_CommandChoice& zoom = choices[static_cast<size_t>(E_COMMAND::zoom)];
        EXPECT_EQ(zoom.name, translate ? "zoom level" : "zoom");
        EXPECT_EQ(zoom.tip, "zoom (parameter -100..100)");
    }
}

// The text is the name chosen by the translate flag, a space and the parameter. E_COMMAND::none
// gives an empty text even with a parameter.
TEST(CommandChoice, TheListShowsTheCommandNameAndItsParameter) {
    EXPECT_EQ(CommandText({E_COMMAND::zoom, -3}, true), "zoom level -3");
    EXPECT_EQ(CommandText({E_COMMAND::zoom, -3}, false), "zoom -3");
    EXPECT_EQ(CommandText({E_COMMAND::loadOkLevel, 1}, false), "loadOkLevel 1");
    EXPECT_EQ(CommandText({E_COMMAND::loadOkLevel, 1}, true), "goto OK level 1");
    EXPECT_EQ(CommandText({E_COMMAND::none, 5}, true), "");
}

// Surrounding blanks are allowed, but the value must fit int16_t: 32768 and -32769 are refused
// rather than wrapped. Blank text, trailing letters and a blank between the sign and the digits
// are refused too.
TEST(CommandChoice, TheParameterIsASigned16BitNumber) {
    const std::pair<const char*, std::optional<int16_t>> cases[] = {
        {"5", 5},
        {" -32768 ", -32768},
        {"32767", 32767},
        {"32768", std::nullopt},
        {"-32769", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"1x", std::nullopt},
        {"- 1", std::nullopt},
        {"0", 0},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseCommandParameter(text), value);
    }
}

} // namespace
