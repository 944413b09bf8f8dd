#pragma once

#include <span>
#include <string>
#include <string_view>

// Fills the numbered placeholders "%1%", "%2%", ... of a message: the n-th argument replaces %n%.
// Placeholders without an argument and every other "%" stay as they are.
std::string FillPlaceholders(std::string_view text, std::span<const std::string> arguments);
