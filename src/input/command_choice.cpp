#include "input/command_choice.h"

#include <charconv>

std::string_view CommandName(E_COMMAND command, bool translate) {
    const r_CommandInfo& info = CommandInfo(command);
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
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view number = text.substr(first, last - first + 1);
    int16_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}
