#pragma once

#include "storage/file_btree.h"

#include <cstdint>

// A player's integer options: key the option number, value the option's value. A key holds one
// value; writing it again replaces the value.
class c_IntOptionsBTree : public c_FileBTree {
public:
    using c_FileBTree::c_FileBTree;

    // The stored value, or defaultValue when the option is not stored or cannot be read.
    int32_t ReadInt(uint32_t number, int32_t defaultValue);
    // Replaces the option's value in one update; nothing is written when the value is stored
    // already. 0 on success, negative like Insert.
    int WriteInt(uint32_t number, int32_t value);

protected:
    std::optional<uint32_t> MakeValue(std::span<const uint8_t> data) override;
    // Writes a value under a key in place of any value stored there.
    int ReplaceValue(uint32_t key, uint32_t value);
};
