#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class E_FRAME_FORMAT { png, bmp };

// What the command line asks for; empty fields were not given.
struct r_CommandLine {
    std::optional<bool> recordMode;
    std::optional<E_FRAME_FORMAT> frameFormat;
    std::optional<bool> fullMode; // frames show the whole window instead of the board only
    std::string collectionFile;   // the rest of the line after the options; empty for none
};

// Reads the options at the start of the line: words separated by characters up to code 32, each
// starting with "-". "-png"/"-PNG" and "-bmp"/"-BMP" switch record mode on with that frame
// format, "-norec"/"-NOREC" switches it off, "-L"/"-l" and "-W"/"-w" choose board-only or
// whole-window frames. Only the letters named are compared; other options are ignored. The
// first word without "-" starts the collection file, which takes the rest of the line.
r_CommandLine ParseCommandLine(std::string_view line);
