/*
 * Table-driven tests of text and geometry helpers of the shell: level-size placeholders, window
 * title assembly, counter fields, numbered message placeholders, fitting a window to the work
 * area, command line parsing, and settings names and paths. Each test feeds its cases through one
 * function, and SCOPED_TRACE names the failing row. None of them needs a controller or a platform.
 */
#include "shell/command_line.h"
#include "shell/message_text.h"
#include "shell/settings_lists.h"
#include "shell/window_placement.h"
#include "shell/window_title.h"

#include <array>
#include <gtest/gtest.h>

namespace {

TEST(WindowTitle, LevelSizePlaceholders) {
    const r_LevelSizeValues values{9, 12, 4, 5, "skin.png", 3, 17};
    struct r_Case {
        std::string_view pattern;
        std::string_view text;
    };
    // "%c" gives 12 and "%r" gives 9, so the columns come second in the values above. An unknown
    // letter such as %q and a lone % are copied unchanged. In "%%r" the first % is copied and "%r"
    // becomes 9, giving "%9".
    const r_Case cases[] = {
        {" [%cx%r]", " [12x9]"},
        {"%b/%t %u %U %s", "4/5 3 17 skin.png"},
        {"100% %q %", "100% %q %"},
        {"%%r", "%9"},
        {"", ""},
    };
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.pattern);
        EXPECT_EQ(FormatLevelSize(item.pattern, values), item.text);
    }
}

TEST(WindowTitle, LevelInformationReplacesTheProgramNameUnlessSavingIsOff) {
    struct r_Case {
        const char* what;
        r_TitleParts parts;
        std::string_view title;
    };
    // The six parts are, in order: saving-off text, title, author, collection, qualifier and size
    // text. An empty title falls back to the collection, then to the program name. The author
    // follows " - " and the qualifier follows ": ". The saving-off text loses its leading spaces,
    // leads the title and is followed by one space.
    const r_Case cases[] = {
        {"nothing", {}, "Drevalon"},
        {"title and author", {"", "Corridor", "Ann", "Set", "", ""}, "Corridor - Ann"},
        {"collection for a level without title", {"", "", "", "Set", "", ""}, "Set"},
        {"qualifier", {"", "Corridor", "", "Set", "sorted", ""}, "Corridor: sorted"},
        {"size text", {"", "Corridor", "", "", "", " [7x3]"}, "Corridor [7x3]"},
        {"size text alone", {"", "", "", "", "", " [7x3]"}, "Drevalon [7x3]"},
        {"saving off without a level",
         {"  Solution saving is off", "", "", "", "", ""},
         "Solution saving is off "},
        {"saving off leads",
         {" Solution saving is off", "Corridor", "Ann", "", "", ""},
         "Solution saving is off Corridor - Ann"},
    };
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.what);
        EXPECT_EQ(BuildWindowTitle(item.parts), item.title);
    }
}

TEST(WindowTitle, CounterField) {
    EXPECT_EQ(FormatCounterField("Pushes", 0), "Pushes 0");
    // The largest 32-bit count is printed in full, without wrapping to a negative number.
    EXPECT_EQ(FormatCounterField("Moves", 4294967295u), "Moves 4294967295");
}

TEST(MessageText, NumberedPlaceholders) {
    const std::array<std::string, 2> arguments = {"7", "ab"};
    struct r_Case {
        std::string_view text;
        std::string_view message;
    };
    // %1% and %2% pick arguments counting from 1. Out-of-range %3% and %0%, non-numeric %x%, an
    // unclosed %1 and a trailing % all stay as written.
    const r_Case cases[] = {
        {"Number of box (%1%) != targets (%2%)!", "Number of box (7) != targets (ab)!"},
        {"%2%%1%", "ab7"},
        {"%3% %0% %x% %1", "%3% %0% %x% %1"},
        {"100%", "100%"},
    };
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.text);
        EXPECT_EQ(FillPlaceholders(item.text, arguments), item.message);
    }
}

