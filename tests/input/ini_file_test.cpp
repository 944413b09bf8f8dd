/*
 * Tests the reading and writing of settings in ini format. Single lines are parsed into a name and
 * an integer or string value, or skipped. Whole texts are read through an in-memory file, so line
 * endings, repeated names and text encodings can be checked without disk access. The formatter's
 * output must read back to equal values. File writes keep a backup of the previous file and leave
 * no temporary file behind.
 */
#include "input/ini_file.h"
#include "input/settings_test_support.h"
#include "storage/stream.h"

#include <gtest/gtest.h>
#include <limits>

using namespace std::string_literals;

namespace {

// Integer values out of range are expected to clamp to these bounds rather than wrap.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct LineCase {
    const char* line;
    // When name holds no value, the line must be skipped and value is not compared.
    std::optional<std::string> name; // nothing: the line is skipped
    t_SettingValue value;
};

TEST(IniLine, ParsesNamesAndValuesOrSkipsTheLine) {
    // Whitespace around names and values is trimmed, and the first '=' splits the line, so "a=b=c"
    // keeps "b=c". A value starting with a digit or '-' reads as an integer from its leading
    // digits: "12abc" gives 12, while "-" and "-abc" give 0. "+5" and quoted digits stay strings.
    // Overflow clamps to kMin or kMax.
    const LineCase cases[] = {
        {"name=5", "name", 5},
        {"  name  =  -5  ", "name", -5},
        {"\tname\t=\t7\t", "name", 7},
        {"name=abc", "name", std::string("abc")},
        {"name=", "name", std::string("")},
        {"name=   ", "name", std::string("")},
        {"name=\"\"", "name", std::string("")},
        {"name=12abc", "name", 12},
        {"name=007", "name", 7},
        {"name=-", "name", 0},
        {"name=-abc", "name", 0},
        {"name=+5", "name", std::string("+5")},
        {"name=\"5\"", "name", std::string("5")},
        {"name=2147483647", "name", kMax},
        {"name=-2147483648", "name", kMin},
        {"name=2147483648", "name", kMax},
        {"name=99999999999999999999", "name", kMax},
        {"name=-99999999999999999999", "name", kMin},
        {"a=b=c", "a", std::string("b=c")},
        {"two words = x y", "two words", std::string("x y")},
        {"name=\"a\\\\b\\\"c\\nd\\re\\tf\"", "name", std::string("a\\b\"c\nd\re\tf")},
        {"name=\"unterminated text", "name", std::string("unterminated text")},
        {"name=\"ends in an escaped quote\\\"", "name", std::string("ends in an escaped quote\"")},
        {"name=\"ends in a backslash\\", "name", std::string("ends in a backslash\\")},
        {"name=\"inner \" quote\"", "name", std::string("inner \" quote")},
        {"name=\"unknown \\x escape\"", "name", std::string("unknown \\x escape")},
        {"name=plain \\t tab", "name", std::string("plain \t tab")},
        {"name=\"", "name", std::string("")},
        {"", std::nullopt, 0},
        {"   \t ", std::nullopt, 0},
        {"# comment=1", std::nullopt, 0},
        {"; comment=1", std::nullopt, 0},
        {"  \t# indented comment=1", std::nullopt, 0},
        {"garbage without equals", std::nullopt, 0},
        {"=5", std::nullopt, 0},
        {"  = \"no name\"", std::nullopt, 0},
        {"\x01\x02\xff=\xfe", "\x01\x02\xff", std::string("\xfe")},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        const auto entry = ParseIniLine(c.line);
        ASSERT_EQ(entry.has_value(), c.name.has_value());
        if (entry) {
            EXPECT_EQ(entry->name, *c.name);
            EXPECT_EQ(entry->value, c.value);
        }
    }
}

// Reading from an in-memory file exercises the same reader as files on disk.
r_IniValues ReadText(std::string_view bytes) {
    c_MemoryFile file(bytes);
    return ReadIniValues(file);
}

