#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A whole number typed into a field, blanks around it allowed; nothing for any other text.
std::optional<int64_t> TypedNumber(std::string_view text);
