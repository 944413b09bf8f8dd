#include "storage/stream.h"

#include "storage/text_encoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr size_t kPieceSize = 256;

constexpr std::array<char, kPieceSize> FilledPiece(char ch) {
    std::array<char, kPieceSize> piece{};
    piece.fill(ch);
    return piece;
}

constexpr std::array<char, kPieceSize> kSpaces = FilledPiece(' ');
constexpr std::array<char, kPieceSize> kZeros = FilledPiece('\0');

constexpr std::array<char, kPieceSize> NewLinePiece() {
    std::array<char, kPieceSize> piece{};
    for (size_t i = 0; i < kPieceSize; i += 2) {
        piece[i] = '\r';
        piece[i + 1] = '\n';
    }
    return piece;
}

constexpr std::array<char, kPieceSize> kNewLines = NewLinePiece();

// Radix 0 means decimal; values outside what digits can express fall back to decimal as well.
int EffectiveRadix(int radix) {
    return radix >= 2 && radix <= 36 ? radix : 10;
}

// Room for 64 binary digits and a sign.
using DigitBuffer = std::array<char, 72>;

template <typename Number> std::string_view ToDigits(Number value, int radix, DigitBuffer& buffer) {
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, EffectiveRadix(radix));
    return {buffer.data(), static_cast<size_t>(result.ptr - buffer.data())};
}

} // namespace

c_Stream::~c_Stream() {
    if (handle != InvalidHandle && !(flags & STREAM_HANDLE_NOT_OWNED)) {
        ::close(handle);
    }
}

void c_Stream::Close() {
    if (handle != InvalidHandle && !(flags & STREAM_HANDLE_NOT_OWNED)) {
        ::close(handle);
    }
    handle = InvalidHandle;
}

void c_Stream::Attach(Handle newHandle, bool owned) {
    if (!(flags & STREAM_HANDLE_NOT_OWNED)) {
        Close();
    }
    if (newHandle == InvalidHandle) {
        return;
    }
    handle = newHandle;
    if (owned) {
        flags &= ~STREAM_HANDLE_NOT_OWNED;
    } else {
        flags |= STREAM_HANDLE_NOT_OWNED;
    }
}

void c_Stream::WriteRepeated(std::span<const char> block, uint64_t total) {
    while (total > 0) {
        const auto piece = static_cast<uint32_t>(std::min<uint64_t>(total, block.size()));
        if (Write(block.data(), piece) != piece) {
            return;
        }
        total -= piece;
    }
}

void c_Stream::WriteChars(char ch, uint32_t count) {
    if (count == 1) {
        Write(&ch, 1);
    } else if (ch == '\0') {
        WriteZeros(count);
    } else if (ch == ' ') {
        WriteSpaces(count);
    } else {
        const auto piece = FilledPiece(ch);
        WriteRepeated(piece, count);
    }
}

void c_Stream::WriteSpaces(uint32_t count) {
    WriteRepeated(kSpaces, count);
}

void c_Stream::WriteZeros(uint32_t count) {
    WriteRepeated(kZeros, count);
}

void c_Stream::WriteNewLines(uint32_t count) {
    WriteRepeated(kNewLines, uint64_t{2} * count);
}

void c_Stream::WriteString(std::string_view text) {
    // Write takes 32-bit counts; a longer text goes in several calls.
    while (!text.empty()) {
        const auto piece = static_cast<uint32_t>(std::min<size_t>(text.size(), UINT32_MAX));
        if (Write(text.data(), piece) != piece) {
            return;
        }
        text.remove_prefix(piece);
    }
}

// The width is a signed 8-bit field width: positive pads on the left, negative on the right.
// Digits that do not fit are written whole between asterisks so the overflow stays visible.
void c_Stream::WriteNumberField(std::string_view digits, int width, char fill) {
    const int signedWidth = static_cast<int8_t>(width);
    const auto field = static_cast<size_t>(std::abs(signedWidth));
    if (field == 0) {
        WriteString(digits);
        return;
    }
    std::array<char, 160> out{};
    size_t used = 0;
    const auto put = [&](std::string_view part) {
        std::copy(part.begin(), part.end(), out.begin() + used);
        used += part.size();
    };
    const auto pad = [&](size_t count) {
        std::fill_n(out.begin() + used, count, fill);
        used += count;
    };
    if (digits.size() > field) {
        put("*");
        put(digits);
        put("*");
    } else if (signedWidth > 0) {
        pad(field - digits.size());
        put(digits);
    } else {
        put(digits);
        pad(field - digits.size());
    }
    Write(out.data(), static_cast<uint32_t>(used));
}

void c_Stream::WriteInt(int64_t value, int width, int radix) {
    DigitBuffer buffer;
    WriteNumberField(ToDigits(value, radix, buffer), width, ' ');
}

void c_Stream::WriteUInt(uint64_t value, int width, int radix, char fill) {
    DigitBuffer buffer;
    WriteNumberField(ToDigits(value, radix, buffer), width, fill == '\0' ? ' ' : fill);
}

bool c_Stream::Flush() {
    state = STREAM_FAILED;
    systemError = 0;
    if (handle == InvalidHandle) {
        return false;
    }
    if (::fdatasync(handle) != 0) {
        state = STREAM_SYSTEM_ERROR;
        systemError = static_cast<uint32_t>(errno);
        return false;
    }
    state = STREAM_OK;
    return true;
}

std::string c_Stream::ToUtf8(std::string_view bytes) {
    switch (encoding) {
    case ENC_UTF16BE:
    case ENC_UTF16LE:
        return std::string(bytes);
    case ENC_UTF8:
        // A marked file may still hold bytes of another code page where it was edited by hand;
        // that line is read as Windows-1252, so that every text inside the program is UTF-8.
        return IsValidUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
    case ENC_UNDECIDED:
        if (IsValidUtf8(bytes)) {
            return std::string(bytes);
        }
        // One line that is not UTF-8 shows the whole text is in the code page.
        encoding = ENC_CODEPAGE;
        return Cp1252ToUtf8(bytes);
    default:
        return Cp1252ToUtf8(bytes);
    }
}
