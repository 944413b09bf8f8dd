#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the fuzzer with a message when a property of the parser does not hold; libFuzzer then
// saves the input that broke it.
inline void FuzzCheck(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}
