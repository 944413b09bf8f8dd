#include "storage/stream.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The line reader asks for little; the disk is read in larger pieces so that short lines are
// served from memory.
constexpr size_t kReadAheadChunk = 64 * 1024;

uint32_t Saturated(uint64_t value) {
    return value > uint64_t{UINT32_MAX} ? UINT32_MAX : static_cast<uint32_t>(value);
}

int AccessFlags(uint32_t mode) {
    switch (mode & OPEN_READ_WRITE) {
    case OPEN_WRITE:
        return O_WRONLY;
    case OPEN_READ_WRITE:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

uint32_t CreationOf(uint32_t mode) {
    const uint32_t creation = mode & 0x700;
    if (creation != 0) {
        return creation;
    }
    switch (mode & OPEN_READ_WRITE) {
    case OPEN_WRITE:
        return OPEN_CREATE_NEW;
    case OPEN_READ_WRITE:
        return OPEN_ALWAYS;
    default:
        return OPEN_EXISTING;
    }
}

int CreationFlags(uint32_t creation) {
    switch (creation) {
    case OPEN_CREATE_ALWAYS:
        return O_CREAT | O_TRUNC;
    case OPEN_EXISTING:
        return 0;
    case OPEN_ALWAYS:
        return O_CREAT;
    case OPEN_TRUNCATE_EXISTING:
        return O_TRUNC;
    default:
        return O_CREAT | O_EXCL;
    }
}

} // namespace

bool c_DiskFile::BeginOperation() {
    state = STREAM_FAILED;
    systemError = 0;
    return handle != InvalidHandle;
}

void c_DiskFile::RecordSystemError(int error) {
    state = STREAM_SYSTEM_ERROR;
    systemError = static_cast<uint32_t>(error);
}

// The sharing bits (0x030) are accepted and not enforced: POSIX has no share modes, and the
// program's copies coordinate through byte-range locks anyway. Sharing is thus advisory here.
bool c_DiskFile::Open(const std::string& path, uint32_t mode) {
    Close();
    BeginOperation();
    if (path.find('\0') != std::string::npos) {
        RecordSystemError(EINVAL);
        return false;
    }
    const int flags = AccessFlags(mode) | CreationFlags(CreationOf(mode)) | O_CLOEXEC;
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        RecordSystemError(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd);
        RecordSystemError(EISDIR);
        return false;
    }
    if ((mode & OPEN_APPEND) && ::lseek(fd, 0, SEEK_END) < 0) {
        const int error = errno;
        ::close(fd);
        RecordSystemError(error);
        return false;
    }
    Attach(fd, true);
    state = STREAM_OK;
    return true;
}

void c_DiskFile::Close() {
    DropReadAhead();
    if (!BeginOperation()) {
        return;
    }
    const Handle closing = handle;
    handle = InvalidHandle;
    if (!(flags & STREAM_HANDLE_NOT_OWNED) && ::close(closing) != 0) {
        RecordSystemError(errno);
        return;
    }
    state = STREAM_OK;
}

void c_DiskFile::Attach(Handle newHandle, bool owned) {
    DropReadAhead();
    c_Stream::Attach(newHandle, owned);
}

bool c_DiskFile::IsOpen() const {
    return handle != InvalidHandle;
}

uint32_t c_DiskFile::Read(void* buffer, uint32_t count) {
    if (!BeginOperation()) {
        return 0;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(handle, out + done, count - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            RecordSystemError(errno);
            return done;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<uint32_t>(got);
    }
    state = STREAM_OK;
    return done;
}

uint32_t c_DiskFile::Write(const void* buffer, uint32_t count) {
    DropReadAhead();
    if (!BeginOperation()) {
        return 0;
    }
    const auto* in = static_cast<const uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(handle, in + done, count - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            RecordSystemError(errno);
            return done;
        }
        if (put == 0) {
            return done;
        }
        done += static_cast<uint32_t>(put);
    }
    state = STREAM_OK;
    return done;
}

uint32_t c_DiskFile::Size() {
    if (!BeginOperation()) {
        return 0;
    }
    struct stat status {};
    if (::fstat(handle, &status) != 0) {
        RecordSystemError(errno);
        return 0;
    }
    state = STREAM_OK;
    return Saturated(static_cast<uint64_t>(status.st_size));
}

uint32_t c_DiskFile::Seek(int64_t offset, int origin) {
    if (!BeginOperation() || origin < 0 || origin > 2) {
        return 0;
    }
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    const off_t position = ::lseek(handle, offset, kWhence[origin]);
    if (position < 0) {
        RecordSystemError(errno);
        return 0;
    }
    state = STREAM_OK;
    return Saturated(static_cast<uint64_t>(position));
}

