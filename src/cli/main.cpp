/*
 * Hands the arguments after the program name, with the standard streams, to RunCli.
 */
#include "cli/cli_commands.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return RunCli(arguments, std::cout, std::cerr);
}
