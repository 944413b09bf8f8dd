/*
 * Builds the command names, list entries and parameter values that the key dialogs show, all read
 * from the command table.
 */
#include "input/command_choice.h"

#include "input/typed_number.h"

#include <limits>

std::string_view CommandName(E_COMMAND command, bool translate) {
    const r_CommandInfo& info = CommandInfo(command);
    // The row of none holds only empty strings, so none names to an empty string either way.
    if (translate && !info.defaultName.empty()) {
        return info.defaultName;
    }
    return info.keyword;
}

std::string CommandText(const r_KeyMapping& mapping, bool translate) {
    if (mapping.command == E_COMMAND::none) {
        return {};
    }
    return std::string(CommandName(mapping.command, translate)) + " " +
           std::to_string(mapping.parameter);
}

std::vector<r_CommandChoice> CommandChoices(bool translate) {
    std::vector<r_CommandChoice> choices;
    for (const r_CommandInfo& info : CommandTable()) {
        choices.push_back({info.command, CommandName(info.command, translate), info.defaultTip});
    }
    return choices;
}

std::optional<int16_t> ParseCommandParameter(std::string_view text) {
    const std::optional<int64_t> value = TypedNumber(text);
    // A value outside 16 bits, such as 40000, gives nothing rather than a wrapped number; -32768
    // and 32767 are accepted.
    if (!value || *value < std::numeric_limits<int16_t>::min() ||
        *value > std::numeric_limits<int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int16_t>(*value);
}
