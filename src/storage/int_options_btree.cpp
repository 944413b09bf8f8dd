/*
 * Keeps integer options in the file B-tree, one entry per option number, with a signed value
 * stored as its 32-bit pattern. Every lookup passes no caller data, so the base Compare matches
 * whichever entry the key has.
 */
#include "storage/int_options_btree.h"

#include "storage/little_endian.h"

#include <algorithm>

int32_t c_IntOptionsBTree::ReadInt(uint32_t number, int32_t defaultValue) {
    uint32_t value = 0;
    return FindValue(number, {}, value) == 1 ? static_cast<int32_t>(value) : defaultValue;
}

int c_IntOptionsBTree::WriteInt(uint32_t number, int32_t value) {
    return ReplaceValue(number, static_cast<uint32_t>(value));
}

std::optional<uint32_t> c_IntOptionsBTree::MakeValue(std::span<const uint8_t> data) {
    if (data.size() != 4) {
        return std::nullopt;
    }
    return GetLe32(data.data());
}

// Removal and insertion share one update, so that a kill between them cannot lose the option.
int c_IntOptionsBTree::ReplaceValue(uint32_t key, uint32_t value) {
    return UnderLock([&] {
        uint32_t stored = 0;
        const int found = FindValue(key, {}, stored);
        // A read error is returned as it is; an equal stored value returns 0 without writing
        // anything.
        if (found < 0 || (found == 1 && stored == value)) {
            return std::min(found, 0);
        }
        const int removed = found == 1 ? Remove(key, {}) : 1;
        uint8_t data[4];
        PutLe32(data, value);
        return removed == 1 ? Insert(key, data) : removed;
    });
}
