/*
 * Stores text options in a B-tree whose values are offsets of zero-terminated text records.
 * WriteString puts ASCII text under the option number and other text under the number plus
 * kUtf8Key. It then drops the key it did not use, so each option keeps one text. ReadString checks
 * the UTF-8 key first and converts text found only under the plain key from Windows-1252.
 */
#include "storage/str_options_btree.h"

#include "storage/text_encoding.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

std::span<const uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

} // namespace

std::optional<std::string> c_StrOptionsBTree::ReadText(uint32_t key) {
    uint32_t offset = 0;
    // Only a result of 1 means the key is present; any other result reads as absent.
    if (FindValue(key, {}, offset) != 1) {
        return std::nullopt;
    }
    const std::optional<r_BlockRecord> record = file_.ReadRecord(offset);
    if (!record || record->type != BLOCK_RECORD) {
        return std::nullopt;
    }
    const auto* text = reinterpret_cast<const char*>(record->data.data());
    // strnlen stops at the terminator that MakeValue appends, or at the end of the record if none
    // is there.
    return std::string(text, strnlen(text, record->data.size()));
}

std::string c_StrOptionsBTree::ReadString(uint32_t number, std::string_view defaultValue) {
    if (std::optional<std::string> text = ReadText(number + kUtf8Key)) {
        return *text;
    }
    if (std::optional<std::string> text = ReadText(number)) {
        return Cp1252ToUtf8(*text);
    }
    return std::string(defaultValue);
}

int c_StrOptionsBTree::WriteString(uint32_t number, std::string_view text) {
    const bool ascii = IsAscii(text);
    return UnderLock([&] {
        // Example: option 5 with "é" is stored under key 0x8005 and key 5 is dropped. An empty
        // text counts as ASCII, so both keys are dropped.
        const int stored = StoreText(ascii ? number : number + kUtf8Key, text);
        return stored < 0 ? stored : DropText(ascii ? number + kUtf8Key : number);
    });
}

// A key that holds the same text keeps it; another text is replaced, its block freed.
int c_StrOptionsBTree::StoreText(uint32_t key, std::string_view text) {
    const std::optional<std::string> stored = ReadText(key);
    // Equal non-empty text is left in place; empty text goes on to the drop below and is never
    // inserted.
    if (stored && *stored == text && !text.empty()) {
        return 0;
    }
    const int dropped = DropText(key);
    if (dropped < 0 || text.empty()) {
        return dropped;
    }
    const int inserted = Insert(key, BytesOf(text));
    return inserted < 0 ? inserted : 0;
}

int c_StrOptionsBTree::DropText(uint32_t key) {
    uint32_t offset = 0;
    const int found = FindValue(key, {}, offset);
    if (found != 1) {
        return found;
    }
    const int removed = Remove(key, {});
    if (removed < 0) {
        return removed;
    }
    // The record's block is freed only after its key has left the tree.
    if (freeSpace_ != nullptr && !freeSpace_->FreeBlock(offset)) {
        return BTREE_WRITE_ERROR;
    }
    return 0;
}

std::optional<uint32_t> c_StrOptionsBTree::MakeValue(std::span<const uint8_t> data) {
    std::vector<uint8_t> text(data.begin(), data.end());
    text.push_back(0);
    uint32_t offset =
        freeSpace_ != nullptr ? freeSpace_->TakeBlock(static_cast<uint32_t>(text.size())) : 0;
    if (offset == 0) {
        // A result of 0 from TakeBlock, or having no free-space map, puts the record at the end of
        // the file.
        offset = file_.Size();
    }
    if (offset < kStoreHeaderSize || !file_.WriteRecord(offset, BLOCK_RECORD, text)) {
        return std::nullopt;
    }
    return offset;
}
