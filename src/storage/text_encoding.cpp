/*
 * Converts text between Windows-1252, UTF-8 and UTF-16, and checks UTF-8. DecodeUtf8At is the
 * single UTF-8 decoder, and Utf8ToCp1252 and IsValidUtf8 walk their input with it. AppendUtf8 is
 * the single encoder, used by every conversion to UTF-8. The table of the 0x80 to 0x9F block
 * serves both directions: Cp1252ToUtf8 indexes it by byte, and CodePointToCp1252 searches it by
 * code point.
 */
#include "storage/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Windows-1252 characters of the bytes 0x80 to 0x9F; the undefined bytes stay C1 controls.
constexpr std::array<char32_t, 32> kCp1252HighBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Written for each lone surrogate in Utf16ToUtf8.
constexpr char32_t kReplacementCharacter = 0xFFFD;

// The default range covers every continuation byte; DecodeUtf8At narrows it for the second byte
// after E0, ED, F0 and F4.
bool IsContinuation(uint8_t byte, uint8_t low = 0x80, uint8_t high = 0xBF) {
    return byte >= low && byte <= high;
}

// ASCII and 0xA0 to 0xFF equal their code points; other code points are searched in the table, and
// the index plus 0x80 is the byte. Example: U+20AC sits at index 0 and becomes 0x80, while U+0080
// is not in the table and becomes '?'.
char CodePointToCp1252(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<char>(codePoint);
    }
    const auto found = std::find(kCp1252HighBlock.begin(), kCp1252HighBlock.end(), codePoint);
    if (found == kCp1252HighBlock.end()) {
        return '?';
    }
    return static_cast<char>(0x80 + (found - kCp1252HighBlock.begin()));
}

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

// The length follows from the value: one byte under 0x80, two under 0x800, three under 0x10000,
// else four. The lead byte carries the top bits and each following byte six; example: U+20AC gives
// E2 82 AC.
void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Decodes the character at pos, rejecting overlong forms, surrogates and values past U+10FFFF
// through the allowed range of the second byte.
r_Utf8Character DecodeUtf8At(std::string_view text, size_t pos) {
    // pos must be less than text.size(), since the lead byte is read before any length check.
    const auto byteAt = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byteAt(pos);
    const size_t left = text.size() - pos;
    if (lead < 0x80) {
        return {lead, 1};
    }
    // C0 and C1 could only give overlong forms of ASCII, so two-byte leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (left < 2 || !IsContinuation(byteAt(pos + 1))) {
            return {};
        }
        return {char32_t(lead & 0x1F) << 6 | (byteAt(pos + 1) & 0x3F), 2};
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After E0 the second byte starts at A0, which rejects three-byte forms below U+0800;
        // after ED it stops at 9F, which rejects U+D800 to U+DFFF.
        const uint8_t low = lead == 0xE0 ? 0xA0 : 0x80;
        const uint8_t high = lead == 0xED ? 0x9F : 0xBF;
        if (left < 3 || !IsContinuation(byteAt(pos + 1), low, high) ||
            !IsContinuation(byteAt(pos + 2))) {
            return {};
        }
        return {char32_t(lead & 0x0F) << 12 | char32_t(byteAt(pos + 1) & 0x3F) << 6 |
                    (byteAt(pos + 2) & 0x3F),
                3};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // After F0 the second byte starts at 90, which rejects forms below U+10000; after F4 it
        // stops at 8F, so the largest value is U+10FFFF.
        const uint8_t low = lead == 0xF0 ? 0x90 : 0x80;
        const uint8_t high = lead == 0xF4 ? 0x8F : 0xBF;
        if (left < 4 || !IsContinuation(byteAt(pos + 1), low, high) ||
            !IsContinuation(byteAt(pos + 2)) || !IsContinuation(byteAt(pos + 3))) {
            return {};
        }
        return {char32_t(lead & 0x07) << 18 | char32_t(byteAt(pos + 1) & 0x3F) << 12 |
                    char32_t(byteAt(pos + 2) & 0x3F) << 6 | (byteAt(pos + 3) & 0x3F),
                4};
    }
    // Reached for a continuation byte used as a lead, for C0 and C1, and for F5 to FF.
    return {};
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // Every input byte gives at least one output byte, so the input size is a lower bound.
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto byte = static_cast<uint8_t>(ch);
        if (byte < 0x80) {
            out += ch;
        } else if (byte < 0xA0) {
            AppendUtf8(out, kCp1252HighBlock[byte - 0x80]);
        } else {
            // 0xA0 to 0xFF are the same code points; for example, 0xE9 becomes U+00E9, written as
            // C3 A9.
            AppendUtf8(out, byte);
        }
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const r_Utf8Character decoded = DecodeUtf8At(text, pos);
        // Skipping only one byte lets decoding resume at the next byte, so a bad sequence yields
        // one '?' per byte.
        if (decoded.length == 0) {
            out += '?';
            ++pos;
            continue;
        }
        out += CodePointToCp1252(decoded.codePoint);
        pos += decoded.length;
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    size_t pos = 0;
    // Most text is ASCII: eight bytes at a time while no high bit is set.
    constexpr uint64_t HIGH_BITS = 0x8080808080808080;
    // memcpy reads the word with no alignment requirement. When a word has a high bit set, the
    // loop stops with pos at that word's start, so the byte loop checks it again from its first
    // byte; a tail shorter than eight bytes is also left to the byte loop.
    for (uint64_t word = 0; pos + sizeof word <= bytes.size(); pos += sizeof word) {
        std::memcpy(&word, bytes.data() + pos, sizeof word);
        if ((word & HIGH_BITS) != 0) {
            break;
        }
    }
    while (pos < bytes.size()) {
        if (static_cast<uint8_t>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const size_t length = DecodeUtf8At(bytes, pos).length;
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

std::string Utf16ToUtf8(std::span<const uint8_t> bytes, bool bigEndian) {
    // Integer division drops an odd last byte.
    const size_t unitCount = bytes.size() / 2;
    const auto unitAt = [&](size_t i) -> char32_t {
        const uint8_t first = bytes[2 * i];
        const uint8_t second = bytes[2 * i + 1];
        return bigEndian ? char32_t(first) << 8 | second : char32_t(second) << 8 | first;
    };
    std::string out;
    out.reserve(unitCount);
    for (size_t i = 0; i < unitCount; ++i) {
        const char32_t unit = unitAt(i);
        // A high surrogate makes a pair only when the next unit is a low surrogate, and i then
        // moves past both. Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (IsHighSurrogate(unit) && i + 1 < unitCount && IsLowSurrogate(unitAt(i + 1))) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(out, kReplacementCharacter);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}
