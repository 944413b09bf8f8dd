/*
 * Splits a command line into leading dash options and a trailing collection file name. The parser
 * skips separators and applies each dash word to the result by its prefix. It stops at the first
 * word without a dash, and trailing separators are trimmed from what remains.
 */
#include "shell/command_line.h"

namespace {

bool IsSeparator(char c) {
    // Every control character and the space count as separators; the cast keeps bytes above 127
    // from reading as negative.
    return static_cast<unsigned char>(c) <= ' ';
}

bool StartsWithEither(std::string_view option, std::string_view lower, std::string_view upper) {
    return option.starts_with(lower) || option.starts_with(upper);
}

void ApplyOption(std::string_view option, r_CommandLine& result) {
    if (StartsWithEither(option, "png", "PNG")) {
        result.recordMode = true;
        result.frameFormat = E_FRAME_FORMAT::png;
    } else if (StartsWithEither(option, "bmp", "BMP")) {
        result.recordMode = true;
        result.frameFormat = E_FRAME_FORMAT::bmp;
    } else if (StartsWithEither(option, "norec", "NOREC")) {
        result.recordMode = false;
    } else if (StartsWithEither(option, "l", "L")) {
        result.fullMode = false;
    } else if (StartsWithEither(option, "w", "W")) {
        result.fullMode = true;
    }
}

} // namespace

r_CommandLine ParseCommandLine(std::string_view line) {
    r_CommandLine result;
    size_t position = 0;
    while (true) {
        while (position < line.size() && IsSeparator(line[position])) {
            ++position;
        }
        if (position >= line.size() || line[position] != '-') {
            break;
        }
        size_t end = position;
        while (end < line.size() && !IsSeparator(line[end])) {
            ++end;
        }
        // A lone "-" yields an empty option, which matches nothing.
        ApplyOption(line.substr(position + 1, end - position - 1), result);
        position = end;
    }
    size_t end = line.size();
    while (end > position && IsSeparator(line[end - 1])) {
        --end;
    }
    result.collectionFile = std::string(line.substr(position, end - position));
    return result;
}
