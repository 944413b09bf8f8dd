#pragma once

#include "shell/controller.h"

#include <array>
#include <optional>
#include <string_view>

// The "Select play to" dialog: a value and the counter that is to reach it.
inline constexpr std::string_view PLAY_TO_CAPTION = "Select play to";
inline constexpr std::string_view PLAY_TO_HELP_TOPIC = "PlayTo";
// The counters' names in the order of E_COUNTER.
inline constexpr std::array<std::string_view, COUNTER_COUNT> PLAY_TO_COUNTER_NAMES = {
    "Pushes", "Moves", "Inlines", "Changes", "Sessions"};

// The value typed into the dialog: a whole number from 0 on, blanks around it allowed; nothing
// for any other text.
std::optional<uint32_t> PlayToValue(std::string_view text);
