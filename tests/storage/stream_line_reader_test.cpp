/*
 * Checks ReadLine on memory, string and disk files. The tests cover LF, CR and CR LF terminators,
 * tab expansion, byte-order-mark detection of UTF-8 and UTF-16, conversion of UTF-16 to UTF-8 with
 * lone surrogates replaced, mapping of some lookalike characters, and the position after each
 * line. One table of LineCase entries runs against all three file kinds through a parameterized
 * fixture. Separate tests cover disk read-ahead edges, bytes written or appended after reading,
 * bounded tab expansion, failure without a readable handle, and how ToUtf8 converts lines by the
 * encoding that detection chose.
 */
#include "stream_test_files.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// With kDetect, unmarked text becomes ENC_CODEPAGE. Adding STREAM_UNDECIDED_WITHOUT_BOM leaves it
// ENC_UNDECIDED. With flags 0 the encoding stays ENC_UNKNOWN and a mark's bytes are kept in the
// line.
constexpr uint8_t kDetect = STREAM_DETECT_BOM;
constexpr uint8_t kDetectUndecided = STREAM_DETECT_BOM | STREAM_UNDECIDED_WITHOUT_BOM;

// UTF-16 text from code units, with the byte order chosen.
std::string Utf16(std::initializer_list<char16_t> units, bool bigEndian) {
    std::string bytes;
    for (const char16_t unit : units) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        // The high byte goes first for big endian, so 0x20AC gives the bytes 0x20, 0xAC, and
        // little endian gives 0xAC, 0x20.
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::string Utf16Le(std::initializer_list<char16_t> units) {
    return Utf16(units, false);
}
std::string Utf16Be(std::initializer_list<char16_t> units) {
    return Utf16(units, true);
}

struct LineCase {
    const char* name;
    std::string bytes;
    uint8_t flags;
    int tabSize;
    std::vector<std::string> lines;
    int32_t encoding;
};

std::vector<std::string> ReadAllLines(c_File& file, int tabSize) {
    std::vector<std::string> lines;
    // More calls than lines would mean the reader stopped advancing.
    for (int guard = 0; !file.AtEnd() && guard < 100000; ++guard) {
        // The "stale" text shows that ReadLine replaces the line instead of appending to it.
        std::string line = "stale";
        EXPECT_TRUE(file.ReadLine(&line, tabSize));
        lines.push_back(line);
    }
    return lines;
}

std::vector<LineCase> LineCases() {
    const std::string line300(300, 'q');
    // The 255 'e' bytes put CR at index 255 and LF at 256, so the pair spans the 256-byte
    // boundary.
    const std::string crAtWindowEdge(255, 'e');
    return {
        {"empty", "", kDetect, 0, {}, ENC_UNKNOWN},
        {"lf", "ab\ncd\n", 0, 0, {"ab", "cd"}, ENC_UNKNOWN},
        {"mixed terminators", "a\r\nb\rc\n\nd", 0, 0, {"a", "b", "c", "", "d"}, ENC_UNKNOWN},
        {"cr then crlf", "\r\r\n", 0, 0, {"", ""}, ENC_UNKNOWN},
        {"lf cr is two ends", "x\n\ry", 0, 0, {"x", "", "y"}, ENC_UNKNOWN},
        {"last line without terminator", "one\r\ntwo", 0, 0, {"one", "two"}, ENC_UNKNOWN},
        {"line of 300", line300 + "\r\nz", 0, 0, {line300, "z"}, ENC_UNKNOWN},
        {"crlf across the first window",
         crAtWindowEdge + "\r\nnext",
         0,
         0,
         {crAtWindowEdge, "next"},
         ENC_UNKNOWN},
        {"nul and binary bytes",
         "a\0b\x01\xFF\x80\nc"s,
         kDetect,
         0,
         {"a\0b\x01\xFF\x80"s, "c"},
         ENC_CODEPAGE},
        {"tab size 8", "a\tb", 0, 8, {"a       b"}, ENC_UNKNOWN},
        {"tab stops by column", "ab\tc\t\td", 0, 4, {"ab  c       d"}, ENC_UNKNOWN},
        {"tab size 0 keeps tabs", "a\tb", 0, 0, {"a\tb"}, ENC_UNKNOWN},
        {"utf-8 mark", "\xEF\xBB\xBFhi\r\nyo", kDetect, 0, {"hi", "yo"}, ENC_UTF8},
        {"mark kept without detection", "\xEF\xBB\xBFhi", 0, 0, {"\xEF\xBB\xBFhi"}, ENC_UNKNOWN},
        {"unmarked as code page", "hi", kDetect, 0, {"hi"}, ENC_CODEPAGE},
        {"unmarked as undecided", "hi", kDetectUndecided, 0, {"hi"}, ENC_UNDECIDED},
        {"mark alone", "\xEF\xBB\xBF", kDetect, 0, {""}, ENC_UTF8},
        {"utf-16le crlf",
         "\xFF\xFE"s + Utf16Le({'a', 'b', '\r', '\n', 'c', 0xE9, 0x20AC, 0xD83D, 0xDE00}),
         kDetect,
         0,
         {"ab", "c\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
         ENC_UTF16LE},
        {"utf-16be lf and cr",
         "\xFE\xFF"s + Utf16Be({'x', '\n', 'y', '\r', 0x0100}),
         kDetect,
         0,
         {"x", "y", "\xC4\x80"},
         ENC_UTF16BE},
        {"utf-16 units that only look like line breaks",
         "\xFF\xFE"s + Utf16Le({0x0A0D, 0x0D41, '\n'}),
         kDetect,
         0,
         {"\xE0\xA8\x8D\xE0\xB5\x81"},
         ENC_UTF16LE},
        {"utf-16 odd trailing byte",
         "\xFF\xFE"s + Utf16Le({'a'}) + "\x62",
         kDetect,
         0,
         {"a"},
         ENC_UTF16LE},
        {"utf-16 cut inside a surrogate pair",
         "\xFF\xFE"s + Utf16Le({'a', 0xD83D}),
         kDetect,
         0,
         {"a\xEF\xBF\xBD"},
         ENC_UTF16LE},
        {"utf-16 surrogate before the terminator",
         "\xFE\xFF"s + Utf16Be({0xD83D, '\r', '\n', 0xDE00, 'z'}),
         kDetect,
         0,
         {"\xEF\xBF\xBD", "\xEF\xBF\xBDz"},
         ENC_UTF16BE},
        {"utf-16 crlf across the first window",
         "\xFF\xFE"s + Utf16Le({'\t', 'k'}) + std::string(248, '\0') + Utf16Le({'\r', '\n', 'm'}),
         kDetect,
         4,
         {"    k" + std::string(124, '\0'), "m"},
         ENC_UTF16LE},
        {"lookalikes in undecided text",
         "Title\xEF\xBC\x9A x\xC2\xA0y\xEF\xB9\x95\xEF\xB8\x93",
         kDetectUndecided,
         0,
         {"Title: x y::"},
         ENC_UNDECIDED},
        {"lookalikes kept in code page text",
         "a\xC2\xA0\xEF\xBC\x9A",
         kDetect,
         0,
         {"a\xC2\xA0\xEF\xBC\x9A"},
         ENC_CODEPAGE},
        {"lookalikes in utf-16",
         "\xFF\xFE"s + Utf16Le({'a', 0x00A0, 0xFF1A, 0x00A0}),
         kDetect,
         0,
         {"a : "},
         ENC_UTF16LE},
        {"tabs are expanded before the no-break space shrinks",
         "\xEF\xBB\xBF\xC2\xA0\tx",
         kDetect,
         4,
         {"   x"},
         ENC_UTF8},
    };
}

class LineReaderTest : public testing::TestWithParam<FileKind> {
protected:
    TempFolder folder;
};

TEST_P(LineReaderTest, ReadsTheLinesOfEveryCase) {
    for (const LineCase& test : LineCases()) {
        SCOPED_TRACE(test.name);
        // The flags are set before the first read so that detection applies from byte 0.
        const auto file = OpenBytes(GetParam(), test.bytes, folder);
        file->flags = test.flags;
        EXPECT_EQ(ReadAllLines(*file, test.tabSize), test.lines);
        EXPECT_EQ(file->encoding, test.encoding);
        // After the last line, Tell equals the whole byte count, including any mark.
        EXPECT_EQ(file->Tell(), test.bytes.size());
    }
}

TEST_P(LineReaderTest, LeavesThePositionJustAfterEachTerminator) {
    const std::string bytes = "\xEF\xBB\xBF"
                              "ab\r\ncd\ref\n\ng";
    const auto file = OpenBytes(GetParam(), bytes, folder);
    file->flags = kDetect;
    // The 3-byte mark plus "ab\r\n" ends at 7. Then "cd\r" ends at 10, "ef\n" at 13, the empty
    // line at 14, and "g" at 15.
    const std::vector<uint32_t> expected = {7, 10, 13, 14, 15};
    std::vector<uint32_t> positions;
    std::string line;
    while (!file->AtEnd()) {
        file->ReadLine(&line);
        positions.push_back(file->Tell());
    }
    EXPECT_EQ(positions, expected);
}

TEST_P(LineReaderTest, ReadingPastTheEndGivesEmptyLinesAndSuccess) {
    // Past the end, every read succeeds with an empty line and leaves the position where it was.
    // Even empty input ends as ENC_CODEPAGE under kDetect.
    for (const std::string bytes : {"", "only", "only\r\n"}) {
        SCOPED_TRACE(bytes);
        const auto file = OpenBytes(GetParam(), bytes, folder);
        file->flags = kDetect;
        ReadAllLines(*file, 0);
        for (int i = 0; i < 3; ++i) {
            std::string line = "stale";
            EXPECT_TRUE(file->ReadLine(&line));
            EXPECT_EQ(line, "");
            EXPECT_TRUE(file->AtEnd());
            EXPECT_EQ(file->Tell(), bytes.size());
        }
        EXPECT_EQ(file->encoding, ENC_CODEPAGE);
    }
}

TEST_P(LineReaderTest, SkipsALineWhenNoTextIsGiven) {
    const std::string bytes = "first\r\nsecond";
    const auto file = OpenBytes(GetParam(), bytes, folder);
    // A null text pointer skips one line and still reports success.
    EXPECT_TRUE(file->ReadLine(nullptr));
    std::string line;
    EXPECT_TRUE(file->ReadLine(&line));
    EXPECT_EQ(line, "second");
}

TEST_P(LineReaderTest, ReadsAHugeSingleLineInLinearTime) {
    std::string bytes(20 * 1024 * 1024, 'x');
    // The NUL byte must not end the line: the whole 20 MiB comes back before the CR LF.
    bytes[12345] = '\0';
    bytes += "\r\nend";
    const auto file = OpenBytes(GetParam(), bytes, folder);
    std::string line;
    ASSERT_TRUE(file->ReadLine(&line));
    EXPECT_EQ(line.size(), 20u * 1024 * 1024);
    EXPECT_EQ(line.compare(0, line.size(), bytes, 0, line.size()), 0);
    ASSERT_TRUE(file->ReadLine(&line));
    EXPECT_EQ(line, "end");
    EXPECT_TRUE(file->AtEnd());
}

TEST_P(LineReaderTest, ReadsManyShortLinesWithoutCopyingTheRest) {
    std::string bytes;
    const int lineCount = 100000;
    for (int i = 0; i < lineCount; ++i) {
        // Odd rows end in CR LF and even rows in LF.
        bytes += "row " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
    }
    const auto file = OpenBytes(GetParam(), bytes, folder);
    std::string line;
    int count = 0;
    bool inOrder = true;
    while (!file->AtEnd()) {
        file->ReadLine(&line);
        inOrder = inOrder && line == "row " + std::to_string(count);
        ++count;
    }
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(count, lineCount);
}

INSTANTIATE_TEST_SUITE_P(AllFiles, LineReaderTest,
                         testing::Values(FileKind::Memory, FileKind::String, FileKind::Disk),
                         KindName);

// The disk reader reads ahead in large pieces; a CR LF split by the edge of such a piece, or of
// any window in between, must still end one line.
TEST(DiskLineReaderTest, CrLfSplitAtAnyReadAheadEdgeIsOneTerminator) {
    TempFolder folder;
    // Each length places CR as the last byte before a 256-byte, 64 KiB or 128 KiB boundary, or one
    // byte either side of it.
    for (const size_t firstLength : {254u, 255u, 256u, 511u, 65534u, 65535u, 65536u, 131071u}) {
        SCOPED_TRACE(firstLength);
        const std::string first(firstLength, 'f');
        const std::string bytes = first + "\r\nabc\r\nz";
        const auto file = OpenBytes(FileKind::Disk, bytes, folder);
        EXPECT_EQ(ReadAllLines(*file, 0), (std::vector<std::string>{first, "abc", "z"}));
    }
}

TEST(DiskLineReaderTest, SeesWhatWasWrittenAfterReading) {
    TempFolder folder;
    const std::string path = folder.WriteFile("grow.txt", "a\nb\n");
    c_DiskFile file;
    ASSERT_TRUE(file.Open(path, OPEN_READ_WRITE));
    std::string line;
    ASSERT_TRUE(file.ReadLine(&line));
    EXPECT_EQ(line, "a");
    // ReadLine left the position at 2, so the write replaces "b\n" and grows the file to
    // "a\nB\nc". Reading from 2 again must see the new bytes and not stale read-ahead.
    EXPECT_EQ(file.Write("B\nc", 3), 3u);
    file.Seek(2);
    ASSERT_TRUE(file.ReadLine(&line));
    EXPECT_EQ(line, "B");
    ASSERT_TRUE(file.ReadLine(&line));
    EXPECT_EQ(line, "c");
    EXPECT_TRUE(file.AtEnd());
}

// Once the reader has met the end, lines appended through another handle are still read: a view
// that stayed at the old end would return empty lines without moving while AtEnd stays false.
TEST(DiskLineReaderTest, ReadsLinesAppendedThroughAnotherHandleAfterTheEnd) {
    TempFolder folder;
    const std::string path = folder.WriteFile("growing.txt", "a\n");
    c_DiskFile file;
    ASSERT_TRUE(file.Open(path, OPEN_READ));
    std::string line;
    ASSERT_TRUE(file.ReadNextLine(line));
    EXPECT_EQ(line, "a");
    EXPECT_FALSE(file.ReadNextLine(line));
    // The ofstream is a separate handle that appends.
    std::ofstream(path, std::ios::binary | std::ios::app) << "b\nc";
    ASSERT_FALSE(file.AtEnd());
    std::vector<std::string> appended;
    while (file.ReadNextLine(line)) {
        appended.push_back(line);
    }
    EXPECT_EQ(appended, (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(file.AtEnd());
}

// Tabs are expanded up to a far column and count as one space past it, so that a line of tabs
// cannot grow eightfold.
TEST(LineReaderTabs, ExpansionIsBoundedOnLongLinesOfTabs) {
    const std::string tabs(100'000, '\t');
    const std::string bytes = tabs + "x\n";
    c_MemoryFile file(bytes);
    std::string line;
    ASSERT_TRUE(file.ReadLine(&line, 8));
    // With tab size 8, the first 8 * 1024 tabs expand to 64 * 1024 spaces, and each of the other
    // 91808 tabs counts as one space. Adding "x" gives 65536 + 91808 + 1 = 157345 characters.
    EXPECT_EQ(line.size(), 64u * 1024 + (tabs.size() - 8 * 1024) + 1);
    EXPECT_EQ(line.find_first_not_of(' '), line.size() - 1);
}

TEST(DiskLineReaderTest, ReadContinuesRightAfterTheLine) {
    TempFolder folder;
    const std::string path = folder.WriteFile("mixed.txt", "head\r\nBINARY");
    c_DiskFile file;
    ASSERT_TRUE(file.Open(path, OPEN_READ));
    std::string line;
    ASSERT_TRUE(file.ReadLine(&line));
    char rest[8] = {};
    // The line read stops right after the CR LF, so a raw Read gets exactly the 6 bytes that
    // follow.
    EXPECT_EQ(file.Read(rest, sizeof rest), 6u);
    EXPECT_EQ(std::string(rest, 6), "BINARY");
}

TEST(DiskLineReaderTest, FailsWithoutAReadableHandle) {
    TempFolder folder;
    c_DiskFile closed;
    std::string line = "stale";
    // On a closed file ReadLine fails and clears the line.
    EXPECT_FALSE(closed.ReadLine(&line));
    EXPECT_EQ(line, "");

    c_DiskFile writeOnly;
    ASSERT_TRUE(writeOnly.Open(folder.File("w.txt"), OPEN_WRITE));
    ASSERT_EQ(writeOnly.Write("abc\n", 4), 4u);
    writeOnly.Seek(0);
    // Reading through a write-only handle fails as a system error.
    EXPECT_FALSE(writeOnly.ReadLine(&line));
    EXPECT_EQ(writeOnly.state, STREAM_SYSTEM_ERROR);
    EXPECT_NE(writeOnly.systemError, 0u);
}

struct ToUtf8Case {
    const char* name;
    std::string bytes;
    uint8_t flags;
    std::vector<std::string> utf8;
    int32_t encodingAfter;
};

TEST(StreamToUtf8Test, ConvertsLinesByTheDetectedEncoding) {
    // In "undecided falls back", the first line is valid UTF-8 and is kept. The lone 0xE9 on the
    // second line switches the file to the code page for good, so the third line's UTF-8 bytes are
    // then converted byte by byte.
    const std::vector<ToUtf8Case> cases = {
        {"code page", "caf\xE9\n\x80", kDetect, {"caf\xC3\xA9", "\xE2\x82\xAC"}, ENC_CODEPAGE},
        {"no detection reads the code page", "\xE9", 0, {"\xC3\xA9"}, ENC_UNKNOWN},
        {"undecided stays utf-8 while valid",
         "caf\xC3\xA9\nx",
         kDetectUndecided,
         {"caf\xC3\xA9", "x"},
         ENC_UNDECIDED},
        {"undecided falls back to the code page for good",
         "\xC3\xA9\n\xE9\n\xC3\xA9",
         kDetectUndecided,
         {"\xC3\xA9", "\xC3\xA9", "\xC3\x83\xC2\xA9"},
         ENC_CODEPAGE},
        {"marked utf-8 is kept", "\xEF\xBB\xBF\xC3\xA9", kDetect, {"\xC3\xA9"}, ENC_UTF8},
        {"utf-16 lines are utf-8 already",
         "\xFF\xFE"s + Utf16Le({0xE9}),
         kDetect,
         {"\xC3\xA9"},
         ENC_UTF16LE},
    };
    for (const ToUtf8Case& test : cases) {
        SCOPED_TRACE(test.name);
        c_MemoryFile file(test.bytes);
        file.flags = test.flags;
        std::vector<std::string> converted;
        std::string line;
        while (!file.AtEnd()) {
            file.ReadLine(&line);
            // ToUtf8 runs after each ReadLine, so an encoding change made while reading applies to
            // that line and every later one.
            converted.push_back(file.ToUtf8(line));
        }
        EXPECT_EQ(converted, test.utf8);
        EXPECT_EQ(file.encoding, test.encodingAfter);
    }
}

} // namespace
