/*
 * Tests the formatting helpers of c_Stream. A RecordingStream logs the size of every Write call
 * the helpers make and can accept fewer bytes than asked, which shows that repeated output goes
 * out in pieces of at most 256 bytes and that the helpers stop after the first short write. Number
 * formatting is checked separately by writing into a c_StringFile and comparing its text.
 */
#include "stream_test_files.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Records every Write call; accepts at most `capacity` bytes in total.
class RecordingStream : public c_Stream {
public:
    // With the default of SIZE_MAX the capacity never runs out, so every write is accepted in
    // full.
    explicit RecordingStream(size_t capacity = SIZE_MAX) : capacity_(capacity) {}

    uint32_t Read(void*, uint32_t) override { return 0; }
    // The requested count goes into pieces even when less is accepted. For capacity 300, the first
    // 256-byte request takes 256 and the second takes only the 44 left.
    uint32_t Write(const void* buffer, uint32_t count) override {
        pieces.push_back(count);
        const auto accepted = static_cast<uint32_t>(std::min<size_t>(count, capacity_));
        capacity_ -= accepted;
        written.append(static_cast<const char*>(buffer), accepted);
        return accepted;
    }
    bool IsOpen() const override { return true; }
    bool ReadLine(std::string*, int) override { return false; }
    bool AtEnd() override { return true; }

    std::vector<uint32_t> pieces;
    std::string written;

private:
    size_t capacity_;
};

// One call to a writer helper, the exact bytes it must produce, and the sizes of the Write calls
// it must make in order.
struct WriteCase {
    const char* name;
    std::function<void(c_Stream&)> write;
    std::string expected;
    std::vector<uint32_t> pieces;
};

// Counts above 256 split greedily: 600 gives 256+256+88, and 130 new lines are 260 bytes, giving
// 256+4. A count of zero makes no Write call at all. The "\0"s literals keep embedded NUL bytes
// that a plain literal would cut off.
TEST(StreamWriterTest, RepeatedOutputComesInPiecesOfAtMost256) {
    const std::vector<WriteCase> cases = {
        {"one char", [](c_Stream& s) { s.WriteChars('x', 1); }, "x", {1}},
        {"one zero char", [](c_Stream& s) { s.WriteChars('\0', 1); }, "\0"s, {1}},
        {"no chars", [](c_Stream& s) { s.WriteChars('x', 0); }, "", {}},
        {"many chars",
         [](c_Stream& s) { s.WriteChars('#', 300); },
         std::string(300, '#'),
         {256, 44}},
        {"chars as spaces",
         [](c_Stream& s) { s.WriteChars(' ', 600); },
         std::string(600, ' '),
         {256, 256, 88}},
        {"chars as zeros",
         [](c_Stream& s) { s.WriteChars('\0', 257); },
         std::string(257, '\0'),
         {256, 1}},
        {"spaces", [](c_Stream& s) { s.WriteSpaces(512); }, std::string(512, ' '), {256, 256}},
        {"zeros", [](c_Stream& s) { s.WriteZeros(3); }, std::string(3, '\0'), {3}},
        {"one new line", [](c_Stream& s) { s.WriteNewLines(); }, "\r\n", {2}},
        {"many new lines",
         [](c_Stream& s) { s.WriteNewLines(130); },
         [] {
             std::string lines;
             for (int i = 0; i < 130; ++i) {
                 lines += "\r\n";
             }
             return lines;
         }(),
         {256, 4}},
        {"string with nul", [](c_Stream& s) { s.WriteString("a\0b"s); }, "a\0b"s, {3}},
    };
    for (const WriteCase& test : cases) {
        SCOPED_TRACE(test.name);
        RecordingStream stream;
        test.write(stream);
        EXPECT_EQ(stream.written, test.expected);
        EXPECT_EQ(stream.pieces, test.pieces);
    }
}

