/*
 * Implements ReadAt and WriteAt over pread and pwrite, which take the offset in each call and
 * leave the file position where it is. Both hand a lambda to TransferAll, which repeats the call
 * until the span is moved and keeps the file's state and systemError up to date.
 */
#include "storage/positional_io.h"

#include <cerrno>
#include <unistd.h>

namespace {

// Repeats a positional transfer until all bytes are moved, the file ends or an error occurs.
template <typename Transfer>
uint32_t TransferAll(c_DiskFile& file, uint32_t offset, size_t count, Transfer transfer) {
    // State starts as failed with no system error, so the early return for a missing handle leaves
    // state 1.
    file.state = STREAM_FAILED;
    file.systemError = 0;
    if (file.handle == c_Stream::InvalidHandle) {
        return 0;
    }
    size_t done = 0;
    while (done < count) {
        // The offset is widened to 64 bits before done is added, so offset plus done cannot wrap
        // at 4 GiB.
        const ssize_t moved = transfer(done, static_cast<off_t>(uint64_t{offset} + done));
        if (moved < 0 && errno == EINTR) {
            continue;
        }
        if (moved < 0) {
            file.state = STREAM_SYSTEM_ERROR;
            file.systemError = static_cast<uint32_t>(errno);
            return static_cast<uint32_t>(done);
        }
        // Zero bytes moved means a read reached the end of the file: the loop ends with STREAM_OK
        // and a short count, which WriteAt reports as false.
        if (moved == 0) {
            break;
        }
        done += static_cast<size_t>(moved);
    }
    file.state = STREAM_OK;
    return static_cast<uint32_t>(done);
}

} // namespace

uint32_t ReadAt(c_DiskFile& file, uint32_t offset, std::span<uint8_t> bytes) {
    return TransferAll(file, offset, bytes.size(), [&](size_t done, off_t at) {
        return ::pread(file.handle, bytes.data() + done, bytes.size() - done, at);
    });
}

bool WriteAt(c_DiskFile& file, uint32_t offset, std::span<const uint8_t> bytes) {
    return TransferAll(file, offset, bytes.size(), [&](size_t done, off_t at) {
               return ::pwrite(file.handle, bytes.data() + done, bytes.size() - done, at);
           }) == bytes.size();
}
