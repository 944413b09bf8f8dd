/*
 * Checks c_DiskFile against the POSIX descriptor underneath it. The tests cover how mode bits
 * choose whether opening reads, writes, creates, refuses, truncates or appends, and how every
 * operation reports failure through state and systemError. They also cover seeking, truncating and
 * flushing, saturation of sizes and positions past 4 GiB, byte-range locks between two open files
 * of one path, and how Tell, Close and Attach treat handles the object owns or borrows. Each test,
 * and each table case, works in its own TempFolder.
 */
#include "stream_test_files.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct OpenCase {
    const char* name;
    uint32_t mode;
    std::optional<std::string> existing; // content of the file before, none: missing
    bool opens;
    int error;                // errno when it does not open
    uint32_t positionAfter;   // position right after opening
    std::string contentAfter; // the file after writing "W" (when writable) and closing
};

// The OPEN_WRITE bit decides whether the table writes "W" after opening. For example, "read-write
// keeps existing" writes "W" at position 0 over "old" and leaves "Wld".
bool Writable(uint32_t mode) {
    return (mode & OPEN_WRITE) != 0;
}

TEST(DiskFileTest, OpensByModeBits) {
    const std::string old = "old";
    // Mode 0 still reads. The last two creation cases are named for what their unusual values do:
    // 0x600 refuses an existing file and 0x700 creates a missing one. Append mode 0xC23 opens at
    // the end, so the position after opening "old" is 3.
    const std::vector<OpenCase> cases = {
        {"read existing", OPEN_READ, old, true, 0, 0, "old"},
        {"access 0 reads", 0, old, true, 0, 0, "old"},
        {"read missing", OPEN_READ, std::nullopt, false, ENOENT, 0, ""},
        {"read existing explicitly", 0x301, old, true, 0, 0, "old"},
        {"read, others may read", 0x021, old, true, 0, 0, "old"},
        {"write creates new", OPEN_WRITE, std::nullopt, true, 0, 0, "W"},
        {"write refuses existing", OPEN_WRITE, old, false, EEXIST, 0, "old"},
        {"read-write creates missing", OPEN_READ_WRITE, std::nullopt, true, 0, 0, "W"},
        {"read-write keeps existing", OPEN_READ_WRITE, old, true, 0, 0, "Wld"},
        {"create new", 0x103, std::nullopt, true, 0, 0, "W"},
        {"create new refuses existing", 0x103, old, false, EEXIST, 0, "old"},
        {"create or overwrite", 0x222, old, true, 0, 0, "W"},
        {"create or overwrite, exclusive", 0x233, old, true, 0, 0, "W"},
        {"open existing read-write", 0x303, old, true, 0, 0, "Wld"},
        {"open existing refuses missing", 0x303, std::nullopt, false, ENOENT, 0, ""},
        {"open always keeps existing", 0x403, old, true, 0, 0, "Wld"},
        {"open always creates", 0x403, std::nullopt, true, 0, 0, "W"},
        {"truncate existing", 0x503, old, true, 0, 0, "W"},
        {"truncate refuses missing", 0x503, std::nullopt, false, ENOENT, 0, ""},
        {"creation 0x600 creates new", 0x603, old, false, EEXIST, 0, "old"},
        {"creation 0x700 creates new", 0x703, std::nullopt, true, 0, 0, "W"},
        {"append", 0xC23, old, true, 0, 3, "oldW"},
        {"append creates", 0xC23, std::nullopt, true, 0, 0, "W"},
    };
    for (const OpenCase& test : cases) {
        SCOPED_TRACE(test.name);
        TempFolder folder;
        const std::string path =
            test.existing ? folder.WriteFile("f.bin", *test.existing) : folder.File("f.bin");
        c_DiskFile file;
        ASSERT_EQ(file.Open(path, test.mode), test.opens);
        if (!test.opens) {
            EXPECT_FALSE(file.IsOpen());
            EXPECT_EQ(file.state, STREAM_SYSTEM_ERROR);
            EXPECT_EQ(file.systemError, uint32_t(test.error));
            // A refused open must leave the disk as it was: a missing file stays missing, which is
            // compared as "", and an existing file keeps "old".
            EXPECT_EQ(std::filesystem::exists(path) ? ReadBytes(path) : "", test.contentAfter);
            continue;
        }
        EXPECT_EQ(file.state, STREAM_OK);
        EXPECT_EQ(file.Tell(), test.positionAfter);
        if (Writable(test.mode)) {
            EXPECT_EQ(file.Write("W", 1), 1u);
        }
        file.Close();
        EXPECT_EQ(file.state, STREAM_OK);
        EXPECT_EQ(ReadBytes(path), test.contentAfter);
    }
}

