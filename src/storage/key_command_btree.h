#pragma once

#include "storage/int_options_btree.h"

#include <cstdint>
#include <functional>
#include <map>

// A player's key mapping: key the key code with its modifiers, value the two numbers of the
// mapping entry, the first in bits 24-31 and the second in bits 0-23.
class c_KeyCommandBTree : public c_IntOptionsBTree {
public:
    using c_IntOptionsBTree::c_IntOptionsBTree;
    using t_MappingVisitor = std::function<void(uint32_t keyCode, uint8_t first, uint32_t second)>;

    static uint32_t Pack(uint8_t first, uint32_t second) {
        return uint32_t{first} << 24 | (second & 0xFFFFFF);
    }

    int WriteMapping(uint32_t keyCode, uint8_t first, uint32_t second) {
        return ReplaceValue(keyCode, Pack(first, second));
    }
    // Makes the stored values exactly these (key code -> packed value) in one update: values of
    // other keys are deleted, differing ones replaced and equal ones left as they are. 0 on
    // success, negative like Insert; on failure nothing is changed.
    int ReplaceAllValues(const std::map<uint32_t, uint32_t>& values);
    // Every mapping in key order, split into its parts; false when a node cannot be read.
    bool ForEachMapping(const t_MappingVisitor& visitor) {
        return ForEach([&](uint32_t key, uint32_t value) {
            visitor(key, static_cast<uint8_t>(value >> 24), value & 0xFFFFFF);
        });
    }
};
