/*
 * Tests the two in-memory streams: c_StringFile, which owns a growable string, and c_MemoryFile,
 * which is a read-only view of bytes the caller keeps alive. A table of writes on c_StringFile
 * pins down overwrite, extend and append at the end. A suite with a FileKind parameter runs the
 * same read, seek, lock and flush checks on both kinds, each opened through OpenBytes. Two tests
 * run on c_MemoryFile alone and cover writing and an empty view.
 */
#include "stream_test_files.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One write into a c_StringFile: the starting text, where to seek, the bytes written, and the text
// and Tell value expected afterwards.
struct StringWriteCase {
    const char* name;
    std::string before;
    int64_t position;
    std::string written;
    std::string after;
    uint32_t positionAfter;
};

// A seek past the end adds no gap. For "abc", Seek(10) and then writing "de" appends to give
// "abcde", and the position ends at 5, not 12. An empty write leaves both the text and the
// position as they were.
TEST(StringFileTest, WritesReplaceInsideAndCutAtTheEnd) {
    const std::vector<StringWriteCase> cases = {
        {"into empty", "", 0, "abc", "abc", 3},
        {"inside", "abcdef", 1, "XY", "aXYdef", 3},
        {"reaching the end", "abcdef", 4, "XY", "abcdXY", 6},
        {"passing the end", "abcdef", 4, "XYZ", "abcdXYZ", 7},
        {"at the end", "abc", 3, "de", "abcde", 5},
        {"past the end appends", "abc", 10, "de", "abcde", 5},
        {"nothing inside", "abc", 1, "", "abc", 1},
        {"nothing at the end", "abc", 3, "", "abc", 3},
    };
    for (const StringWriteCase& test : cases) {
        SCOPED_TRACE(test.name);
        c_StringFile file;
        file.text = test.before;
        file.Seek(test.position);
        // Write reports the full count in each case. A c_StringFile only ever grows to make room,
        // so it never writes short.
        EXPECT_EQ(file.Write(test.written.data(), uint32_t(test.written.size())),
                  test.written.size());
        EXPECT_EQ(file.text, test.after);
        EXPECT_EQ(file.Tell(), test.positionAfter);
        EXPECT_EQ(file.state, STREAM_OK);
    }
}

// The folder is used only for FileKind::Disk, which this suite does not instantiate. It is still
// needed to call OpenBytes.
class InMemoryFileTest : public testing::TestWithParam<FileKind> {
protected:
    TempFolder folder;
};

TEST_P(InMemoryFileTest, ReadsFromThePositionUpToTheEnd) {
    const std::string bytes = "0123456789";
    const auto file = OpenBytes(GetParam(), bytes, folder);
    char buffer[16] = {};
    EXPECT_EQ(file->Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // A read that asks for more than remains returns only the 6 bytes left, and the next read
    // returns 0 with the file still open.
    EXPECT_EQ(file->Read(buffer, 16), 6u);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(file->Read(buffer, 16), 0u);
    EXPECT_TRUE(file->AtEnd());
    EXPECT_TRUE(file->IsOpen());
    EXPECT_EQ(file->Size(), 10u);
}

// The origin is 0 for the start, 1 for the current position and 2 for the end, as the expected
// positions show.
struct SeekCase {
    int64_t offset;
    int origin;
    uint32_t position;
};

TEST_P(InMemoryFileTest, SeeksFromEachOriginWithoutBounds) {
    const std::string bytes = "0123456789";
    const auto file = OpenBytes(GetParam(), bytes, folder);
    // The positions chain, because each seek starts where the last one ended: 0+3=3, 3+2=5,
    // 10-1=9, 10+5=15. The last one is 15-20=-5, which wraps in 32 bits to UINT32_MAX-4 instead of
    // being clamped.
    const std::vector<SeekCase> cases = {
        {3, 0, 3}, {2, 1, 5}, {-1, 2, 9}, {5, 2, 15}, {-20, 1, UINT32_MAX - 4},
    };
    for (const SeekCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.offset << " from " << test.origin);
        EXPECT_EQ(file->Seek(test.offset, test.origin), test.position);
        EXPECT_EQ(file->Tell(), test.position);
    }
    // At a position past the end, Read gives 0 and ReadLine still returns true but empties the
    // string it is given.
    char buffer[4];
    EXPECT_EQ(file->Read(buffer, 4), 0u);
    EXPECT_TRUE(file->AtEnd());
    std::string line = "stale";
    EXPECT_TRUE(file->ReadLine(&line));
    EXPECT_EQ(line, "");

    // Seeking back to a valid position makes reading work again: from 8 only "89" is left.
    file->Seek(8);
    EXPECT_EQ(file->Read(buffer, 4), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
}

// For both in-memory kinds Lock and Unlock report success, while Flush returns false.
TEST_P(InMemoryFileTest, LocksAlwaysSucceedAndFlushNeedsAHandle) {
    const std::string bytes = "x";
    const auto file = OpenBytes(GetParam(), bytes, folder);
    EXPECT_TRUE(file->Lock(0, 1));
    EXPECT_TRUE(file->Unlock(0, 1));
    EXPECT_FALSE(file->Flush());
}

// KindName names each instantiation "Memory" or "String" instead of by its index.
INSTANTIATE_TEST_SUITE_P(MemoryAndString, InMemoryFileTest,
                         testing::Values(FileKind::Memory, FileKind::String), KindName);

// A refused write returns 0, sets STREAM_FAILED and leaves the position at 0, and the view stays
// readable afterwards.
TEST(MemoryFileTest, RefusesToWrite) {
    const std::string bytes = "abc";
    c_MemoryFile file(bytes);
    EXPECT_EQ(file.Write("x", 1), 0u);
    EXPECT_EQ(file.state, STREAM_FAILED);
    EXPECT_EQ(file.Tell(), 0u);
    char first = 0;
    EXPECT_EQ(file.Read(&first, 1), 1u);
    EXPECT_EQ(first, 'a');
}

// A default-constructed c_MemoryFile views no bytes, so it behaves as a file already at its end.
TEST(MemoryFileTest, EmptyViewHasNothingToRead) {
    c_MemoryFile file;
    char buffer[1];
    EXPECT_EQ(file.Read(buffer, 1), 0u);
    EXPECT_TRUE(file.AtEnd());
    std::string line = "stale";
    EXPECT_TRUE(file.ReadLine(&line));
    EXPECT_EQ(line, "");
}

} // namespace
