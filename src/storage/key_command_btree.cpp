/*
 * Rewrites the whole mapping inside one locked update. A traversal gathers the keys missing from
 * the new map, then they are removed, then each new value goes through ReplaceValue, which leaves
 * equal values untouched.
 */
#include "storage/key_command_btree.h"

#include <vector>

int c_KeyCommandBTree::ReplaceAllValues(const std::map<uint32_t, uint32_t>& values) {
    return UnderLock([&] {
        std::vector<uint32_t> others;
        const bool read = ForEach([&](uint32_t key, uint32_t) {
            if (!values.contains(key)) {
                others.push_back(key);
            }
        });
        if (!read) {
            return BTREE_READ_ERROR;
        }
        for (const uint32_t key : others) {
            if (const int removed = Remove(key, {}); removed < 0) {
                return removed;
            }
        }
        for (const auto& [key, value] : values) {
            if (const int replaced = ReplaceValue(key, value); replaced < 0) {
                return replaced;
            }
        }
        return 0;
    });
}
