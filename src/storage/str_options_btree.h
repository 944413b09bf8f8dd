#pragma once

#include "storage/file_btree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A player's text options: key the option number, plus 0x8000 when the text is stored as UTF-8
// (else it is plain ASCII or, in files of older programs, Windows-1252); value the offset of a
// record that holds the zero-terminated text.
class c_StrOptionsBTree : public c_FileBTree {
public:
    using c_FileBTree::c_FileBTree;

    static constexpr uint32_t kUtf8Key = 0x8000;

    // The stored text as UTF-8, or defaultValue when it is not stored or cannot be read.
    std::string ReadString(uint32_t number, std::string_view defaultValue);
    // Stores the UTF-8 text (an empty text removes the option) in one update. 0 on success,
    // negative like Insert.
    int WriteString(uint32_t number, std::string_view text);

protected:
    // Writes the text record into a free block of its exact size, else at the end of the file.
    std::optional<uint32_t> MakeValue(std::span<const uint8_t> data) override;

private:
    std::optional<std::string> ReadText(uint32_t key);
    int StoreText(uint32_t key, std::string_view text);
    int DropText(uint32_t key);
};
