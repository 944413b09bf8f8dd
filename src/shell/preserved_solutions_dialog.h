#pragma once

#include "core/solution_store.h"

#include <array>
#include <cstdint>
#include <string_view>

// What the "Select number of preserved solutions" dialog shows and the player chooses in it:
// how many best solutions the player's file keeps per measure (pushes, moves, inlines, changes,
// sessions), each 0 (none) to MAX_PRESERVED_SOLUTIONS.
struct r_PreservedSolutionsChoice {
    std::array<int32_t, MEASURE_COUNT> counts{};

    bool operator==(const r_PreservedSolutionsChoice&) const = default;
};

// One count as the dialog offers it: the text identifier and the built-in text of its label.
struct r_PreservedCountEntry {
    int32_t textId;
    std::string_view text;
};

inline constexpr std::array<r_PreservedCountEntry, MEASURE_COUNT> PRESERVED_COUNT_ENTRIES = {{
    {229, "Best push solutions"},
    {230, "Best move solutions"},
    {231, "Best inline solutions"},
    {232, "Best changes solutions"},
    {233, "Best session solutions"},
}};

inline constexpr std::string_view PRESERVED_SOLUTIONS_CAPTION =
    "Select number of preserved solutions";
inline constexpr r_PreservedCountEntry PRESERVED_SOLUTIONS_BOX = {228,
                                                                  "Number of preserved solutions"};
inline constexpr std::string_view PRESERVED_SOLUTIONS_HELP_TOPIC = "NumSolutions";
