#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

// Exit statuses of drevalon-cli.
inline constexpr int CLI_ALL_WELL = 0;
inline constexpr int CLI_LEVEL_FAILED = 1; // a level or a solution failed
inline constexpr int CLI_USAGE_ERROR = 2;  // bad arguments or a file that cannot be read

// Runs drevalon-cli on its arguments (the program name left out): one JSON object per line on
// out, messages on err. Returns the exit status.
int RunCli(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);
