#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// Small text helpers for keys, names and paths. Case is folded for ASCII letters only, so the
// result never depends on the locale and UTF-8 bytes pass through unchanged.

inline constexpr std::string_view SPACES_AND_TABS = " \t";

// The text without spaces and tabs at either end.
constexpr std::string_view TrimSpacesAndTabs(std::string_view text) {
    const size_t first = text.find_first_not_of(SPACES_AND_TABS);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(SPACES_AND_TABS) - first + 1);
}

constexpr char UpperAscii(char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

inline std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), [](char ch) { return UpperAscii(ch); });
    return upper;
}

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}
