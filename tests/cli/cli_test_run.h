#pragma once

#include "cli/cli_commands.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// One run of drevalon-cli: its exit status and what it wrote.
struct r_Run {
    int status = -1;
    std::string out;
    std::string err;
};

inline r_Run RunTool(const std::vector<std::string>& words) {
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    std::ostringstream out;
    std::ostringstream err;
    r_Run run;
    run.status = RunCli(arguments, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}
