#include "cli/json_line.h"

#include "storage/text_encoding.h"

#include <array>
#include <charconv>

namespace {

constexpr std::string_view REPLACEMENT = "\\ufffd";

void AppendEscapedAscii(std::string& out, char ch) {
    switch (ch) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        break;
    }
    if (static_cast<uint8_t>(ch) < 0x20) {
        constexpr std::string_view HEX = "0123456789abcdef";
        out += "\\u00";
        out += HEX[static_cast<uint8_t>(ch) >> 4];
        out += HEX[static_cast<uint8_t>(ch) & 0x0F];
        return;
    }
    out += ch;
}

// Bytes that stand in a JSON string as they are: printable ASCII but the quote and the
// backslash. Runs of them are copied at once, which is most of every title and path.
constexpr std::array<bool, 256> PlainBytes() {
    std::array<bool, 256> plain{};
    for (size_t byte = 0x20; byte < 0x80; ++byte) {
        plain[byte] = byte != '"' && byte != '\\';
    }
    return plain;
}

constexpr std::array<bool, 256> IS_PLAIN = PlainBytes();

// Appends the character at the start of text, which is not plain, and returns its length.
size_t AppendEscapedCharacter(std::string& out, std::string_view text) {
    if (static_cast<uint8_t>(text.front()) < 0x80) {
        AppendEscapedAscii(out, text.front());
        return 1;
    }
    const size_t length = DecodeUtf8At(text, 0).length;
    if (length == 0) {
        out += REPLACEMENT;
        return 1;
    }
    if (text.starts_with("\xE2\x80\xA8") || text.starts_with("\xE2\x80\xA9")) {
        out += text[2] == '\xA8' ? "\\u2028" : "\\u2029";
    } else {
        out += text.substr(0, length);
    }
    return length;
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    size_t position = 0;
    while (position < text.size()) {
        size_t plainEnd = position;
        while (plainEnd < text.size() && IS_PLAIN[static_cast<uint8_t>(text[plainEnd])]) {
            ++plainEnd;
        }
        out += text.substr(position, plainEnd - position);
        position = plainEnd;
        if (position < text.size()) {
            position += AppendEscapedCharacter(out, text.substr(position));
        }
    }
    out += '"';
}

} // namespace

std::string JsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    AppendJsonString(out, text);
    return out;
}

c_JsonLine::c_JsonLine() {
    text_.reserve(FIRST_CAPACITY);
    text_ += "{}";
}

// The object stays closed between members: the closing brace makes way for each new member.
void c_JsonLine::Name(std::string_view name) {
    text_.pop_back();
    if (text_.size() > 1) {
        text_ += ',';
    }
    text_ += '"';
    text_ += name;
    text_ += "\":";
}

c_JsonLine& c_JsonLine::Text(std::string_view name, std::string_view value) {
    Name(name);
    AppendJsonString(text_, value);
    text_ += '}';
    return *this;
}

c_JsonLine& c_JsonLine::Json(std::string_view name, std::string_view json) {
    Name(name);
    text_ += json;
    text_ += '}';
    return *this;
}

c_JsonLine& c_JsonLine::Number(std::string_view name, int64_t value) {
    Name(name);
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    text_.append(digits.data(), written.ptr);
    text_ += '}';
    return *this;
}

c_JsonLine& c_JsonLine::Boolean(std::string_view name, bool value) {
    Name(name);
    text_ += value ? "true}" : "false}";
    return *this;
}

c_JsonLine& c_JsonLine::Object(std::string_view name, const c_JsonLine& value) {
    return Json(name, value.Finished());
}

const std::string& c_JsonLine::Finished() const {
    return text_;
}
