#include "storage/stream.h"
#include "storage/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Most lines fit into the first window; a longer line doubles it until the line fits, which
// keeps the work linear in the line length.
constexpr uint32_t kFirstWindow = 256;
// A line that does not end within this many bytes is returned in pieces of this size, so that
// a huge file without line breaks cannot make the reader hold all of it at once.
constexpr size_t kMaxWindow = 256 * 1024 * 1024;

struct r_ByteOrderMark {
    std::array<uint8_t, 3> bytes;
    size_t length;
    int32_t encoding;
};

constexpr std::array<r_ByteOrderMark, 3> kByteOrderMarks = {{
    {{0xEF, 0xBB, 0xBF}, 3, ENC_UTF8},
    {{0xFE, 0xFF, 0}, 2, ENC_UTF16BE},
    {{0xFF, 0xFE, 0}, 2, ENC_UTF16LE},
}};

// Where the line found in a window ends.
struct r_LineEnd {
    bool decided = false;   // false: the window must grow before the line end is known
    size_t contentEnd = 0;  // bytes of the line before its terminator
    size_t consumed = 0;    // bytes up to and including the terminator
    size_t scannedUpTo = 0; // where to resume scanning after the window grows
};

bool IsLineBreak(uint32_t unit) {
    return unit == '\n' || unit == '\r';
}

// What a line holds besides its characters, noted while its end is searched, so that tabs and
// look-alikes cost a second pass only on the lines that have them.
enum : uint8_t {
    BYTE_LINE_BREAK = 0x01,
    BYTE_TAB = 0x02,
    BYTE_LOOKALIKE_LEAD = 0x04, // first byte of a no-break space or a full-width colon
    BYTES_ANY_KIND = 0xFF,
};

constexpr std::array<uint8_t, 256> ByteKinds() {
    std::array<uint8_t, 256> kinds{};
    kinds['\n'] = kinds['\r'] = BYTE_LINE_BREAK;
    kinds['\t'] = BYTE_TAB;
    kinds[0xC2] = kinds[0xEF] = BYTE_LOOKALIKE_LEAD;
    return kinds;
}

constexpr std::array<uint8_t, 256> BYTE_KINDS = ByteKinds();

constexpr uint64_t EVERY_BYTE_1 = 0x0101010101010101;
constexpr uint64_t EVERY_BYTE_HIGH_BIT = 0x8080808080808080;

// True when one of the eight bytes of word is the given byte.
constexpr bool HoldsByte(uint64_t word, uint8_t byte) {
    const uint64_t zeroWhereEqual = word ^ (EVERY_BYTE_1 * byte);
    return ((zeroWhereEqual - EVERY_BYTE_1) & ~zeroWhereEqual & EVERY_BYTE_HIGH_BIT) != 0;
}

// The kinds of the eight bytes of a word without a line break; none when it holds a line break.
std::optional<uint8_t> KindsOfWordWithoutBreak(uint64_t word) {
    if (HoldsByte(word, '\n') || HoldsByte(word, '\r')) {
        return std::nullopt;
    }
    uint8_t kinds = HoldsByte(word, '\t') ? BYTE_TAB : 0;
    if ((word & EVERY_BYTE_HIGH_BIT) != 0 && (HoldsByte(word, 0xC2) || HoldsByte(word, 0xEF))) {
        kinds |= BYTE_LOOKALIKE_LEAD;
    }
    return kinds;
}

// Where the first LF or CR at or after pos lies, or the size when there is none; single-byte
// text only. The kinds of the bytes passed over are added to seen. Long lines are passed over
// eight bytes at a time.
size_t FindLineBreakByte(std::span<const uint8_t> bytes, size_t pos, uint8_t& seen) {
    uint8_t kinds = 0;
    for (uint64_t word = 0; pos + sizeof word <= bytes.size(); pos += sizeof word) {
        std::memcpy(&word, bytes.data() + pos, sizeof word);
        const std::optional<uint8_t> wordKinds = KindsOfWordWithoutBreak(word);
        if (!wordKinds) {
            break;
        }
        kinds |= *wordKinds;
    }
    while (pos < bytes.size()) {
        const uint8_t kind = BYTE_KINDS[bytes[pos]];
        if ((kind & BYTE_LINE_BREAK) != 0) {
            break;
        }
        kinds |= kind;
        ++pos;
    }
    seen |= kinds;
    return pos;
}

