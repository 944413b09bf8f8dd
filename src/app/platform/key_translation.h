#pragma once

#include <Qt>
#include <cstdint>

class QKeyEvent;

// Qt's key events turned into the program's key codes: named keys become their Windows
// virtual-key numbers (the table the key maps and key-mapping files are written in), letters and
// digits their upper-case ASCII codes, and the held modifiers the top bits. Every translation of
// a Qt key happens here.

// The virtual-key number of a Qt key; 0 for a key that has none. Keypad keys (the keypad
// modifier set) are the numeric keypad's own keys. Punctuation keys follow the US layout, and
// with Shift the symbols of its digit row are the digit keys, so that Shift+1 is the key '1' as
// it is on Windows.
uint32_t VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

// The modifier bits of a key code: Alt, Ctrl, Shift and Win (Qt's Meta).
uint32_t ModifierBits(Qt::KeyboardModifiers modifiers);

// The modifier bit a modifier key stands for (Shift, Ctrl, Alt, Meta as Win); 0 for other keys.
// Some platforms leave a modifier key's own bit out of its press event.
uint32_t ModifierKeyBit(int qtKey);

// The key code of a key press: the modifier bits with the low byte of the virtual key; 0 when
// the key has no virtual key.
uint32_t KeyCode(const QKeyEvent& event);

// The key code of a typed character (one UTF-16 unit): the character with the character-key bit.
uint32_t CharacterKeyCode(char16_t character);

// The virtual key of an extra mouse button: BrowserBack for the first, BrowserForward for the
// second; 0 for any other button.
uint32_t MouseButtonVirtualKey(Qt::MouseButton button);
