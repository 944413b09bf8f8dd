/*
 * Builds JSON text for one-line output. JsonString turns UTF-8 text into an escaped string
 * literal. c_JsonLine keeps an open buffer that starts with "{" and adds members in call order:
 * each adder writes the name through Name, which puts a comma before every member but the first,
 * then appends its value. Finished returns a copy with the closing brace. Object nests another
 * line's finished text, and Json appends given text as it stands.
 */
#include "cli/json_line.h"

namespace {

// Written once for each byte that does not start a well-formed sequence.
constexpr std::string_view REPLACEMENT = "\\ufffd";

bool IsContinuation(uint8_t byte) {
    // Continuation bytes have the bit pattern 10xxxxxx.
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at the start of text (2 to 4), or 0 when the bytes
// there are not one: no overlong forms, no surrogates, nothing beyond U+10FFFF.
size_t SequenceLength(std::string_view text) {
    const auto byte = [&](size_t index) { return static_cast<uint8_t>(text[index]); };
    const uint8_t lead = byte(0);
    size_t length = 0;
    // By default the second byte may be any continuation byte; some lead bytes narrow this range
    // below.
    uint8_t secondLow = 0x80;
    uint8_t secondHigh = 0xBF;
    // Leads 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Lead 0xE0 needs a second byte of at least 0xA0, which rules out overlong forms. Lead
        // 0xED allows at most 0x9F, which rules out the surrogates U+D800..U+DFFF.
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // Lead 0xF0 needs at least 0x90, which rules out overlong forms. Lead 0xF4 allows at most
        // 0x8F, which keeps the code point at or below U+10FFFF.
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test comes first so that byte(1) and the loop below never read past the text.
    // byte(0) needs non-empty text, which JsonString ensures.
    if (text.size() < length || byte(1) < secondLow || byte(1) > secondHigh) {
        return 0;
    }
    for (size_t index = 2; index < length; ++index) {
        if (!IsContinuation(byte(index))) {
            return 0;
        }
    }
    return length;
}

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

} // namespace

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    // This is enough room for text that needs no escapes; each escape grows the string past it.
    out.reserve(text.size() + 2);
    size_t position = 0;
    while (position < text.size()) {
        const char ch = text[position];
        if (static_cast<uint8_t>(ch) < 0x80) {
            AppendEscapedAscii(out, ch);
            ++position;
            continue;
        }
        const std::string_view rest = text.substr(position);
        const size_t length = SequenceLength(rest);
        // Only one byte is replaced before scanning resumes. For example, E2 82 followed by ASCII
        // gives two replacements: E2 fails as a three-byte lead, then 82 is not a lead at all.
        if (length == 0) {
            out += REPLACEMENT;
            ++position;
        } else if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) {
            out += rest[2] == '\xA8' ? "\\u2028" : "\\u2029";
            position += length;
        } else {
            out += rest.substr(0, length);
            position += length;
        }
    }
    out += '"';
    return out;
}

void c_JsonLine::Name(std::string_view name) {
    // A size above 1 means some member already follows the opening brace.
    if (text_.size() > 1) {
        text_ += ',';
    }
    text_ += JsonString(name);
    text_ += ':';
}

c_JsonLine& c_JsonLine::Text(std::string_view name, std::string_view value) {
    Name(name);
    text_ += JsonString(value);
    return *this;
}

c_JsonLine& c_JsonLine::Number(std::string_view name, int64_t value) {
    Name(name);
    text_ += std::to_string(value);
    return *this;
}

c_JsonLine& c_JsonLine::Boolean(std::string_view name, bool value) {
    Name(name);
    text_ += value ? "true" : "false";
    return *this;
}

c_JsonLine& c_JsonLine::Object(std::string_view name, const c_JsonLine& value) {
    Name(name);
    // The nested line is unchanged; only its finished copy is appended.
    text_ += value.Finished();
    return *this;
}

// Returns a copy, so the line can still take members, and Finished can be called again.
std::string c_JsonLine::Finished() const {
    return text_ + "}";
}

c_JsonLine& c_JsonLine::Json(std::string_view name, std::string_view json) {
    Name(name);
    // The text goes in as given, so the caller must pass valid JSON.
    text_ += json;
    return *this;
}
