#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class c_TrovaskLevel;

// Why a level cannot be played, in the order the checks are made.
enum E_LEVEL_CHECK : int32_t {
    LEVEL_PLAYABLE = 0,
    LEVEL_TOO_LARGE,
    LEVEL_NO_PERSON,
    LEVEL_TOO_MANY_PERSONS,
    LEVEL_BOXES_NOT_TARGETS,
    LEVEL_NOT_CLOSED,
};

// Text identifier of a message that has no localised text.
inline constexpr int32_t LEVEL_TEXT_NONE = 0;

// The outcome of validation: the localisable text (identifier and English default with the
// placeholders %1% level index, %2% first line, %3% last line) the caller shows.
struct r_LevelValidation {
    E_LEVEL_CHECK check = LEVEL_PLAYABLE;
    int32_t textId = LEVEL_TEXT_NONE;
    std::string_view text;

    bool Playable() const { return check == LEVEL_PLAYABLE; }
};

// Checks a level after its board was built. boxesEqualTargets refuses levels whose box and
// target counts differ. The level is not changed.
r_LevelValidation ValidateLevel(const c_TrovaskLevel& level, bool boxesEqualTargets);

// Fills %1%, %2% and %3% of a validation text with the level index and its line range.
std::string FormatLevelMessage(std::string_view text, int32_t levelIndex, int32_t firstLine,
                               int32_t lastLine);
