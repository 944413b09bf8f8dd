/*
 * Builds the window title and counter texts. FormatLevelSize replaces one-letter % placeholders
 * with values from r_LevelSizeValues. BuildWindowTitle joins the level or collection text, the
 * author and the qualifier. It puts the saving-off warning in front and the size text at the end.
 */
#include "shell/window_title.h"

namespace {

constexpr std::string_view PROGRAM_NAME = "Drevalon";

std::string_view WithoutLeadingSpaces(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    // Text that is empty or holds only spaces gives an empty view.
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// The value a placeholder letter stands for; nothing for letters without one.
std::optional<std::string> PlaceholderValue(char letter, const r_LevelSizeValues& values) {
    switch (letter) {
    case 'r':
        return std::to_string(values.rows);
    case 'c':
        return std::to_string(values.columns);
    case 'b':
        return std::to_string(values.boxes);
    case 't':
        return std::to_string(values.targets);
    case 's':
        return std::string(values.skinFile);
    case 'u':
        return std::to_string(values.untouched);
    case 'U':
        return std::to_string(values.unused);
    default:
        return std::nullopt;
    }
}

} // namespace

std::string FormatLevelSize(std::string_view pattern, const r_LevelSizeValues& values) {
    std::string text;
    text.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A '%' in the last position has no letter after it and is copied as it is.
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (auto value = PlaceholderValue(pattern[i + 1], values)) {
                text += *value;
                // The placeholder letter is consumed along with the '%'. Example: "%r x %c" with
                // 10 rows and 12 columns gives "10 x 12", while "%x" stays "%x".
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

std::string BuildWindowTitle(const r_TitleParts& parts) {
    // The collection text is used only when the level has no title.
    std::string information(parts.levelTitle.empty() ? parts.collectionText : parts.levelTitle);
    if (!parts.levelAuthor.empty()) {
        information.append(" - ").append(parts.levelAuthor);
    }
    if (!parts.qualifier.empty()) {
        information.append(": ").append(parts.qualifier);
    }

    std::string title;
    // When parts are all empty except sizeText "  (5x5)", the title is "Drevalon  (5x5)"; the
    // program name is never used while the warning or any information is present.
    if (!parts.savingOffText.empty()) {
        title.append(WithoutLeadingSpaces(parts.savingOffText)).append(" ");
    } else if (information.empty()) {
        title = PROGRAM_NAME;
    }
    title += information;
    title += parts.sizeText;
    return title;
}

std::string FormatCounterField(std::string_view label, uint32_t value) {
    std::string text(label);
    text += ' ';
    text += std::to_string(value);
    return text;
}
