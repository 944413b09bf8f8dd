#pragma once

#include "storage/collection.h"
#include "storage/collection_reader.h"

#include <string>
#include <string_view>
#include <vector>

namespace collection_test {

// Under the address sanitizer every byte read costs many times more; the tests of large input
// use a part of it there, enough to show the reading stays linear and bounded.
// Its allocator also holds some megabytes of its own (shadow memory, freed blocks in quarantine)
// whatever the input.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr size_t VOLUME_DIVISOR = 20;
inline constexpr size_t ALLOCATOR_OVERHEAD = 16u << 20;
#else
inline constexpr size_t VOLUME_DIVISOR = 1;
inline constexpr size_t ALLOCATOR_OVERHEAD = 0;
#endif

inline std::string FixturePath(std::string_view name) {
    return std::string(DREVALON_FIXTURES) + "/collections/" + std::string(name);
}

// One line per slot: "first-last colsxrows" and the title in brackets when there is one; an
// empty slot shows as "-".
inline std::vector<std::string> Summary(const c_TrovaskCollection& collection) {
    std::vector<std::string> lines;
    for (const auto& level : collection.levels) {
        if (!level) {
            lines.emplace_back("-");
            continue;
        }
        std::string line =
            std::to_string(level->firstLine) + "-" + std::to_string(level->lastLine) + " " +
            std::to_string(level->width - 2) + "x" + std::to_string(level->height - 2);
        if (!level->title.empty()) {
            line += " [" + level->title + "]";
        }
        lines.push_back(line);
    }
    return lines;
}

inline std::vector<std::string> SummaryOfText(std::string_view text) {
    c_TrovaskCollection collection;
    ReadCollectionFromText(collection, text);
    return Summary(collection);
}

} // namespace collection_test
