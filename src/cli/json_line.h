#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A JSON string literal of UTF-8 text: quotes, backslashes and control characters escaped,
// well-formed UTF-8 kept as it is (except the line and paragraph separators, which some
// readers take for line ends), and every byte of a malformed sequence replaced by U+FFFD.
std::string JsonString(std::string_view text);

// One JSON object written on one line, members in the order they are added.
class c_JsonLine {
public:
    c_JsonLine& Text(std::string_view name, std::string_view value);
    c_JsonLine& Number(std::string_view name, int64_t value);
    c_JsonLine& Boolean(std::string_view name, bool value);
    // A value that is JSON text already, such as an array of finished objects.
    c_JsonLine& Json(std::string_view name, std::string_view json);
    // A member whose value is another object.
    c_JsonLine& Object(std::string_view name, const c_JsonLine& value);

    // The object with its closing brace, without a line end.
    std::string Finished() const;

private:
    void Name(std::string_view name);

    std::string text_ = "{";
};
