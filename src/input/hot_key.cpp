/*
 * Turns key codes into the text of the key-capture field, and typed characters into character key
 * codes. HotKeyText joins the held modifier names, then appends the key part that KeyPart chooses.
 */
#include "input/hot_key.h"

#include "input/key_codes.h"
#include "storage/text_encoding.h"

namespace {

// The virtual keys of Shift, Ctrl, Alt, the two Windows keys and the left and right Shift and
// Ctrl keys: pressed alone they are only modifiers.
bool IsModifierKey(uint32_t virtualKey) {
    switch (virtualKey) {
    case 16:
    case 17:
    case 18:
    case 91:
    case 92:
    case 160:
    case 161:
    case 162:
    case 163:
        return true;
    default:
        return false;
    }
}

bool IsLetterOrDigit(uint32_t virtualKey) {
    return (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9');
}

std::string KeyPart(uint32_t virtualKey, std::string_view systemText) {
    if (IsModifierKey(virtualKey)) {
        return {};
    }
    if (IsLetterOrDigit(virtualKey)) {
        // Virtual keys for letters and digits equal their ASCII characters, so the code itself is
        // printed.
        return std::string(1, static_cast<char>(virtualKey));
    }
    if (const std::string_view name = KeyNameTable().nameOf(static_cast<int32_t>(virtualKey));
        !name.empty()) {
        return std::string(name);
    }
    // The decimal code is the last resort, used only when the key has neither a table name nor
    // system text.
    return systemText.empty() ? std::to_string(virtualKey) : std::string(systemText);
}

} // namespace

std::string HotKeyText(uint32_t code, std::string_view systemText) {
    const uint32_t key = code & KEY_CODE_MASK;
    // A character code prints only its character, encoded as UTF-8, with no modifier names.
    if ((code & KEY_CHAR) != 0) {
        std::string text;
        AppendUtf8(text, key);
        return text;
    }
    std::string text;
    for (const r_Modifier& modifier : Modifiers()) {
        // The KEY_CHAR bit is not a held key, so it is skipped even though it is listed among the
        // modifiers.
        if (modifier.bit != KEY_CHAR && (code & modifier.bit) != 0) {
            text += modifier.column;
            text += '+';
        }
    }
    const std::string keyPart = KeyPart(key, systemText);
    if (keyPart.empty() && !text.empty()) {
        // Dropping the final '+' leaves a lone modifier key shown as just the modifier names.
        text.pop_back();
    }
    return text + keyPart;
}

uint32_t NormalKeyCode(char16_t character) {
    // Space (32) and above become character codes; control characters 0..31 give 0.
    return character > 31 ? KEY_CHAR | character : 0;
}
