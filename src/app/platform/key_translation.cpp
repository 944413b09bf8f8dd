/*
 * Maps Qt keys to Windows virtual-key numbers by a fixed order of checks. Digits, letters and
 * function keys are handled by range, then the keypad table is tried when the keypad modifier is
 * set, then the digit-row symbols when Shift is held, and last the named keys. KeyCode joins the
 * result's low byte with the modifier bits.
 */
#include "app/platform/key_translation.h"

#include "input/key_codes.h"

#include <QKeyEvent>
#include <algorithm>
#include <span>

namespace {

// One row of a translation table; Lookup takes the first row whose qtKey matches.
struct r_KeyTranslation {
    int qtKey;
    uint32_t virtualKey;
};

// Keys outside the keypad, by the Windows virtual-key numbers of the key-name table.
// clang-format off
constexpr r_KeyTranslation NAMED_KEYS[] = {
    {Qt::Key_Cancel, 3}, {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12}, {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16}, {Qt::Key_Control, 17}, {Qt::Key_Alt, 18}, {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20}, {Qt::Key_Hangul, 21}, {Qt::Key_Kana_Lock, 21},
    {Qt::Key_Kana_Shift, 21}, {Qt::Key_Hangul_Jeonja, 23}, {Qt::Key_Hangul_Hanja, 25},
    {Qt::Key_Kanji, 25}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Henkan, 28}, {Qt::Key_Muhenkan, 29}, {Qt::Key_Mode_switch, 31},
    {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
    {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME}, {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP}, {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, 41}, {Qt::Key_Printer, 42}, {Qt::Key_Execute, 43}, {Qt::Key_Print, 44},
    {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, 46}, {Qt::Key_Help, 47},
    {Qt::Key_Meta, 91}, {Qt::Key_Super_L, 91}, {Qt::Key_Super_R, 92}, {Qt::Key_Menu, 93},
    {Qt::Key_Sleep, 95}, {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
    {Qt::Key_AltGr, 165},
    {Qt::Key_Back, VK_BROWSER_BACK}, {Qt::Key_Forward, VK_BROWSER_FORWARD},
    {Qt::Key_Refresh, 168}, {Qt::Key_Stop, 169}, {Qt::Key_Search, 170},
    {Qt::Key_Favorites, 171}, {Qt::Key_HomePage, 172}, {Qt::Key_VolumeMute, 173},
    {Qt::Key_VolumeDown, 174}, {Qt::Key_VolumeUp, 175}, {Qt::Key_MediaNext, 176},
    {Qt::Key_MediaPrevious, 177}, {Qt::Key_MediaStop, 178}, {Qt::Key_MediaPlay, 179},
    {Qt::Key_MediaTogglePlayPause, 179}, {Qt::Key_LaunchMail, 180},
    {Qt::Key_LaunchMedia, 181}, {Qt::Key_Launch0, 182}, {Qt::Key_Launch1, 183},
    {Qt::Key_Play, 250}, {Qt::Key_Zoom, 251},
    // Punctuation of the US layout, unshifted and shifted, as the OEM keys.
    {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186}, {Qt::Key_Equal, 187}, {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188}, {Qt::Key_Less, 188}, {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190}, {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191}, {Qt::Key_Question, 191}, {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220}, {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteDbl, 222},
};

// The symbols of the US digit row, taken for the digit keys only with Shift: other layouts have
// keys of their own for them, which type the character without being a digit key.
constexpr r_KeyTranslation SHIFTED_DIGITS[] = {
    {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'}, {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'}, {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// Keys of the numeric keypad whose virtual keys differ from those of the main block.
constexpr r_KeyTranslation KEYPAD_KEYS[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, VK_ADD}, {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, 110}, {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111}, {Qt::Key_Equal, 146},
};
// clang-format on

uint32_t Lookup(std::span<const r_KeyTranslation> table, int qtKey) {
    // A linear search that returns 0 for no match, so to every caller a zero virtual key means
    // "none".
    const auto found = std::ranges::find(table, qtKey, &r_KeyTranslation::qtKey);
    return found == table.end() ? 0 : found->virtualKey;
}

} // namespace

uint32_t VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Qt's digit and letter codes equal their ASCII codes, which are also their virtual keys, so
    // main-block keys pass unchanged. Keypad digits count from VK_NUMPAD0: Qt::Key_7 with the
    // keypad modifier gives VK_NUMPAD0 + 7.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return keypad ? VK_NUMPAD0 + static_cast<uint32_t>(qtKey - Qt::Key_0)
                      : static_cast<uint32_t>(qtKey);
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return static_cast<uint32_t>(qtKey);
    }
    // F1 to F24 run consecutively in both numberings, so the offset carries over: Qt::Key_F5 gives
    // VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return VK_F1 + static_cast<uint32_t>(qtKey - Qt::Key_F1);
    }
    // This table comes first because its keys also appear later, Asterisk among the shifted digits
    // and the rest among the named keys. A keypad key missing here falls through to those tables.
    if (keypad) {
        if (const uint32_t virtualKey = Lookup(KEYPAD_KEYS, qtKey)) {
            return virtualKey;
        }
    }
    // With Shift, Qt reports the symbol rather than the digit, so Shift+1 on a US layout arrives
    // as Qt::Key_Exclam and maps back to '1'. Without Shift, such a symbol finds no row and gives
    // 0.
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        if (const uint32_t virtualKey = Lookup(SHIFTED_DIGITS, qtKey)) {
            return virtualKey;
        }
    }
    // Anything outside the named table gives 0, which KeyCode turns into no key code.
    return Lookup(NAMED_KEYS, qtKey);
}

uint32_t ModifierBits(Qt::KeyboardModifiers modifiers) {
    uint32_t bits = 0;
    if (modifiers.testFlag(Qt::AltModifier)) {
        bits |= KEY_ALT;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        bits |= KEY_CTRL;
    }
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        bits |= KEY_SHIFT;
    }
    if (modifiers.testFlag(Qt::MetaModifier)) {
        bits |= KEY_WIN;
    }
    return bits;
}

uint32_t ModifierKeyBit(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Shift:
        return KEY_SHIFT;
    case Qt::Key_Control:
        return KEY_CTRL;
    case Qt::Key_Alt:
        return KEY_ALT;
    case Qt::Key_Meta:
        return KEY_WIN;
    default:
        return 0;
    }
}

uint32_t KeyCode(const QKeyEvent& event) {
    const uint32_t virtualKey = VirtualKey(event.key(), event.modifiers());
    if (virtualKey == 0) {
        return 0;
    }
    // Only the low byte of the virtual key is kept under the modifier bits. A key without a
    // virtual key gives 0 even while modifiers are held.
    return ModifierBits(event.modifiers()) | (virtualKey & 0xFF);
}

uint32_t CharacterKeyCode(char16_t character) {
    return (static_cast<uint32_t>(character) & KEY_CODE_MASK) | KEY_CHAR;
}

uint32_t MouseButtonVirtualKey(Qt::MouseButton button) {
    switch (button) {
    case Qt::BackButton:
        return VK_BROWSER_BACK;
    case Qt::ForwardButton:
        return VK_BROWSER_FORWARD;
    default:
        return 0;
    }
}
