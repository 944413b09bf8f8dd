#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The code page of the level files players exchange, Windows-1252, converted to UTF-8. The five
// bytes the code page leaves undefined (81 8D 8F 90 9D) become the C1 controls of the same number.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 converted to Windows-1252; characters the code page lacks become '?', and so does every
// byte of a malformed sequence.
std::string Utf8ToCp1252(std::string_view text);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// UTF-16 code units, big- or little-endian, converted to UTF-8. Surrogate pairs become one
// four-byte character, a lone surrogate becomes U+FFFD and an odd trailing byte is ignored.
std::string Utf16ToUtf8(std::span<const uint8_t> bytes, bool bigEndian);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t codePoint);

struct r_Utf8Character {
    char32_t codePoint = 0;
    size_t length = 0; // 0: no well-formed character starts here
};

// The character that starts at pos; overlong forms, surrogates and values past U+10FFFF are not
// well-formed.
r_Utf8Character DecodeUtf8At(std::string_view text, size_t pos);
