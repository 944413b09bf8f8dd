#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// Appends 4-bit codes two to a byte, the first code of each byte in its high half.
class c_NibbleWriter {
public:
    // The codes follow the bytes given.
    explicit c_NibbleWriter(std::vector<uint8_t> start = {}) : bytes_(std::move(start)) {}

    void Put(uint8_t code) {
        if (highHalf_) {
            bytes_.push_back(static_cast<uint8_t>(code << 4));
        } else {
            bytes_.back() |= code;
        }
        highHalf_ = !highHalf_;
    }

    // The bytes, a last half byte completed by the filler code.
    std::vector<uint8_t> Finish(uint8_t filler) {
        if (!highHalf_) {
            Put(filler);
        }
        return std::move(bytes_);
    }

private:
    std::vector<uint8_t> bytes_;
    bool highHalf_ = true;
};
