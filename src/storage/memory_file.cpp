/*
 * Serves a stream over caller-owned bytes in memory. Reads copy bytes out and advance a 32-bit
 * position, seeks move that position freely, writes always fail, and views hand out the bytes from
 * an offset to the end.
 */
#include "storage/stream.h"

#include <algorithm>
#include <cstring>

namespace {

// Sizes and positions are 32-bit; a longer view shows its first 4 GiB - 1 bytes.
uint32_t ClampedLength(size_t length) {
    return static_cast<uint32_t>(std::min<size_t>(length, UINT32_MAX));
}

} // namespace

// Origin 0 sets the position, 1 moves it and 2 counts from the size, all wrapping to 32 bits: size
// 100, offset -1 and origin 2 give 99. A position past the end is allowed; an unknown origin fails
// the stream and leaves the position unchanged.
uint32_t c_File::SeekInMemory(uint32_t& position, uint32_t size, int64_t offset, int origin) {
    switch (origin) {
    case 0:
        position = static_cast<uint32_t>(offset);
        break;
    case 1:
        position = static_cast<uint32_t>(position + offset);
        break;
    case 2:
        position = static_cast<uint32_t>(size + offset);
        break;
    default:
        state = STREAM_FAILED;
        break;
    }
    return position;
}

uint32_t c_File::ReadFromMemory(std::span<const uint8_t> data, uint32_t& position, void* buffer,
                                uint32_t count) {
    if (position >= data.size()) {
        return 0;
    }
    // At most the bytes left are copied, so a count of 10 at position 95 of 100 copies 5.
    const auto copied = static_cast<uint32_t>(std::min<size_t>(count, data.size() - position));
    std::memcpy(buffer, data.data() + position, copied);
    position += copied;
    return copied;
}

c_File::r_ByteView c_File::ViewOfMemory(std::span<const uint8_t> data, uint32_t offset) {
    if (offset >= data.size()) {
        return {};
    }
    return {data.subspan(offset), true};
}

c_MemoryFile::c_MemoryFile(const void* data, uint32_t size)
    : length(size), bytes(static_cast<const uint8_t*>(data)) {}

c_MemoryFile::c_MemoryFile(std::string_view data)
    : length(ClampedLength(data.size())), bytes(reinterpret_cast<const uint8_t*>(data.data())) {}

uint32_t c_MemoryFile::Read(void* buffer, uint32_t count) {
    return ReadFromMemory({bytes, length}, position, buffer, count);
}

uint32_t c_MemoryFile::Write(const void*, uint32_t) {
    state = STREAM_FAILED;
    return 0;
}

uint32_t c_MemoryFile::Seek(int64_t offset, int origin) {
    return SeekInMemory(position, length, offset, origin);
}

std::optional<c_File::r_ByteView> c_MemoryFile::ViewFrom(uint32_t offset, uint32_t) {
    return ViewOfMemory({bytes, length}, offset);
}
