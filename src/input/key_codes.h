#pragma once

#include "input/keywords.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// A key code is an unsigned 32-bit value: bits 0-23 hold a virtual-key code (the Windows numbers,
// which the front end translates its key events into) or, with KEY_CHAR set, a typed character;
// the top bits hold the modifiers held with the key.
enum KeyMappingModifiers : uint32_t {
    KEY_CHAR = 0x01000000,
    KEY_ALT = 0x10000000,
    KEY_CTRL = 0x20000000,
    KEY_SHIFT = 0x40000000,
    KEY_WIN = 0x80000000,
};

inline constexpr uint32_t KEY_CODE_MASK = 0x00FFFFFF;
inline constexpr uint32_t KEY_MODIFIER_MASK = KEY_ALT | KEY_CTRL | KEY_SHIFT | KEY_WIN;

// The virtual keys the program binds by default. Letters and digits are their upper-case ASCII
// codes; the rest are named in the key-name table.
inline constexpr uint32_t VK_BACK = 8;
inline constexpr uint32_t VK_ESCAPE = 27;
inline constexpr uint32_t VK_SPACE = 32;
inline constexpr uint32_t VK_END = 35;
inline constexpr uint32_t VK_HOME = 36;
inline constexpr uint32_t VK_LEFT = 37;
inline constexpr uint32_t VK_UP = 38;
inline constexpr uint32_t VK_RIGHT = 39;
inline constexpr uint32_t VK_DOWN = 40;
inline constexpr uint32_t VK_INSERT = 45;
inline constexpr uint32_t VK_NUMPAD0 = 96;
inline constexpr uint32_t VK_ADD = 107;
inline constexpr uint32_t VK_SUBTRACT = 109;
inline constexpr uint32_t VK_F1 = 112;
inline constexpr uint32_t VK_BROWSER_BACK = 166;
inline constexpr uint32_t VK_BROWSER_FORWARD = 167;

// A modifier bit with its keyword and the word the key-mapping file's columns show.
struct r_Modifier {
    KeyMappingModifiers bit;
    std::string_view keyword;
    std::string_view column;
};
// The modifiers in the order of the file's columns: Win, Ctrl, Alt, Shift, key.
std::span<const r_Modifier> Modifiers();

// The modifier keywords "alt", "ctrl", "shift", "win" and "key", case-insensitive.
const t_KeyWords<KeyMappingModifiers>& ModifierKeyWords();

// Key names -> virtual-key codes, case-insensitive. Several names may share a code; writing a
// code back gives the name that sorts first.
const c_KeyWords& KeyNameTable();

// One name of the key-name table, in the order the table is filled.
struct r_KeyName {
    std::string_view name;
    uint32_t code;
};
// Every key name in fill order: the fixed names, then F1..F24 and Num0..Num9.
std::span<const r_KeyName> KeyNames();

// The errors of a key-mapping line, numbered as their messages. ReadKey finds the ones of the key
// itself (1, 2, 4 and 5); the line parser adds the others.
enum class E_KEY_FILE_ERROR : int32_t {
    none = 0,
    keyModifierOnKeyName = 1,
    missingClosingQuote = 2,
    keyNotSpecified = 3,
    multipleCharacters = 4,
    modifiersOnCharacter = 5,
    invalidCommand = 6,
    extraGarbage = 7,
};

// The position of the first character at or after `at` that is not a blank. Blanks (spaces, not
// tabs) separate the words of a key text and of a key-mapping line.
std::size_t SkipBlanks(std::string_view text, std::size_t at);

// A key read from the start of a text by ReadKey.
struct r_KeyRead {
    // The key code with the repairs of the errors applied; 0 when no key was found.
    uint32_t code = 0;
    // Length of the text taken, blanks after modifiers included.
    std::size_t length = 0;
    // The errors of the key in the order they are reported (at most two: several characters in
    // quotes, then modifiers on a character).
    E_KEY_FILE_ERROR errors[2] = {E_KEY_FILE_ERROR::none, E_KEY_FILE_ERROR::none};
};

// Reads modifiers (joined by '+', '-' or blanks, any case) and one key from the start of text:
// a quoted character, a key name or a decimal code. Letters and digits in quotes are their
// virtual keys, other quoted characters are character keys.
r_KeyRead ReadKey(std::string_view text);

// The key part of a code as the key-mapping file writes it: 'A'..'Z' and '0'..'9' quoted, a key
// name, a printable character quoted, otherwise the decimal code (which ReadKey reads back).
std::string KeyText(uint32_t code);

// The whole key as text, the modifiers joined with '+' ("Ctrl+Shift+F3", "key+'a'"); ReadKey
// reads it back to the same code.
std::string KeyCodeText(uint32_t code);

// The key code of a text written like KeyCodeText's, or nothing when the text is not exactly one
// key without errors.
std::optional<uint32_t> KeyCodeFromText(std::string_view text);
