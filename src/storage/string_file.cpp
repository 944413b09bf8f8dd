/*
 * Keeps a file's contents in a std::string with a 32-bit position. Reads, seeks and views go
 * through the shared in-memory helpers over the string's bytes, while a write either overwrites
 * bytes inside the string or cuts the string at the position and appends.
 */
#include "storage/stream.h"

#include <algorithm>
#include <cstring>

namespace {

std::span<const uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

} // namespace

uint32_t c_StringFile::Read(void* buffer, uint32_t count) {
    return ReadFromMemory(BytesOf(text), position, buffer, count);
}

uint32_t c_StringFile::Write(const void* buffer, uint32_t count) {
    // A position past the end is clamped, so such a write lands at the current end.
    const size_t at = std::min<size_t>(position, text.size());
    // Positions are 32-bit, so the string may not grow beyond what they can address.
    if (at + count > UINT32_MAX) {
        state = STREAM_FAILED;
        return 0;
    }
    const auto* source = static_cast<const char*>(buffer);
    // Example: with size 10, position 8 and count 4 the write reaches the end, so the string is
    // cut to 8 and grows to 12; position 2 and count 3 overwrites in place.
    if (size_t{position} + count >= text.size()) {
        text.resize(at);
        text.append(source, count);
        position = static_cast<uint32_t>(text.size());
    } else {
        std::memcpy(text.data() + position, source, count);
        position += count;
    }
    state = STREAM_OK;
    return count;
}

uint32_t c_StringFile::Seek(int64_t offset, int origin) {
    return SeekInMemory(position, Size(), offset, origin);
}

std::optional<c_File::r_ByteView> c_StringFile::ViewFrom(uint32_t offset, uint32_t) {
    return ViewOfMemory(BytesOf(text), offset);
}
