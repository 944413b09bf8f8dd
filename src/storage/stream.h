#pragma once

#include "storage/object.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Text encodings the line reader can find.
enum E_TEXT_ENCODING : int32_t {
    ENC_UNKNOWN = 0,
    ENC_CODEPAGE = 1,  // Windows-1252
    ENC_UNDECIDED = 2, // UTF-8 where valid, else Windows-1252
    ENC_UTF8 = 3,      // byte-order mark EF BB BF
    ENC_UTF16BE = 4,   // byte-order mark FE FF
    ENC_UTF16LE = 5,   // byte-order mark FF FE
};

// Stream flags.
inline constexpr uint8_t STREAM_HANDLE_NOT_OWNED = 0x01;
inline constexpr uint8_t STREAM_DETECT_BOM = 0x02;
inline constexpr uint8_t STREAM_UNDECIDED_WITHOUT_BOM = 0x04;
// Keeps no-break spaces and full-width colons as they are: the program's own files store text
// that must read back byte for byte.
inline constexpr uint8_t STREAM_KEEP_LOOKALIKES = 0x08;

// Stream states.
inline constexpr int32_t STREAM_OK = 0;
inline constexpr int32_t STREAM_FAILED = 1;
inline constexpr int32_t STREAM_SYSTEM_ERROR = 2;

// Byte and text input and output: the base of disk files, memory views and string buffers.
class c_Stream : public c_Object {
public:
    using Handle = int; // a POSIX file descriptor
    static constexpr Handle InvalidHandle = -1;

    ~c_Stream() override;

    virtual void Close();
    virtual void Attach(Handle handle, bool owned);
    virtual void WriteChars(char ch, uint32_t count);
    virtual void WriteSpaces(uint32_t count);
    virtual void WriteInt(int64_t value, int width = 0, int radix = 10);
    virtual void WriteUInt(uint64_t value, int width = 0, int radix = 10, char fill = ' ');
    virtual void WriteString(std::string_view text);
    virtual void WriteNewLines(uint32_t count = 1);
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    virtual uint32_t Write(const void* buffer, uint32_t count) = 0;
    virtual void WriteZeros(uint32_t count);
    virtual bool IsOpen() const = 0;
    // Reads one line without its terminator into text (when given). Lines of encodings 0 to 3
    // come as the bytes stand in the file; UTF-16 lines come converted to UTF-8. Use ToUtf8 to
    // turn a line of the first kinds into UTF-8 by the detected encoding.
    virtual bool ReadLine(std::string* text, int tabSize = 0) = 0;
    virtual bool AtEnd() = 0;
    // Writes the file's buffers through to the disk; false without a handle.
    virtual bool Flush();

    // Converts bytes read by ReadLine to UTF-8 following the stream's encoding. In the undecided
    // encoding, text that is not valid UTF-8 is read as Windows-1252 and the stream stays with
    // Windows-1252 from then on.
    std::string ToUtf8(std::string_view bytes);

    int32_t state = STREAM_OK;
    uint32_t systemError = 0;
    Handle handle = InvalidHandle;
    uint8_t flags = 0;
    int32_t encoding = ENC_UNKNOWN;

private:
    // Writes total bytes taken round-robin from block, whose length is a multiple of the
    // repeated pattern; stops at the first short write.
    void WriteRepeated(std::span<const char> block, uint64_t total);
    void WriteNumberField(std::string_view digits, int width, char fill);
};

// A stream with a size, a position and byte-range locks.
class c_File : public c_Stream {
public:
    bool ReadLine(std::string* text, int tabSize = 0) override;
    bool AtEnd() override;

    virtual uint32_t Size() = 0;
    // origin 0: from the start, 1: from the current position, 2: from the end.
    virtual uint32_t Seek(int64_t offset, int origin = 0) = 0;
    virtual uint32_t Tell() = 0;
    virtual bool Lock(uint32_t offset, uint32_t length);
    virtual bool Unlock(uint32_t offset, uint32_t length);

protected:
    // Bytes of the data from offset on: at least `wanted` of them unless the data ends sooner.
    // reachesEnd tells that the view ends where the data ends. The view stays valid until the
    // next operation on the file. Empty optional on a read failure.
    struct r_ByteView {
        std::span<const uint8_t> bytes;
        bool reachesEnd = true;
    };
    virtual std::optional<r_ByteView> ViewFrom(uint32_t offset, uint32_t wanted) = 0;