TEST(DiskFileTest, FailsClearlyWithoutAHandle) {
    c_DiskFile file;
    char buffer[4];
    // Each lambda returns true when the operation reports success or a nonzero result. On a file
    // that was never opened, each one must fail.
    const std::vector<std::pair<const char*, std::function<bool(c_DiskFile&)>>> operations = {
        {"Read", [&](c_DiskFile& f) { return f.Read(buffer, 4) != 0; }},
        {"Write", [&](c_DiskFile& f) { return f.Write(buffer, 4) != 0; }},
        {"Size", [](c_DiskFile& f) { return f.Size() != 0; }},
        {"Seek", [](c_DiskFile& f) { return f.Seek(3) != 0; }},
        {"Tell", [](c_DiskFile& f) { return f.Tell() != 0; }},
        {"Flush", [](c_DiskFile& f) { return f.Flush(); }},
        {"Truncate", [](c_DiskFile& f) { return f.Truncate(); }},
        {"Lock", [](c_DiskFile& f) { return f.Lock(0, 1); }},
        {"Unlock", [](c_DiskFile& f) { return f.Unlock(0, 1); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        // state and systemError are preset to other values, so each operation has to set
        // STREAM_FAILED and clear systemError itself.
        file.state = STREAM_OK;
        file.systemError = 99;
        EXPECT_FALSE(operation(file));
        EXPECT_EQ(file.state, STREAM_FAILED);
        EXPECT_EQ(file.systemError, 0u);
    }
}

TEST(DiskFileTest, ReportsSystemErrors) {
    TempFolder folder;
    c_DiskFile file;
    // folder.File("") names the folder itself, and opening a directory for reading gives EISDIR.
    EXPECT_FALSE(file.Open(folder.File(""), OPEN_READ));
    EXPECT_EQ(file.systemError, uint32_t(EISDIR));
    EXPECT_FALSE(file.IsOpen());
    // A name with an embedded NUL must fail without the call cutting the name at the NUL and
    // creating "a".
    EXPECT_FALSE(file.Open(std::string("a\0b", 3), OPEN_READ_WRITE));
    EXPECT_EQ(file.state, STREAM_SYSTEM_ERROR);
    EXPECT_FALSE(std::filesystem::exists(folder.File("a")));

    const std::string path = folder.WriteFile("r.txt", "abc");
    ASSERT_TRUE(file.Open(path, OPEN_READ));
    EXPECT_EQ(file.Write("x", 1), 0u);
    EXPECT_EQ(file.state, STREAM_SYSTEM_ERROR);
    EXPECT_EQ(file.systemError, uint32_t(EBADF));

    EXPECT_EQ(file.Seek(-1, 0), 0u);
    EXPECT_EQ(file.state, STREAM_SYSTEM_ERROR);
    EXPECT_EQ(file.systemError, uint32_t(EINVAL));
    EXPECT_EQ(file.Seek(1, 3), 0u);
    EXPECT_EQ(file.state, STREAM_FAILED);

    char buffer[8];
    // The failed seeks left the position at 0, so all 3 bytes of "abc" are read. A success also
    // resets state to STREAM_OK and systemError to 0.
    EXPECT_EQ(file.Read(buffer, 8), 3u);
    EXPECT_EQ(file.state, STREAM_OK);
    EXPECT_EQ(file.systemError, 0u);
}

TEST(DiskFileTest, SeeksTruncatesAndFlushes) {
    TempFolder folder;
    const std::string path = folder.WriteFile("t.bin", "0123456789");
    c_DiskFile file;
    ASSERT_TRUE(file.Open(path, 0x303));
    // Starting from 10 bytes, Seek(-3, 2) gives 7, and Seek(-2, 1) from 7 gives 5.
    EXPECT_EQ(file.Seek(-3, 2), 7u);
    EXPECT_EQ(file.Seek(-2, 1), 5u);
    // Seeking past the end is allowed, and AtEnd is true there.
    EXPECT_EQ(file.Seek(12, 0), 12u);
    EXPECT_TRUE(file.AtEnd());
    file.Seek(4);
    EXPECT_FALSE(file.AtEnd());
    // Truncate cuts the file at the current position 4, so the following write appends "xy" after
    // "0123".
    EXPECT_TRUE(file.Truncate());
    EXPECT_EQ(file.Size(), 4u);
    EXPECT_TRUE(file.AtEnd());
    EXPECT_EQ(file.Write("xy", 2), 2u);
    EXPECT_TRUE(file.Flush());
    EXPECT_EQ(file.state, STREAM_OK);
    EXPECT_EQ(ReadBytes(path), "0123xy");
}

TEST(DiskFileTest, SizesAndPositionsPast4GiBSaturate) {
    TempFolder folder;
    c_DiskFile file;
    ASSERT_TRUE(file.Open(folder.File("sparse.bin"), OPEN_READ_WRITE));
    // Truncate at 5 GiB grows a sparse file. The 32-bit results saturate at UINT32_MAX, but the
    // real 64-bit position is kept, so a relative seek back lands exactly on 10.
    const int64_t fiveGiB = int64_t{5} << 30;
    EXPECT_EQ(file.Seek(fiveGiB), UINT32_MAX);
    ASSERT_TRUE(file.Truncate()) << file.systemError;
    EXPECT_EQ(file.Size(), UINT32_MAX);
    EXPECT_EQ(file.Tell(), UINT32_MAX);
    EXPECT_EQ(file.Seek(-fiveGiB + 10, 1), 10u);
}

TEST(DiskFileTest, LocksBytesPerOpenFile) {
    TempFolder folder;
    const std::string path = folder.WriteFile("shared.bin", std::string(64, '\0'));
    c_DiskFile first;
    c_DiskFile second;
    ASSERT_TRUE(first.Open(path, 0x303));
    ASSERT_TRUE(second.Open(path, 0x303));

    // Locks belong to each open file. The same open file may take a range again, while a second
    // open file of the same path is refused for any range that overlaps it.
    EXPECT_TRUE(first.Lock(10, 1));
    EXPECT_TRUE(first.Lock(10, 1)) << "a lock may be taken again through the same open file";
    EXPECT_FALSE(second.Lock(10, 1));
    EXPECT_EQ(second.state, STREAM_SYSTEM_ERROR);
    EXPECT_NE(second.systemError, 0u);
    EXPECT_FALSE(second.Lock(5, 10)) << "a range that covers the locked byte";
    EXPECT_TRUE(second.Lock(11, 1));
    EXPECT_FALSE(first.Lock(11, 1));

    EXPECT_TRUE(first.Unlock(10, 1));
    EXPECT_TRUE(second.Lock(10, 1));

    // Closing second releases bytes 10 and 11, so first can then lock both.
    second.Close();
    EXPECT_TRUE(first.Lock(10, 2)) << "closing releases the locks";

    // A zero-length range fails with STREAM_FAILED.
    EXPECT_FALSE(first.Lock(20, 0));
    EXPECT_EQ(first.state, STREAM_FAILED);
}

TEST(DiskFileTest, ReadOnlyLockStillExcludesWriters) {
    TempFolder folder;
    const std::string path = folder.WriteFile("shared.bin", "0123");
    c_DiskFile reader;
    c_DiskFile writer;
    ASSERT_TRUE(reader.Open(path, OPEN_READ));
    ASSERT_TRUE(writer.Open(path, 0x303));
    // A lock taken through a read-only handle still keeps a writer's handle off that byte, and it
    // works the other way round too.
    EXPECT_TRUE(reader.Lock(1, 1));
    EXPECT_FALSE(writer.Lock(1, 1));
    EXPECT_TRUE(reader.Unlock(1, 1));
    EXPECT_TRUE(writer.Lock(1, 1));
    EXPECT_FALSE(reader.Lock(1, 1));
}

TEST(DiskFileTest, TellAgreesWithTheFilePointerAfterEveryOperation) {
    TempFolder folder;
    const std::string path = folder.WriteFile("p.txt", "one\r\ntwo\nthree");
    c_DiskFile file;
    ASSERT_TRUE(file.Open(path, 0xB03));
    char buffer[4];
    std::string line;
    // The steps mix buffered line reads with raw reads, writes, seeks and truncation.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"append open", [] {}},
        {"seek start", [&] { file.Seek(0); }},
        {"read line", [&] { file.ReadLine(&line); }},
        {"read", [&] { file.Read(buffer, 2); }},
        {"seek back", [&] { file.Seek(-1, 1); }},
        {"write", [&] { file.Write("XY", 2); }},
        {"read line after write", [&] { file.ReadLine(&line); }},
        {"truncate", [&] { file.Truncate(); }},
        {"seek from end", [&] { file.Seek(-2, 2); }},
        {"failed seek", [&] { file.Seek(-100, 1); }},
        {"read at end", [&] { file.Read(buffer, 4); }},
        {"read line at end", [&] { file.ReadLine(&line); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        // lseek with offset 0 and SEEK_CUR reads the descriptor's real offset without moving it.
        // Tell must match it after every step, so no read-ahead may leave the two apart.
        EXPECT_EQ(file.Tell(), uint32_t(::lseek(file.handle, 0, SEEK_CUR)));
    }
}

TEST(DiskFileTest, TellFollowsABorrowedHandleMovedElsewhere) {
    TempFolder folder;
    const std::string path = folder.WriteFile("b.txt", "0123456789");
    c_DiskFile file;
    ASSERT_TRUE(file.Open(path, OPEN_READ));
    c_DiskFile borrower;
    // Attach with false shares the descriptor without owning it. Tell follows the shared offset,
    // so moves made through either object are seen by both.
    borrower.Attach(file.handle, false);
    EXPECT_EQ(borrower.Seek(4), 4u);
    EXPECT_EQ(file.Seek(7), 7u);
    EXPECT_EQ(borrower.Tell(), 7u);
    char buffer[1];
    EXPECT_EQ(borrower.Read(buffer, 1), 1u);
    EXPECT_EQ(file.Tell(), 8u) << "the owner sees the pointer moved through the borrower";
}

// F_GETFD returns -1 once a descriptor is closed.
bool IsOpenDescriptor(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(DiskFileTest, AttachClosesOnlyOwnedHandles) {
    TempFolder folder;
    const std::string path = folder.WriteFile("a.txt", "line\n");
    const int borrowed = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const int owned = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(borrowed, 0);
    ASSERT_GE(owned, 0);
    {
        c_DiskFile file;
        file.Attach(borrowed, false);
        EXPECT_TRUE(file.flags & STREAM_HANDLE_NOT_OWNED);
        std::string line;
        EXPECT_TRUE(file.ReadLine(&line));
        EXPECT_EQ(line, "line");

        // Attaching InvalidHandle is ignored and keeps the borrowed handle.
        file.Attach(c_Stream::InvalidHandle, true);
        EXPECT_EQ(file.handle, borrowed) << "an invalid handle leaves the current one";

        file.Attach(owned, true);
        EXPECT_TRUE(IsOpenDescriptor(borrowed));
        EXPECT_FALSE(file.flags & STREAM_HANDLE_NOT_OWNED);
        EXPECT_EQ(file.handle, owned);
    }
    EXPECT_TRUE(IsOpenDescriptor(borrowed));
    EXPECT_FALSE(IsOpenDescriptor(owned)) << "destroying the file closes its own handle";

    c_DiskFile file;
    file.Attach(borrowed, false);
    // Close on a borrowed handle forgets the handle but leaves the descriptor open, so the test
    // closes it itself.
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(IsOpenDescriptor(borrowed));
    ::close(borrowed);
}

TEST(DiskFileTest, OpenClosesTheHandleHeldBefore) {
    TempFolder folder;
    const std::string path = folder.WriteFile("b.txt", "x");
    c_DiskFile file;
    ASSERT_TRUE(file.Open(path, OPEN_READ));
    const int before = file.handle;
    // A failed Open still closes the handle that was held before.
    EXPECT_FALSE(file.Open(folder.File("missing"), OPEN_READ));
    EXPECT_FALSE(IsOpenDescriptor(before));
    EXPECT_FALSE(file.IsOpen());
}

} // namespace

TEST(DiskFileTest, ReadOnlyLocksExcludeEachOther) {
    TempFolder folder;
    const std::string path = folder.WriteFile("shared.bin", "0123");
    c_DiskFile first;
    c_DiskFile second;
    ASSERT_TRUE(first.Open(path, OPEN_READ));
    ASSERT_TRUE(second.Open(path, OPEN_READ));
    EXPECT_TRUE(first.Lock(1, 1));
    // Two read-only opens still exclude each other. A refused attempt neither weakens the holder's
    // lock nor leaves a partial lock behind.
    EXPECT_TRUE(first.Lock(1, 1)) << "taken again through the same open file";
    EXPECT_FALSE(second.Lock(1, 1));
    EXPECT_TRUE(first.Lock(1, 1)) << "the refused reader took nothing from the holder";
    EXPECT_FALSE(second.Lock(1, 1));
    EXPECT_FALSE(second.Lock(0, 4)) << "a range that covers the locked byte";
    EXPECT_TRUE(second.Lock(2, 1));
    EXPECT_TRUE(first.Unlock(1, 1));
    EXPECT_TRUE(second.Lock(1, 1)) << "the failed attempts left nothing behind";
    EXPECT_FALSE(first.Lock(1, 1));
}