// 2000 spaces would need eight pieces, but the second piece is accepted only in part (44 of 256),
// so no third Write is tried.
TEST(StreamWriterTest, StopsAfterAShortWrite) {
    RecordingStream stream(300);
    stream.WriteSpaces(2000);
    EXPECT_EQ(stream.written, std::string(300, ' '));
    EXPECT_EQ(stream.pieces, (std::vector<uint32_t>{256, 256}));

    // A read-only c_MemoryFile refuses the first piece. The failure shows in state, and the size
    // stays 3.
    c_MemoryFile readOnly("abc");
    readOnly.WriteNewLines(1000);
    EXPECT_EQ(readOnly.state, STREAM_FAILED);
    EXPECT_EQ(readOnly.Size(), 3u);
}

struct NumberCase {
    const char* name;
    std::function<void(c_Stream&)> write;
    std::string expected;
};

// A positive width right-aligns and a negative one left-aligns. If the digits do not fit, they are
// written whole and wrapped in '*'. A fill byte of 0 means space, and a radix of 0 or 1 means
// decimal. Only the low byte of the width counts, read as signed: 0x103 gives 3, 0x80 gives -128,
// a left field of 128, and 256 gives 0, no field. The minus sign counts toward the width, so "-42"
// does not fit in 2. The 64 binary digits of UINT64_MAX do not fit in 10.
TEST(StreamWriterTest, WritesNumberFields) {
    const std::vector<NumberCase> cases = {
        {"digits only", [](c_Stream& s) { s.WriteUInt(12345); }, "12345"},
        {"too long for the field", [](c_Stream& s) { s.WriteUInt(12345, 3); }, "*12345*"},
        {"exactly the field", [](c_Stream& s) { s.WriteUInt(123, 3); }, "123"},
        {"right-aligned", [](c_Stream& s) { s.WriteUInt(42, 5); }, "   42"},
        {"left-aligned", [](c_Stream& s) { s.WriteUInt(42, -5); }, "42   "},
        {"fill byte", [](c_Stream& s) { s.WriteUInt(7, 3, 10, '0'); }, "007"},
        {"fill on the right", [](c_Stream& s) { s.WriteUInt(7, -3, 10, '.'); }, "7.."},
        {"fill 0 means space", [](c_Stream& s) { s.WriteUInt(7, 3, 10, '\0'); }, "  7"},
        {"hex", [](c_Stream& s) { s.WriteUInt(0xBEEF, 6, 16, '0'); }, "00beef"},
        {"radix 0 is decimal", [](c_Stream& s) { s.WriteUInt(99, 0, 0); }, "99"},
        {"binary", [](c_Stream& s) { s.WriteUInt(5, 0, 2); }, "101"},
        {"base 36", [](c_Stream& s) { s.WriteUInt(35, 0, 36); }, "z"},
        {"unusable radix is decimal", [](c_Stream& s) { s.WriteUInt(12, 0, 1); }, "12"},
        {"largest value", [](c_Stream& s) { s.WriteUInt(UINT64_MAX); }, "18446744073709551615"},
        {"width as a signed byte", [](c_Stream& s) { s.WriteUInt(1, 0x103); }, "  1"},
        {"width 0x80 is a left field of 128", [](c_Stream& s) { s.WriteUInt(1, 0x80); },
         "1" + std::string(127, ' ')},
        {"width 256 is no field", [](c_Stream& s) { s.WriteUInt(1234, 256); }, "1234"},
        {"negative right-aligned", [](c_Stream& s) { s.WriteInt(-42, 5); }, "  -42"},
        {"negative left-aligned", [](c_Stream& s) { s.WriteInt(-42, -5); }, "-42  "},
        {"sign counts as a digit", [](c_Stream& s) { s.WriteInt(-42, 2); }, "*-42*"},
        {"smallest value", [](c_Stream& s) { s.WriteInt(INT64_MIN, 0); }, "-9223372036854775808"},
        {"signed hex", [](c_Stream& s) { s.WriteInt(-255, 0, 16); }, "-ff"},
        {"binary overflow", [](c_Stream& s) { s.WriteUInt(UINT64_MAX, 10, 2); },
         "*" + std::string(64, '1') + "*"},
    };
    for (const NumberCase& test : cases) {
        SCOPED_TRACE(test.name);
        c_StringFile out;
        test.write(out);
        EXPECT_EQ(out.text, test.expected);
    }
}

} // namespace