uint32_t c_DiskFile::Tell() {
    return Seek(0, 1);
}

bool c_DiskFile::Truncate() {
    DropReadAhead();
    if (!BeginOperation()) {
        return false;
    }
    const off_t position = ::lseek(handle, 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(handle, position) != 0) {
        RecordSystemError(errno);
        return false;
    }
    state = STREAM_OK;
    return true;
}

bool c_DiskFile::Lock(uint32_t offset, uint32_t length) {
    return ChangeLock(offset, length, true);
}

bool c_DiskFile::Unlock(uint32_t offset, uint32_t length) {
    return ChangeLock(offset, length, false);
}

// Open-file-description locks belong to this open file, not to the process, so two opens of one
// file conflict even within one process.
bool c_DiskFile::ChangeLock(uint32_t offset, uint32_t length, bool lock) {
    // A length of 0 would mean "up to any future end of the file" to fcntl.
    if (!BeginOperation() || length == 0) {
        return false;
    }
    struct flock range {};
    range.l_whence = SEEK_SET;
    range.l_start = offset;
    range.l_len = length;
    range.l_type = F_UNLCK;
    if (lock) {
        const int access = ::fcntl(handle, F_GETFL);
        range.l_type = (access >= 0 && (access & O_ACCMODE) == O_RDONLY) ? F_RDLCK : F_WRLCK;
    }
    // A descriptor opened for reading only can hold just a shared lock, which a second reader
    // could share. It is exclusive all the same because no reader takes it while another open
    // file holds a lock in the range, and a reader that finds another one beside it after taking
    // it gives it back: two readers racing for a byte may both fail, never both succeed. A reader
    // that holds the byte already never finds another one, as newcomers stay away.
    const bool shared = range.l_type == F_RDLCK;
    if (shared && OtherHoldsLock(offset, length)) {
        RecordSystemError(EAGAIN);
        return false;
    }
    if (::fcntl(handle, F_OFD_SETLK, &range) != 0) {
        RecordSystemError(errno);
        return false;
    }
    if (shared && OtherHoldsLock(offset, length)) {
        range.l_type = F_UNLCK;
        ::fcntl(handle, F_OFD_SETLK, &range);
        RecordSystemError(EAGAIN);
        return false;
    }
    state = STREAM_OK;
    return true;
}

bool c_DiskFile::OtherHoldsLock(uint32_t offset, uint32_t length) {
    struct flock probe {};
    probe.l_whence = SEEK_SET;
    probe.l_start = offset;
    probe.l_len = length;
    probe.l_type = F_WRLCK;
    return ::fcntl(handle, F_OFD_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
}

void c_DiskFile::DropReadAhead() {
    readAhead_.clear();
    readAheadStart_ = 0;
    readAheadReachesEnd_ = false;
}

// Appends file bytes to the read-ahead until it holds `wanted` bytes or the file ends.
bool c_DiskFile::FillReadAhead(uint32_t wanted) {
    size_t filled = readAhead_.size();
    readAhead_.resize(std::max<size_t>(wanted, kReadAheadChunk));
    while (filled < readAhead_.size()) {
        const ssize_t got = ::pread(handle, readAhead_.data() + filled, readAhead_.size() - filled,
                                    static_cast<off_t>(readAheadStart_ + filled));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            RecordSystemError(errno);
            DropReadAhead();
            return false;
        }
        if (got == 0) {
            readAheadReachesEnd_ = true;
            break;
        }
        filled += static_cast<size_t>(got);
    }
    readAhead_.resize(filled);
    return true;
}

std::optional<c_File::r_ByteView> c_DiskFile::ViewFrom(uint32_t offset, uint32_t wanted) {
    const uint64_t cachedEnd = uint64_t{readAheadStart_} + readAhead_.size();
    const bool cached = offset >= readAheadStart_ && offset <= cachedEnd;
    const size_t available = cached ? static_cast<size_t>(cachedEnd - offset) : 0;
    if (!cached || (available < wanted && !readAheadReachesEnd_)) {
        if (cached) {
            readAhead_.erase(readAhead_.begin(), readAhead_.begin() + (offset - readAheadStart_));
        } else {
            readAhead_.clear();
        }
        readAheadStart_ = offset;
        readAheadReachesEnd_ = false;
        if (!FillReadAhead(wanted)) {
            return std::nullopt;
        }
    }
    const std::span<const uint8_t> bytes(readAhead_);
    return r_ByteView{bytes.subspan(offset - readAheadStart_), readAheadReachesEnd_};
}