TEST(IniRead, SkipsGarbageAndKeepsTheLastOfRepeatedNames) {
    // The text mixes CRLF, LF and a lone CR as line ends. A section header and garbage lines have
    // no usable name, so they are skipped. The "s" suffix keeps the embedded zero byte. Repeated
    // names keep the later value: level ends as 4 and title as "second". Integers and strings land
    // in separate maps.
    const std::string text = "garbage line\r\n"s
                             "level=3\n"
                             "; levelNo=99\r"
                             "[section]\r\n"
                             "=orphan\r\n"
                             "title = \"first\"\r\n"
                             "\x00\x01 binary\r\n"
                             "level=4\r\n"
                             "title=\"second\"\r\n"
                             "last=-1"s;
    const r_IniValues values = ReadText(text);
    EXPECT_EQ(values.ints, (t_IntSettings{{"level", 4}, {"last", -1}}));
    EXPECT_EQ(values.strings, (t_StrSettings{{"title", "second"}}));
}

TEST(IniRead, DecodesEveryEncodingToUtf8) {
    struct Case {
        const char* label;
        std::string bytes;
        std::string expected;
    };
    // The length is given as 16 because the zero bytes of UTF-16 would otherwise end the literal
    // early.
    const std::string utf16le("\xFF\xFE"
                              "n\0=\0\"\0\xE9\0\"\0\r\0\n\0",
                              16);
    const std::string utf16be("\xFE\xFF"
                              "\0n\0=\0\"\0\xE9\0\"\0\r\0\n",
                              16);
    // Without a byte order mark, valid UTF-8 is kept as it is. Bytes that are not valid UTF-8 are
    // read as Windows-1252 and converted, even after a UTF-8 mark. A sequence cut short makes each
    // of its bytes be converted one by one. Both UTF-16 byte orders decode to the same UTF-8
    // result.
    const Case cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBFn=\"caf\xC3\xA9\"\r\n", "caf\xC3\xA9"},
        {"UTF-8 without mark", "n=\"caf\xC3\xA9\"\r\n", "caf\xC3\xA9"},
        {"Windows-1252 without mark", "n=\"caf\xE9\"\r\n", "caf\xC3\xA9"},
        {"invalid UTF-8 after a UTF-8 mark", "\xEF\xBB\xBFn=\"caf\xE9\"\r\n", "caf\xC3\xA9"},
        {"cut UTF-8 sequence", "n=\"\xE2\x82\"\r\n", "\xC3\xA2\xE2\x80\x9A"},
        {"UTF-16 little-endian", utf16le, "\xC3\xA9"},
        {"UTF-16 big-endian", utf16be, "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const r_IniValues values = ReadText(c.bytes);
        ASSERT_EQ(values.strings.count("n"), 1u);
        EXPECT_EQ(values.strings.at("n"), c.expected);
    }
}

TEST(IniRead, EmptyAndMarkOnlyFilesHoldNothing) {
    // A file holding only the UTF-8 mark reads the same as an empty file: no values at all.
    for (const std::string_view bytes : {std::string_view(""), std::string_view("\xEF\xBB\xBF")}) {
        EXPECT_EQ(ReadText(bytes), r_IniValues{});
    }
}

TEST(IniWrite, WritesMarkIntegersEmptyLineAndQuotedStringsInNameOrder) {
    r_IniValues values;
    values.ints = {{"zoom", 1}, {"Alpha", -7}, {"beta", 0}};
    values.strings = {{"user", "Ann \"the\" \\ player"}, {"empty", ""}};
    // Output starts with a UTF-8 mark and uses CRLF line ends. All integers come first in name
    // order, then a blank line, then the strings in name order, each quoted with its quotes and
    // backslashes escaped.
    EXPECT_EQ(FormatIniText(values), "\xEF\xBB\xBF"
                                     "Alpha=-7\r\n"
                                     "beta=0\r\n"
                                     "zoom=1\r\n"
                                     "\r\n"
                                     "empty=\"\"\r\n"
                                     "user=\"Ann \\\"the\\\" \\\\ player\"\r\n");
}

