/*
 * Checks JoinedCommandLine, which joins the argument words back into one line. Option words come
 * first, a file name found under the given current folder becomes an absolute path, and other
 * names and absolute paths pass unchanged.
 */
#include "app/platform/command_line.h"
#include "input/settings_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(JoinedCommandLine, OptionsComeFirstAndTheFileTakesTheRest) {
    TempFolder current;
    // The name holds a blank, so the case that passes "my" and "levels.xsb" as two words shows
    // they are joined back into one file name.
    WriteBytes(current / "my levels.xsb", "#####\r\n#@$.#\r\n#####\r\n");
    std::filesystem::create_directories(current / "sub");
    WriteBytes(current / "sub/set.txt", "x");
    const std::string folder = current.path().string();

    const struct {
        const char* what;
        QStringList words;
        std::string line;
    } CASES[] = {
        {"nothing", {}, ""},
        {"options only", {"-png", "-W"}, "-png -W"},
        {"a file of the current folder becomes absolute, blanks kept",
         {"-bmp", "my", "levels.xsb"},
         "-bmp " + folder + "/my levels.xsb"},
        {"a file below the current folder", {"./sub/../sub/set.txt"}, folder + "/sub/set.txt"},
        {"a name not found here is left to the program folder",
         {"OriginalRemixed.xsb"},
         "OriginalRemixed.xsb"},
        {"an absolute path stays", {"/nowhere/set.xsb"}, "/nowhere/set.xsb"},
        {"a word with a dash after the file belongs to the file",
         {"-norec", "levels", "-L"},
         "-norec levels -L"},
    };
    // Every case runs against the same folder, so expected lines can embed its path.
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(JoinedCommandLine(test.words, folder), test.line);
    }
}

} // namespace
