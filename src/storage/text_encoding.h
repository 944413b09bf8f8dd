#pragma once

#include <string>
#include <string_view>

// The code page of the level files players exchange, Windows-1252, converted to UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 converted to Windows-1252; characters the code page lacks become '?'.
std::string Utf8ToCp1252(std::string_view text);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
