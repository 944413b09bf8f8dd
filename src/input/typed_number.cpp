/*
 * Only the space character counts as a blank, so " -42 " gives -42. A tab, a leading "+", trailing
 * text, or a value outside int64 range gives nothing.
 */
#include "input/typed_number.h"

#include <charconv>

std::optional<int64_t> TypedNumber(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}
