#pragma once

#include <charconv>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>

// The bundled collection and the solutions kept beside the tests (written by
// tools/trovask_solver.py).
namespace bundled_solutions {

inline const std::string COLLECTION_PATH = std::string(DREVALON_DATA) + "/OriginalRemixed.xsb";
inline const std::string SOLUTIONS_PATH =
    std::string(DREVALON_FIXTURES) + "/original_remixed_solutions.txt";

// The solution lines "<1-based level index> <moves>". A malformed line, or a second line for
// the same level, is stored under index 0 so that the test reports it.
inline std::map<int32_t, std::string> ReadSolutions() {
    std::map<int32_t, std::string> solutions;
    std::ifstream in(SOLUTIONS_PATH);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        const size_t space = line.find(' ');
        int32_t index = 0;
        if (space != std::string::npos) {
            const char* end = line.data() + space;
            const auto parsed = std::from_chars(line.data(), end, index);
            if (parsed.ec != std::errc() || parsed.ptr != end || solutions.count(index) != 0) {
                index = 0;
            }
        }
        solutions[index] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return solutions;
}

} // namespace bundled_solutions