// Scans units of unitSize bytes from `from` for LF, CR or CR LF. A CR in the last unit of a
// window that does not reach the end stays undecided, so that a CR LF split by the window edge
// still counts as one terminator. A trailing partial unit at the end of the data belongs to
// the line but is never read as a character.
template <size_t unitSize, typename UnitAt>
r_LineEnd FindLineEnd(std::span<const uint8_t> bytes, bool reachesEnd, size_t from, UnitAt unitAt,
                      uint8_t& seen) {
    const size_t size = bytes.size();
    size_t pos = from;
    if constexpr (unitSize == 1) {
        pos = FindLineBreakByte(bytes, pos, seen);
    } else {
        seen = BYTES_ANY_KIND;
        while (pos + unitSize <= size && !IsLineBreak(unitAt(bytes.data() + pos))) {
            pos += unitSize;
        }
    }
    if (pos + unitSize > size) {
        if (!reachesEnd) {
            return {false, 0, 0, pos};
        }
        return {true, pos, size, pos};
    }
    if (unitAt(bytes.data() + pos) == '\n') {
        return {true, pos, pos + unitSize, pos};
    }
    const size_t next = pos + unitSize;
    if (next + unitSize > size) {
        if (!reachesEnd) {
            return {false, 0, 0, pos};
        }
        // A lone CR, possibly followed by a partial unit that ends the data.
        return {true, pos, next, pos};
    }
    const bool crLf = unitAt(bytes.data() + next) == '\n';
    return {true, pos, crLf ? next + unitSize : next, pos};
}

r_LineEnd FindLineEndFor(int32_t encoding, std::span<const uint8_t> bytes, bool reachesEnd,
                         size_t from, uint8_t& seen) {
    switch (encoding) {
    case ENC_UTF16BE:
        return FindLineEnd<2>(
            bytes, reachesEnd, from, [](const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; },
            seen);
    case ENC_UTF16LE:
        return FindLineEnd<2>(
            bytes, reachesEnd, from, [](const uint8_t* p) { return uint32_t(p[1]) << 8 | p[0]; },
            seen);
    default:
        return FindLineEnd<1>(
            bytes, reachesEnd, from, [](const uint8_t* p) { return *p; }, seen);
    }
}

// Tabs are expanded up to this column and count as one space beyond it, so that a line of tabs
// grows by a bounded amount and not eightfold. It lies far past the widest board row with any
// indent a player would use.
constexpr size_t kLastTabColumn = 64 * 1024;

void ExpandTabs(std::string& text, int tabSize) {
    if (tabSize <= 0) {
        return;
    }
    const auto stop = static_cast<size_t>(tabSize);
    std::string expanded;
    expanded.reserve(text.size() + std::min(text.size(), kLastTabColumn) * (stop - 1));
    for (const char ch : text) {
        if (ch != '\t') {
            expanded += ch;
        } else if (expanded.size() < kLastTabColumn) {
            expanded.append(stop - expanded.size() % stop, ' ');
        } else {
            expanded += ' ';
        }
    }
    text = std::move(expanded);
}

// Players paste levels from web pages and word processors, which bring no-break spaces and
// full-width colons into otherwise plain rows and keyword lines.
void NormaliseLookalikes(std::string& text) {
    static constexpr std::array<std::string_view, 3> kColons = {"\xEF\xBC\x9A", "\xEF\xB9\x95",
                                                                "\xEF\xB8\x93"};
    const std::string_view source = text;
    std::string out;
    out.reserve(source.size());
    size_t pos = 0;
    while (pos < source.size()) {
        const std::string_view rest = source.substr(pos);
        if (rest.starts_with("\xC2\xA0")) {
            out += ' ';
            pos += 2;
        } else if (std::any_of(kColons.begin(), kColons.end(),
                               [&](std::string_view colon) { return rest.starts_with(colon); })) {
            out += ':';
            pos += 3;
        } else {
            out += source[pos];
            ++pos;
        }
    }
    text = std::move(out);
}

