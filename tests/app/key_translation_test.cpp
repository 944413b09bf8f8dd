/*
 * Checks how Qt key events, typed characters and extra mouse buttons become the program's 32-bit
 * key codes, where flags such as KEY_SHIFT and KEY_CTRL are ORed onto a virtual-key number. A
 * table of synthetic QKeyEvents drives KeyCode, another test ties named keys to KeyNameTable, and
 * two more cover CharacterKeyCode and MouseButtonVirtualKey. A code of 0 marks a key with no
 * translation.
 */
#include "app/platform/key_translation.h"
#include "input/key_codes.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

constexpr Qt::KeyboardModifiers NONE = Qt::NoModifier;
constexpr Qt::KeyboardModifiers SHIFT = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers CTRL = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers ALT = Qt::AltModifier;
constexpr Qt::KeyboardModifiers WIN = Qt::MetaModifier;
// The keypad flag adds no bit of its own to the result: it only changes which virtual key a digit,
// arrow or operator maps to, e.g. keypad 5 gives VK_NUMPAD0 + 5 but main 5 gives '5'.
constexpr Qt::KeyboardModifiers KEYPAD = Qt::KeypadModifier;

// One row: the key and modifiers put into the event and the code KeyCode must return for them.
struct r_KeyCase {
    const char* what;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    uint32_t code;
};

// Expected codes are written through the named constants or as bare numbers; 0 means the key is
// not translated.
const r_KeyCase KEY_CASES[] = {
    {"arrow", Qt::Key_Left, NONE, VK_LEFT},
    {"arrow with Ctrl", Qt::Key_Left, CTRL, KEY_CTRL | VK_LEFT},
    {"arrow with Shift and Alt", Qt::Key_Up, SHIFT | ALT, KEY_SHIFT | KEY_ALT | VK_UP},
    {"arrow with the Windows key", Qt::Key_Right, WIN, KEY_WIN | VK_RIGHT},
    {"every modifier", Qt::Key_Down, SHIFT | CTRL | ALT | WIN, KEY_MODIFIER_MASK | VK_DOWN},
    {"keypad arrow without NumLock", Qt::Key_Down, KEYPAD, VK_DOWN},
    {"letter", Qt::Key_A, NONE, 'A'},
    {"letter with Shift", Qt::Key_M, SHIFT, KEY_SHIFT | 'M'},
    {"digit", Qt::Key_7, NONE, '7'},
    {"digit with Ctrl", Qt::Key_0, CTRL, KEY_CTRL | '0'},
    {"shifted digit symbol", Qt::Key_Exclam, SHIFT, KEY_SHIFT | '1'},
    {"shifted digit with Ctrl", Qt::Key_ParenRight, SHIFT | CTRL, KEY_SHIFT | KEY_CTRL | '0'},
    {"keypad digit", Qt::Key_5, KEYPAD, VK_NUMPAD0 + 5},
    {"keypad digit with Alt", Qt::Key_9, KEYPAD | ALT, KEY_ALT | (VK_NUMPAD0 + 9)},
    {"keypad plus", Qt::Key_Plus, KEYPAD, VK_ADD},
    {"keypad minus with Ctrl", Qt::Key_Minus, KEYPAD | CTRL, KEY_CTRL | VK_SUBTRACT},
    {"keypad star", Qt::Key_Asterisk, KEYPAD, 106},
    {"keypad decimal", Qt::Key_Period, KEYPAD, 110},
    {"keypad divide", Qt::Key_Slash, KEYPAD, 111},
    {"keypad equals", Qt::Key_Equal, KEYPAD, 146},
    {"keypad enter", Qt::Key_Enter, KEYPAD, 13},
    {"main minus", Qt::Key_Minus, NONE, 189},
    {"main plus is the shifted equals key", Qt::Key_Plus, SHIFT, KEY_SHIFT | 187},
    {"main star is Shift+8", Qt::Key_Asterisk, SHIFT, KEY_SHIFT | '8'},
    {"a star without Shift is no digit key", Qt::Key_Asterisk, NONE, 0},
    {"an exclamation mark without Shift is no digit key", Qt::Key_Exclam, NONE, 0},
    {"backslash", Qt::Key_Backslash, NONE, 220},
    {"first function key", Qt::Key_F1, NONE, VK_F1},
    {"F3 with Ctrl and Alt", Qt::Key_F3, CTRL | ALT, KEY_CTRL | KEY_ALT | (VK_F1 + 2)},
    {"last function key", Qt::Key_F24, NONE, VK_F1 + 23},
    {"function key beyond F24", Qt::Key_F25, NONE, 0},
    {"escape", Qt::Key_Escape, NONE, VK_ESCAPE},
    {"escape with Shift", Qt::Key_Escape, SHIFT, KEY_SHIFT | VK_ESCAPE},
    {"backspace", Qt::Key_Backspace, NONE, VK_BACK},
    {"space with Ctrl", Qt::Key_Space, CTRL, KEY_CTRL | VK_SPACE},
    {"Shift+Tab", Qt::Key_Backtab, SHIFT, KEY_SHIFT | 9},
    {"return", Qt::Key_Return, NONE, 13},
    {"insert with Shift", Qt::Key_Insert, SHIFT, KEY_SHIFT | VK_INSERT},
    {"home with Ctrl", Qt::Key_Home, CTRL, KEY_CTRL | VK_HOME},
    {"end", Qt::Key_End, NONE, VK_END},
    {"page down", Qt::Key_PageDown, NONE, 34},
    {"print screen", Qt::Key_Print, NONE, 44},
    {"delete", Qt::Key_Delete, NONE, 46},
    {"context menu key", Qt::Key_Menu, NONE, 93},
    // A modifier key's own press reports the state before it; the event shows the state after.
    {"Alt alone", Qt::Key_Alt, NONE, KEY_ALT | 18},
    {"AltGr", Qt::Key_AltGr, NONE, 165},
    {"Ctrl alone", Qt::Key_Control, NONE, KEY_CTRL | 17},
    {"browser back", Qt::Key_Back, NONE, VK_BROWSER_BACK},
    {"browser forward with Shift", Qt::Key_Forward, SHIFT, KEY_SHIFT | VK_BROWSER_FORWARD},
    {"play/pause media key", Qt::Key_MediaTogglePlayPause, NONE, 179},
    {"a key without a virtual key", Qt::Key_Dead_Grave, NONE, 0},
    {"an unknown key", Qt::Key_unknown, SHIFT, 0},
};

