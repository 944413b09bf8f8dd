#pragma once

#include "input/commands.h"
#include "input/key_map.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the key dialogs name commands. With translate the name is the localised one (the
// built-in name while no language gives another), else the keyword. Empty for none.
std::string_view CommandName(E_COMMAND command, bool translate);

// A binding as the keyboard dialog lists it: the command's name, a blank and the parameter;
// empty for the command none.
std::string CommandText(const r_KeyMapping& mapping, bool translate);

// An entry of the Define command dialog's list.
struct r_CommandChoice {
    E_COMMAND command;
    std::string_view name;
    std::string_view tip;
};

// The list: an empty first entry for none, then every command in value order.
std::vector<r_CommandChoice> CommandChoices(bool translate);

// The "Parameter:" field: a signed decimal number of 16 bits, blanks around it allowed; nothing
// for any other text.
std::optional<int16_t> ParseCommandParameter(std::string_view text);