// Looks for a byte-order mark at the start of the first line read; returns its length.
size_t DetectEncoding(std::span<const uint8_t> bytes, uint8_t flags, int32_t& encoding) {
    if (!(flags & STREAM_DETECT_BOM) || encoding != ENC_UNKNOWN) {
        return 0;
    }
    for (const r_ByteOrderMark& mark : kByteOrderMarks) {
        if (bytes.size() >= mark.length &&
            std::equal(mark.bytes.begin(), mark.bytes.begin() + mark.length, bytes.begin())) {
            encoding = mark.encoding;
            return mark.length;
        }
    }
    encoding = (flags & STREAM_UNDECIDED_WITHOUT_BOM) ? ENC_UNDECIDED : ENC_CODEPAGE;
    return 0;
}

} // namespace

bool c_File::AtEnd() {
    return Tell() >= Size();
}

bool c_File::ReadNextLine(std::string& text, int tabSize) {
    text.clear();
    const uint32_t start = Tell();
    if (!IsOpen() || state == STREAM_SYSTEM_ERROR || start >= Size()) {
        return false;
    }
    const std::optional<size_t> consumed = ReadLineAt(start, &text, tabSize);
    if (!consumed || *consumed == 0) {
        return false;
    }
    Seek(static_cast<int64_t>(start) + static_cast<int64_t>(*consumed), 0);
    return state != STREAM_SYSTEM_ERROR;
}

bool c_File::Lock(uint32_t, uint32_t) {
    return true;
}

bool c_File::Unlock(uint32_t, uint32_t) {
    return true;
}

bool c_File::ReadLine(std::string* text, int tabSize) {
    if (text != nullptr) {
        text->clear();
    }
    if (!IsOpen()) {
        return false;
    }
    const uint32_t start = Tell();
    if (state == STREAM_SYSTEM_ERROR) {
        return false;
    }
    const std::optional<size_t> consumed = ReadLineAt(start, text, tabSize);
    if (!consumed) {
        return false;
    }
    Seek(static_cast<int64_t>(start) + static_cast<int64_t>(*consumed), 0);
    return state != STREAM_SYSTEM_ERROR;
}

std::optional<size_t> c_File::ReadLineAt(uint32_t start, std::string* text, int tabSize) {
    std::optional<r_ByteView> view = ViewFrom(start, kFirstWindow);
    if (!view) {
        return std::nullopt;
    }
    const size_t markLength = DetectEncoding(view->bytes, flags, encoding);

    uint8_t seen = 0;
    r_LineEnd lineEnd = FindLineEndFor(encoding, view->bytes, view->reachesEnd, markLength, seen);
    while (!lineEnd.decided) {
        if (view->bytes.size() >= kMaxWindow) {
            lineEnd = {true, lineEnd.scannedUpTo, lineEnd.scannedUpTo, lineEnd.scannedUpTo};
            break;
        }
        const size_t grown =
            std::min<size_t>(std::max<size_t>(view->bytes.size() * 2, kFirstWindow), kMaxWindow);
        view = ViewFrom(start, static_cast<uint32_t>(grown));
        if (!view) {
            return std::nullopt;
        }
        lineEnd =
            FindLineEndFor(encoding, view->bytes, view->reachesEnd, lineEnd.scannedUpTo, seen);
    }

    if (text != nullptr) {
        const std::span<const uint8_t> content =
            view->bytes.subspan(markLength, lineEnd.contentEnd - markLength);
        if (encoding == ENC_UTF16BE || encoding == ENC_UTF16LE) {
            *text = Utf16ToUtf8(content, encoding == ENC_UTF16BE);
        } else {
            text->assign(reinterpret_cast<const char*>(content.data()), content.size());
        }
        if ((seen & BYTE_TAB) != 0) {
            ExpandTabs(*text, tabSize);
        }
        if ((seen & BYTE_LOOKALIKE_LEAD) != 0 && encoding >= ENC_UNDECIDED &&
            !(flags & STREAM_KEEP_LOOKALIKES)) {
            NormaliseLookalikes(*text);
        }
    }
    return lineEnd.consumed;
}
