#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Paths are kept as UTF-8 text inside the program; the file system library takes and gives them
// through these two.
inline std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}
