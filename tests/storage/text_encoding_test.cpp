/*
 * Tests the text conversions: Windows-1252 to UTF-8 and back, the UTF-8 validity check, and UTF-16
 * in either byte order to UTF-8. Each test is a table of input bytes and expected output, and one
 * test checks that all 256 code-page bytes survive a round trip through UTF-8.
 */
#include "storage/text_encoding.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct ConversionCase {
    const char* name;
    std::string input;
    std::string expected;
};

// Bytes from 0x80 to 0x9F become the code page's special characters, such as 0x80 to U+20AC. The
// five bytes the code page leaves undefined keep their C1 control code points, and 0xA0 to 0xFF
// map to the same code points.
TEST(TextEncodingTest, Cp1252ToUtf8) {
    const std::vector<ConversionCase> cases = {
        {"ascii with nul", "a\0~"s, "a\0~"s},
        {"euro", "\x80", "\xE2\x82\xAC"},
        {"quotes and dashes", "\x93\x94\x96\x97",
         "\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\x93\xE2\x80\x94"},
        {"trade mark and y diaeresis", "\x99\x9F", "\xE2\x84\xA2\xC5\xB8"},
        {"undefined bytes stay controls", "\x81\x8D\x8F\x90\x9D",
         "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"latin-1 range", "\xA0\xE9\xFF", "\xC2\xA0\xC3\xA9\xC3\xBF"},
    };
    for (const ConversionCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Cp1252ToUtf8(test.input), test.expected);
    }
}

// This holds only because the undefined bytes map to distinct C1 code points: every one of the 256
// bytes must come back as itself.
TEST(TextEncodingTest, EveryCodePageByteSurvivesTheRoundTrip) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        all += static_cast<char>(byte);
    }
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

// A well-formed character with no code-page byte becomes one '?'. That includes U+0080, because
// byte 0x80 holds the euro sign. Malformed input gives a '?' for each bad byte instead: the
// surrogate ED A0 80 gives three, and the cut E2 82 gives two. An ASCII byte after a broken lead
// byte is kept.
TEST(TextEncodingTest, Utf8ToCp1252) {
    const std::vector<ConversionCase> cases = {
        {"ascii", "Level 1", "Level 1"},
        {"latin and specials", "caf\xC3\xA9 \xE2\x82\xAC \xC5\x92", "caf\xE9 \x80 \x8C"},
        {"missing characters", "\xE2\x86\x92\xF0\x9F\x98\x80\xC2\x80", "???"},
        {"malformed bytes", "a\xC3(\xFF\xED\xA0\x80", "a?(????"},
        {"cut at the end", "x\xE2\x82", "x??"},
    };
    for (const ConversionCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Utf8ToCp1252(test.input), test.expected);
    }
}

struct ValidityCase {
    const char* name;
    std::string bytes;
    bool valid;
};

// Overlong forms, surrogates, values above U+10FFFF, lead bytes C0, C1 and F5, lone continuation
// bytes and cut sequences are all rejected. A lone code-page byte such as 0xE9 followed by nothing
// counts as a cut sequence.
TEST(TextEncodingTest, IsValidUtf8) {
    const std::vector<ValidityCase> cases = {
        {"empty", "", true},
        {"ascii with nul", "ab\0c"s, true},
        {"two bytes", "\xC3\xA9", true},
        {"three bytes", "\xE2\x82\xAC", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"highest", "\xF4\x8F\xBF\xBF", true},
        {"lone continuation", "\x80", false},
        {"overlong two bytes", "\xC0\xAF", false},
        {"overlong C1", "\xC1\xBF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lead F5", "\xF5\x80\x80\x80", false},
        {"cut two bytes", "a\xC3", false},
        {"cut four bytes", "\xF0\x9F\x98", false},
        {"ascii after a lead",
         "\xC3"
         "A",
         false},
        {"code page text", "caf\xE9", false},
    };
    for (const ValidityCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(IsValidUtf8(test.bytes), test.valid);
    }
}

struct Utf16Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool bigEndian;
    std::string expected;
};

// Units are read two bytes at a time in the given byte order. A high surrogate followed by a low
// one forms one character, for example D83D DE00 gives U+1F600. Any surrogate left unpaired,
// including a low one before a high one or a high one at the end, becomes U+FFFD (EF BF BD). An
// odd trailing byte is dropped, and a NUL unit is kept as a NUL byte.
TEST(TextEncodingTest, Utf16ToUtf8) {
    const std::vector<Utf16Case> cases = {
        {"little-endian", {'a', 0, 0xE9, 0, 0xAC, 0x20}, false, "a\xC3\xA9\xE2\x82\xAC"},
        {"big-endian", {0, 'a', 0x20, 0xAC}, true, "a\xE2\x82\xAC"},
        {"surrogate pair", {0xD8, 0x3D, 0xDE, 0x00}, true, "\xF0\x9F\x98\x80"},
        {"highest pair", {0xFF, 0xDB, 0xFF, 0xDF}, false, "\xF4\x8F\xBF\xBF"},
        {"lone high", {0xD8, 0x3D, 0, 'x'}, true, "\xEF\xBF\xBDx"},
        {"lone low", {0xDE, 0x00, 0, 'x'}, true, "\xEF\xBF\xBDx"},
        {"swapped pair", {0xDE, 0x00, 0xD8, 0x3D}, true, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"high at the end", {0, 'y', 0xD8, 0x3D}, true, "y\xEF\xBF\xBD"},
        {"odd trailing byte", {'z', 0, 0x41}, false, "z"},
        {"nul unit", {0, 0}, false, "\0"s},
        {"nothing", {}, false, ""},
    };
    for (const Utf16Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Utf16ToUtf8(test.bytes, test.bigEndian), test.expected);
    }
}

} // namespace