TEST(WindowPlacement, RectangleIsBroughtBackOntoTheWorkArea) {
    const c_Platform::r_Rect work{0, 0, 1000, 800};
    struct r_Case {
        const char* what;
        c_Platform::r_Rect window;
        c_Platform::r_Rect fitted;
    };
    // Rectangles are left, top, right, bottom. A top up to 5 above the area is left alone, and so
    // is a window whose right edge reaches 5 into it. Otherwise the window is shifted with its
    // size kept: 796..1256 moves up by 456 to end at 800, and 996..1616 moves left to end at 1000.
    // A window taller than the area gets top 0 and still overhangs the bottom.
    const r_Case cases[] = {
        {"inside", {10, 10, 630, 470}, {10, 10, 630, 470}},
        {"top a little above", {10, -5, 630, 455}, {10, -5, 630, 455}},
        {"top above", {10, -6, 630, 454}, {10, 0, 630, 460}},
        {"below the bottom", {10, 796, 630, 1256}, {10, 340, 630, 800}},
        {"taller than the work area, below", {10, 900, 630, 1900}, {10, 0, 630, 1000}},
        {"left of the work area", {-700, 10, 4, 470}, {0, 10, 704, 470}},
        {"reaching the work area", {-700, 10, 5, 470}, {-700, 10, 5, 470}},
        {"right of the work area", {996, 10, 1616, 470}, {380, 10, 1000, 470}},
    };
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.what);
        EXPECT_EQ(FitToWorkArea(item.window, work), item.fitted);
    }
}

TEST(CommandLine, OptionsThenCollectionFile) {
    struct r_Case {
        std::string_view line;
        std::optional<bool> recordMode;
        std::optional<E_FRAME_FORMAT> format;
        std::optional<bool> fullMode;
        std::string_view file;
    };
    // Options are separated by spaces or tabs. "-png", "-PNG", "-bmp" and "-norec" take effect,
    // while the mixed-case "-Png" and "-NoRec" set nothing. "-L" and "-l" give fullMode false and
    // "-w" gives true. A lone "-" ends the options, so "x -L" is taken as the file. The file name
    // is trimmed, with inner spaces and quotes kept.
    const r_Case cases[] = {
        {"", std::nullopt, std::nullopt, std::nullopt, ""},
        {"  levels.xsb  ", std::nullopt, std::nullopt, std::nullopt, "levels.xsb"},
        {"-png my levels.xsb", true, E_FRAME_FORMAT::png, std::nullopt, "my levels.xsb"},
        {"-PNG\t-L", true, E_FRAME_FORMAT::png, false, ""},
        {"-pngx -bmp -norec", false, E_FRAME_FORMAT::bmp, std::nullopt, ""},
        {"-Png -NoRec -w", std::nullopt, std::nullopt, true, ""},
        {"-wide -l \"a b.xsb\"", std::nullopt, std::nullopt, false, "\"a b.xsb\""},
        {"- x -L", std::nullopt, std::nullopt, std::nullopt, "x -L"},
    };
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.line);
        const r_CommandLine line = ParseCommandLine(item.line);
        EXPECT_EQ(line.recordMode, item.recordMode);
        EXPECT_EQ(line.frameFormat, item.format);
        EXPECT_EQ(line.fullMode, item.fullMode);
        EXPECT_EQ(line.collectionFile, item.file);
    }
}

TEST(SettingsLists, NumberedNamesAndPaths) {
    // Numbers are padded to at least two digits, and 499 keeps all three.
    EXPECT_EQ(NumberedValueName("collection_", 0), "collection_00");
    EXPECT_EQ(NumberedValueName("collection_", 42), "collection_42");
    EXPECT_EQ(NumberedValueName("collection_", 499), "collection_499");

    struct r_Case {
        std::string_view path;
        std::string_view absolute;
    };
    // Relative paths are joined to the program folder. A leading '/', a "\\" share path or a drive
    // letter keeps the path as it is, and an empty path stays empty.
    const r_Case cases[] = {
        {"a.png", "/prog/a.png"},     {"sub/a.png", "/prog/sub/a.png"}, {"/a.png", "/a.png"},
        {"\\\\srv\\a", "\\\\srv\\a"}, {"C:\\a.png", "C:\\a.png"},       {"", ""},
    };
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.path);
        EXPECT_EQ(AbsolutePath("/prog/", item.path), item.absolute);
    }
}

} // namespace
