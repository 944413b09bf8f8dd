/*
 * Decides whether a built level can be played. ValidateLevel checks the level's fields in the
 * order of E_LEVEL_CHECK and returns the first failure as one of the constant results, each
 * holding the check, a text identifier and an English default message. The caller later passes
 * that message to FormatLevelMessage, which fills in the level index and line range.
 */
#include "core/level_validation.h"

#include "core/level.h"

#include <array>

namespace {

constexpr r_LevelValidation PLAYABLE{};
// Uses LEVEL_TEXT_NONE, as this message has no localised text identifier.
constexpr r_LevelValidation TOO_LARGE{LEVEL_TOO_LARGE, LEVEL_TEXT_NONE,
                                      "Too large trovask level %1% (lines %2% - %3%)"};
constexpr r_LevelValidation NO_PERSON{LEVEL_NO_PERSON, 50,
                                      "Invalid trovask level %1% (lines %2% - %3%) no person!"};
constexpr r_LevelValidation TOO_MANY_PERSONS{
    LEVEL_TOO_MANY_PERSONS, 52,
    "Unsupported trovask level %1% (lines %2% - %3%) too many persons!"};
constexpr r_LevelValidation BOXES_NOT_TARGETS{
    LEVEL_BOXES_NOT_TARGETS, 51,
    "Invalid trovask level %1% (lines %2% - %3%)\nnumber of boxes != number targets!"};
constexpr r_LevelValidation NOT_CLOSED{LEVEL_NOT_CLOSED, 53,
                                       "Not closed level %1% (lines %2% - %3%)"};

} // namespace

r_LevelValidation ValidateLevel(const c_TrovaskLevel& level, bool boxesEqualTargets) {
    if (level.boardTooLarge) {
        return TOO_LARGE;
    }
    if (level.men == 0) {
        return NO_PERSON;
    }
    if (level.men >= 2) {
        return TOO_MANY_PERSONS;
    }
    if (boxesEqualTargets && level.boxes != level.targets) {
        return BOXES_NOT_TARGETS;
    }
    // Reached only with exactly one man; a notClosed flag already set skips the walk test.
    if (level.notClosed || ManCanWalkOut(level)) {
        return NOT_CLOSED;
    }
    return PLAYABLE;
}

std::string FormatLevelMessage(std::string_view text, int32_t levelIndex, int32_t firstLine,
                               int32_t lastLine) {
    const std::array<std::string, 3> arguments{std::to_string(levelIndex),
                                               std::to_string(firstLine), std::to_string(lastLine)};
    std::string message;
    size_t position = 0;
    while (position < text.size()) {
        // A placeholder needs "%", a digit from 1 to 3 and a closing "%". The bound check keeps
        // the closing index in range, so "%4%" or a trailing "%1" is copied as it stands.
        const bool placeholder = text[position] == '%' && position + 2 < text.size() &&
                                 text[position + 1] >= '1' && text[position + 1] <= '3' &&
                                 text[position + 2] == '%';
        if (placeholder) {
            // The digit selects the argument: "%2%" takes arguments[1], the first line.
            message += arguments[static_cast<size_t>(text[position + 1] - '1')];
            position += 3;
        } else {
            message += text[position++];
        }
    }
    return message;
}
