#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The Define key dialog's rules: which code a key press or a typed character gives, and how the
// key-capture field shows a code.

// What the capture field shows for a key code: the held modifiers' names joined with "+", then
// the key: its name in the key-name table, the letter or digit itself, or else systemText (the
// character the keyboard gives for the key; the decimal code when it gives none). A code of a
// modifier key alone shows only the modifiers, without a trailing "+". A character key shows its
// character.
std::string HotKeyText(uint32_t code, std::string_view systemText = {});

// The character field's key: a character above 31 as a character key; 0 for a control
// character.
uint32_t NormalKeyCode(char16_t character);
