/*
 * Maps the option reader's numbered integer and string options onto the two option trees of an
 * open player file. Negative option numbers are refused before they would be cast to unsigned tree
 * keys.
 */
#include "shell/player_file_options.h"

#include "storage/trov_file.h"

bool c_TrovFileOptions::HasIntOptions() {
    return !file_.IntOptions().IsEmpty();
}

bool c_TrovFileOptions::HasStrOptions() {
    return !file_.StrOptions().IsEmpty();
}

std::optional<int32_t> c_TrovFileOptions::ReadInt(int32_t number) {
    uint32_t value = 0;
    // Any FindValue result other than 1 reads as no option.
    if (number < 0 || file_.IntOptions().FindValue(static_cast<uint32_t>(number), {}, value) != 1) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::optional<std::string> c_TrovFileOptions::ReadString(int32_t number) {
    if (number < 0) {
        return std::nullopt;
    }
    std::string text = file_.StrOptions().ReadString(static_cast<uint32_t>(number), {});
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

bool c_TrovFileOptions::WriteInt(int32_t number, int32_t value) {
    // A write counts as done only when the tree returns 0.
    return number >= 0 && file_.IntOptions().WriteInt(static_cast<uint32_t>(number), value) == 0;
}

bool c_TrovFileOptions::WriteString(int32_t number, std::string_view text) {
    return number >= 0 && file_.StrOptions().WriteString(static_cast<uint32_t>(number), text) == 0;
}
