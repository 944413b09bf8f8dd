/*
 * Checks that PlayToValue accepts only a whole decimal number that fits in uint32_t, allowing
 * spaces around it, and gives no value for anything else.
 */
#include "shell/play_to_dialog.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayToDialog, TheValueIsAWholeNumberThatACounterCanShow) {
    struct r_Case {
        std::string_view text;
        std::optional<uint32_t> value;
    };
    // 4294967295 is the largest uint32_t, so the next number overflows and is refused.
    const r_Case cases[] = {
        {"12", 12},
        {" 7 ", 7},
        {"0", 0},
        {"4294967295", 4294967295U},
        {"4294967296", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"3x", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const r_Case& item : cases) {
        EXPECT_EQ(PlayToValue(item.text), item.value) << item.text;
    }
}

} // namespace