// The event is built directly rather than sent to a widget, so the modifiers arrive exactly as the
// row gives them.
TEST(KeyTranslation, KeyPressesGiveTheProgramsKeyCodes) {
    for (const r_KeyCase& test : KEY_CASES) {
        SCOPED_TRACE(test.what);
        const QKeyEvent event(QEvent::KeyPress, test.qtKey, test.modifiers);
        EXPECT_EQ(KeyCode(event), test.code);
    }
}

// Every named key lands on a code that a key-mapping file can write by name, so that a binding
// made in the file reaches the key.
TEST(KeyTranslation, NamedKeysHaveTheirNamesVirtualKeys) {
    // Each row pairs a Qt key with the name a key-mapping file would write; the expected code is
    // whatever KeyNameTable holds for that name, so the test checks agreement rather than fixed
    // numbers.
    const struct {
        int qtKey;
        std::string_view name;
    } NAMED[] = {{Qt::Key_PageUp, "PgUp"},           {Qt::Key_Pause, "PAUSE"},
                 {Qt::Key_CapsLock, "CAPS"},         {Qt::Key_NumLock, "NumLock"},
                 {Qt::Key_ScrollLock, "ScrollLock"}, {Qt::Key_Help, "Help"},
                 {Qt::Key_Clear, "CLEAR"},           {Qt::Key_VolumeUp, "VolUp"},
                 {Qt::Key_LaunchMail, "eMail"},      {Qt::Key_Zoom, "zoom"},
                 {Qt::Key_Henkan, "convert"},        {Qt::Key_Refresh, "BrowserRefresh"}};
    for (const auto& key : NAMED) {
        SCOPED_TRACE(key.name);
        const QKeyEvent event(QEvent::KeyPress, key.qtKey, Qt::NoModifier);
        EXPECT_EQ(KeyCode(event), static_cast<uint32_t>(KeyNameTable().find(key.name)));
    }
}

// KEY_CHAR is ORed onto the UTF-16 unit itself, up to 0xFFFF, which keeps a typed '=' apart from a
// key-press code of the same number.
TEST(KeyTranslation, TypedCharactersAreCharacterKeys) {
    const struct {
        char16_t character;
        uint32_t code;
    } CHARACTERS[] = {{u'=', KEY_CHAR | '='},
                      {u'a', KEY_CHAR | 'a'},
                      {u'\\', KEY_CHAR | '\\'},
                      {u'\u20AC', KEY_CHAR | 0x20AC},
                      {u'\uFFFF', KEY_CHAR | 0xFFFF}};
    for (const auto& test : CHARACTERS) {
        // Traced as a number so a non-ASCII unit shows readably in a failure.
        SCOPED_TRACE(static_cast<int>(test.character));
        EXPECT_EQ(CharacterKeyCode(test.character), test.code);
    }
}

// Back and forward buttons give the same codes as Qt::Key_Back and Key_Forward in the table above;
// other buttons give 0.
TEST(KeyTranslation, ExtraMouseButtonsAreTheBrowserKeys) {
    EXPECT_EQ(MouseButtonVirtualKey(Qt::BackButton), VK_BROWSER_BACK);
    EXPECT_EQ(MouseButtonVirtualKey(Qt::ForwardButton), VK_BROWSER_FORWARD);
    EXPECT_EQ(MouseButtonVirtualKey(Qt::LeftButton), 0u);
    EXPECT_EQ(MouseButtonVirtualKey(Qt::MiddleButton), 0u);
}

} // namespace