TEST(IniWrite, LeavesOutNamesThatWouldNotReadBack) {
    r_IniValues values;
    // The names left out are: empty, containing '=', with whitespace at either end, starting with
    // '#' or ';', or holding a line break. The formatter drops these because the parser would skip
    // or change them.
    for (const char* name :
         {"", "a=b", " padded", "padded\t", "#hash", ";semi", "line\nbreak", "carriage\rreturn"}) {
        values.ints[name] = 1;
        values.strings[name] = "x";
    }
    values.ints["kept"] = 2;
    // The blank line between integers and strings is written even when no string is left.
    EXPECT_EQ(FormatIniText(values), "\xEF\xBB\xBFkept=2\r\n\r\n");
}

// Strings that look like numbers, comments, escapes or quotes must stay strings after a round
// trip. So must padded, empty, non-ASCII and control-character values, and a non-ASCII name, which
// is why the formatter quotes and escapes every string.
r_IniValues TrickyValues() {
    r_IniValues values;
    values.ints = {{"min", kMin}, {"max", kMax}, {"zero", 0}, {"minus", -5}};
    values.strings = {
        {"quotes", "say \"hi\" \"\""},
        {"backslashes", "C:\\dir\\\\file\\"},
        {"controls", "a\r\nb\rc\nd\te\r\n"},
        {"escapes as text", "\\n \\\" \\t"},
        {"non-ASCII", "Gr\xC3\xBC\xC3\x9F"
                      "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"},
        {"number-like", "-5"},
        {"digits", "123"},
        {"padded", "  both sides  "},
        {"empty", ""},
        {"comment-like", "# not a comment ; either"},
        {"equals", "a=b"},
        {"leading quote", "\"quoted"},
        {"tab", "tab\tend"},
        {"look-alikes", "Levels\xEF\xBC\x9ASet\xC2\xA0"
                        "1.xsb"},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         "name with umlauts"},
    };
    return values;
}

TEST(IniRoundTrip, TextReadsBackTheSameValues) {
    const r_IniValues values = TrickyValues();
    EXPECT_EQ(ReadText(FormatIniText(values)), values);
}

TEST(IniRoundTrip, FileReadsBackTheSameValues) {
    TempFolder folder;
    const r_IniValues values = TrickyValues();
    // Each TempFolder starts empty, so the first write has no earlier file to back up.
    ASSERT_TRUE(WriteIniFile(folder / "Drevalon.ini", values));
    EXPECT_EQ(ReadIniFile(folder / "Drevalon.ini"), values);
}

TEST(IniFile, MissingFileReadsAsNothing) {
    TempFolder folder;
    // A missing file gives no value at all, which is different from an empty set of values.
    EXPECT_FALSE(ReadIniFile(folder / "Drevalon.ini").has_value());
}

TEST(IniFile, EveryWriteKeepsThePreviousFileAsBackup) {
    TempFolder folder;
    const auto path = folder / "Drevalon.ini";
    std::string previous;
    // Three writes in a row: after the first there is no backup, and each later write must move
    // the earlier content to ".bak". No ".tmp" file may remain after any write.
    for (int32_t round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        r_IniValues values;
        values.ints["round"] = round;
        ASSERT_TRUE(WriteIniFile(path, values));
        EXPECT_EQ(ReadBytes(path), FormatIniText(values));
        if (round == 1) {
            EXPECT_FALSE(std::filesystem::exists(folder / "Drevalon.ini.bak"));
        } else {
            EXPECT_EQ(ReadBytes(folder / "Drevalon.ini.bak"), previous);
        }
        EXPECT_FALSE(std::filesystem::exists(folder / "Drevalon.ini.tmp"));
        previous = ReadBytes(path);
    }
}

TEST(IniFile, StaleTemporaryFileDoesNotBlockTheWrite) {
    TempFolder folder;
    // A temporary file left from an earlier run must be overwritten rather than make the write
    // fail.
    WriteBytes(folder / "Drevalon.ini.tmp", "left over from a crash");
    r_IniValues values;
    values.ints["a"] = 1;
    ASSERT_TRUE(WriteIniFile(folder / "Drevalon.ini", values));
    EXPECT_EQ(ReadIniFile(folder / "Drevalon.ini"), values);
}

} // namespace
