#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the placeholders of the level size text stand for.
struct r_LevelSizeValues {
    int32_t rows = 0;          // %r, frame not counted
    int32_t columns = 0;       // %c, frame not counted
    int32_t boxes = 0;         // %b
    int32_t targets = 0;       // %t
    std::string_view skinFile; // %s, the file name of the current skin slot
    int32_t untouched = 0;     // %u, boxes never pushed
    int32_t unused = 0;        // %U, cells the man has not used
};

// The pattern with %r %c %b %t %s %u %U replaced; every other character, "%" included, is kept.
std::string FormatLevelSize(std::string_view pattern, const r_LevelSizeValues& values);

// The parts of the window title.
struct r_TitleParts {
    // The text shown when the open player preserves no solutions; empty while solutions are
    // saved.
    std::string_view savingOffText;
    std::string_view levelTitle;
    std::string_view levelAuthor;
    std::string_view collectionText; // stands in for a level without title
    std::string_view qualifier;
    std::string_view sizeText; // appended as it is
};

// "Drevalon" alone, or the level information (title - author: qualifier) which then replaces
// the program name, unless solution saving is off: that warning always leads.
std::string BuildWindowTitle(const r_TitleParts& parts);

// A counter field: its label, a space and the value.
std::string FormatCounterField(std::string_view label, uint32_t value);
