#pragma once

#include "core/level.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The ordered levels of one collection text, shared by whoever shows or bookmarks them. A level
// that failed validation leaves its slot empty (null) so that the other levels keep their
// numbers.
class c_TrovaskCollection {
public:
    c_TrovaskCollection() = default;
    c_TrovaskCollection(const c_TrovaskCollection&) = delete;
    c_TrovaskCollection& operator=(const c_TrovaskCollection&) = delete;
    // Destroys the levels from the last to the first.
    ~c_TrovaskCollection();

    // The level in a slot; null for an empty slot or an index outside the collection.
    c_SqrTrovaskLevel* Level(int32_t index) const;
    int32_t SlotCount() const { return static_cast<int32_t>(levels.size()); }

    std::string name;      // file name without folders; empty for pasted text
    std::string author;    // from the text before the first board
    std::string title;     // from the text before the first board
    std::string qualifier; // shown in parentheses after the name; set by the caller
    std::vector<std::unique_ptr<c_SqrTrovaskLevel>> levels;
    int32_t validCount = 0;
    // Mouse setting given before the first board; levels without their own setting take it.
    uint8_t mouse = MOUSE_NOT_GIVEN;
};