    // Shared by the files whose data lies in memory as one block. Positions are not bounded:
    // they may lie past the end, where nothing is read.
    uint32_t SeekInMemory(uint32_t& position, uint32_t size, int64_t offset, int origin);
    static uint32_t ReadFromMemory(std::span<const uint8_t> data, uint32_t& position, void* buffer,
                                   uint32_t count);
    static r_ByteView ViewOfMemory(std::span<const uint8_t> data, uint32_t offset);
};

// Open mode bits of c_DiskFile::Open.
inline constexpr uint32_t OPEN_READ = 0x001;
inline constexpr uint32_t OPEN_WRITE = 0x002;
inline constexpr uint32_t OPEN_READ_WRITE = 0x003;
inline constexpr uint32_t OPEN_SHARE_WRITE = 0x010;
inline constexpr uint32_t OPEN_SHARE_READ = 0x020;
inline constexpr uint32_t OPEN_SHARE_NONE = 0x030;
inline constexpr uint32_t OPEN_CREATE_NEW = 0x100;
inline constexpr uint32_t OPEN_CREATE_ALWAYS = 0x200;
inline constexpr uint32_t OPEN_EXISTING = 0x300;
inline constexpr uint32_t OPEN_ALWAYS = 0x400;
inline constexpr uint32_t OPEN_TRUNCATE_EXISTING = 0x500;
inline constexpr uint32_t OPEN_APPEND = 0x800;

// A file on disk. Positions and sizes beyond 4 GiB - 1 are reported as 0xFFFFFFFF. Operations
// that fail return 0 or false and leave state 1 (no handle, bad argument) or 2 (system error,
// errno in systemError).
class c_DiskFile : public c_File {
public:
    c_DiskFile() = default;
    c_DiskFile(const c_DiskFile&) = delete;
    c_DiskFile& operator=(const c_DiskFile&) = delete;

    void Close() override;
    void Attach(Handle handle, bool owned) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    bool IsOpen() const override;
    uint32_t Size() override;
    uint32_t Seek(int64_t offset, int origin = 0) override;
    uint32_t Tell() override;
    // Exclusive, non-blocking locks of byte ranges, held per open file, also when it was opened
    // for reading only: a second Open of the same file, in this process or another, cannot lock
    // a byte locked through this one.
    bool Lock(uint32_t offset, uint32_t length) override;
    bool Unlock(uint32_t offset, uint32_t length) override;
    virtual bool Open(const std::string& path, uint32_t mode);
    virtual bool Truncate();

protected:
    std::optional<r_ByteView> ViewFrom(uint32_t offset, uint32_t wanted) override;

private:
    bool BeginOperation();
    void RecordSystemError(int error);
    bool ChangeLock(uint32_t offset, uint32_t length, bool lock);
    bool OtherHoldsLock(uint32_t offset, uint32_t length);
    bool FillReadAhead(uint32_t wanted);
    void DropReadAhead();

    // Bytes read ahead for the line reader, starting at file offset readAheadStart_; they are
    // dropped whenever this object changes the file or its handle.
    std::vector<uint8_t> readAhead_;
    uint32_t readAheadStart_ = 0;
    bool readAheadReachesEnd_ = false;
};

// A read-only view of bytes owned by someone else, who keeps them alive while the view is used.
// Write fails with state 1. The position may be set beyond the end; nothing is read there.
class c_MemoryFile : public c_File {
public:
    c_MemoryFile() = default;
    c_MemoryFile(const void* bytes, uint32_t length);
    explicit c_MemoryFile(std::string_view bytes);

    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    bool IsOpen() const override { return true; }
    uint32_t Size() override { return length; }
    uint32_t Seek(int64_t offset, int origin = 0) override;
    uint32_t Tell() override { return position; }

    uint32_t position = 0;
    uint32_t length = 0;
    const uint8_t* bytes = nullptr;

protected:
    std::optional<r_ByteView> ViewFrom(uint32_t offset, uint32_t wanted) override;
};

// A growable byte string that collects output. Writing inside the string replaces bytes; a write
// that reaches or passes the end cuts the string at the position and appends, so the position ends
// just past the written bytes. Reading copies from the position like a memory view.
class c_StringFile : public c_File {
public:
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    bool IsOpen() const override { return true; }
    uint32_t Size() override { return static_cast<uint32_t>(text.size()); }
    uint32_t Seek(int64_t offset, int origin = 0) override;
    uint32_t Tell() override { return position; }

    uint32_t position = 0;
    std::string text;

protected:
    std::optional<r_ByteView> ViewFrom(uint32_t offset, uint32_t wanted) override;
};
