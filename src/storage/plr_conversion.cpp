/*
 * Converts old Trovask player files into solutions in a target file. The whole file is read, its
 * header is checked, and then records are walked depth first from the 256 root offsets, each
 * record linking a left and a right one. Each record's packed board becomes framed rows and its
 * packed moves a move string, which ConvertRecord turns into a level and solution for AddSolution,
 * counting levels, kept solutions and unusable records.
 */
#include "storage/plr_conversion.h"

#include "core/level.h"
#include "core/trovask_solution.h"
#include "storage/little_endian.h"
#include "storage/stream.h"
#include "storage/trov_solutions.h"

#include <cstring>
#include <set>

namespace {

constexpr uint32_t kOldHeaderSize = 1280;
// The table of 256 four-byte root offsets starts at byte 256 and so ends at byte 1280, the header
// size that CheckOldHeader demands first.
constexpr uint32_t kRootTable = 256;
constexpr uint32_t kRootCount = 256;
// Record head: left and right offsets at bytes 0 and 4, width, height and man's cell at 12, 14 and
// 16, board and move lengths at 18 and 20, with the board and moves following.
constexpr uint32_t kRecordHead = 24;
// Old player files held a few thousand levels; a larger file is no old player file.
constexpr uint32_t kLargestOldFile = 64u << 20;
constexpr uint32_t kOldFrame = 2;
constexpr std::string_view kOldMoveLetters = "lrudLRUD";

// The codes of a packed stream, most significant bits first; a rest too short for a code is
// dropped.
std::vector<uint8_t> Codes(std::span<const uint8_t> packed, int bits) {
    std::vector<uint8_t> codes;
    uint32_t buffer = 0;
    int held = 0;
    for (const uint8_t byte : packed) {
        // Keeping 16 bits is enough, because fewer than bits stay unread after each byte. With 3
        // bits, byte 0xB4 gives codes 5 and 5 and keeps two bits.
        buffer = (buffer << 8 | byte) & 0xFFFF;
        held += 8;
        while (held >= bits) {
            held -= bits;
            codes.push_back(static_cast<uint8_t>((buffer >> held) & ((1u << bits) - 1)));
        }
    }
    return codes;
}

struct r_OldRecord {
    uint32_t left = 0;
    uint32_t right = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t man = 0;
    std::span<const uint8_t> board;
    std::span<const uint8_t> moves;
};

std::optional<r_OldRecord> ReadOldRecord(std::span<const uint8_t> file, uint32_t offset) {
    if (offset >= file.size() || file.size() - offset < kRecordHead) {
        return std::nullopt;
    }
    const uint8_t* head = file.data() + offset;
    r_OldRecord record{GetLe32(head),
                       GetLe32(head + 4),
                       GetLe16(head + 12),
                       GetLe16(head + 14),
                       GetLe16(head + 16),
                       {},
                       {}};
    const uint32_t boardLength = GetLe16(head + 18);
    const uint32_t movesLength = GetLe16(head + 20);
    // Width, height and man are read as unsigned 16-bit values, so they are never negative. Both
    // lengths are at most 65535, so their sum cannot overflow, and any zero rejects the record.
    if (record.width == 0 || record.height == 0 || boardLength == 0 || movesLength == 0 ||
        file.size() - offset - kRecordHead < boardLength + movesLength) {
        return std::nullopt;
    }
    record.board = file.subspan(offset + kRecordHead, boardLength);
    record.moves = file.subspan(offset + kRecordHead + boardLength, movesLength);
    return record;
}

// The rows of the old board inside its two rings of walls, the man on his cell.
std::optional<std::vector<std::string>> OldBoardRows(const r_OldRecord& record) {
    std::string cells = UnpackOldBoard(record.board, record.width, record.height);
    // An empty string means too few cells were packed; a man index outside the board rejects the
    // record as well.
    if (cells.empty() || static_cast<size_t>(record.man) >= cells.size()) {
        return std::nullopt;
    }
    char& man = cells[static_cast<size_t>(record.man)];
    // A man on '.' becomes '+' and one on ' ' becomes '@'; on any other cell the record is
    // unusable.
    man = man == '.' ? '+' : man == ' ' ? '@' : man;
    if (man != '@' && man != '+') {
        return std::nullopt;
    }
    const auto frame = static_cast<size_t>(kOldFrame);
    // With the two-cell frame, width 5 and height 3 give 7 rows of 9 cells.
    const std::string wallRow(static_cast<size_t>(record.width) + 2 * frame, '#');
    std::vector<std::string> rows(frame, wallRow);
    for (int32_t row = 0; row < record.height; ++row) {
        rows.push_back(std::string(frame, '#') +
                       cells.substr(static_cast<size_t>(row * record.width),
                                    static_cast<size_t>(record.width)) +
                       std::string(frame, '#'));
    }
    rows.insert(rows.end(), frame, wallRow);
    return rows;
}

int CheckOldHeader(std::span<const uint8_t> file) {
    if (file.size() < kOldHeaderSize) {
        return PLR_SHORT_HEADER;
    }
    if (!std::equal(TROV_MAGIC.begin(), TROV_MAGIC.end(), file.begin()) || file[4] > 1 ||
        file[5] > 1) {
        return PLR_NOT_A_PLAYER_FILE;
    }
    const bool trovask = std::memcmp(file.data() + 16, "Trovask\0", 8) == 0;
    const bool senaria = std::memcmp(file.data() + 16, "Senaria\0", 8) == 0;
    return trovask || senaria ? PLR_CONVERTED : PLR_OTHER_KIND;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
    c_DiskFile file;
    if (!file.Open(path, OPEN_EXISTING | OPEN_READ | OPEN_SHARE_READ) ||
        file.Size() > kLargestOldFile) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(file.Size());
    if (file.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size()) {
        return std::nullopt;
    }
    return bytes;
}

void ConvertRecord(const r_OldRecord& record, c_TrovFile& target, const r_RetentionCounts& counts,
                   r_PlrConversion& conversion) {
    const std::optional<std::vector<std::string>> rows = OldBoardRows(record);
    c_SqrTrovaskLevel level;
    auto solution = std::make_shared<c_TrovaskSolution>();
    if (!rows || !level.BuildBoardFromRows(*rows) ||
        !StoreMovesIntoSolution(level, *solution, UnpackOldMoves(record.moves), nullptr, true,
                                {})) {
        ++conversion.unusable;
        return;
    }
    ++conversion.levels;
    if (AddSolution(target, level, counts, solution)) {
        ++conversion.kept;
    }
}

} // namespace

std::string UnpackOldBoard(std::span<const uint8_t> packed, int32_t width, int32_t height) {
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
    const std::vector<uint8_t> codes = Codes(packed, 3);
    std::string cells;
    for (size_t i = 0; i < codes.size() && cells.size() < size; ++i) {
        const bool last = i + 1 == codes.size();
        switch (codes[i]) {
        case 0:
            cells += ' ';
            break;
        case 1:
            cells += '$';
            break;
        case 2:
            cells += '.';
            break;
        case 3:
            cells += '*';
            break;
        case 4:
            cells += '#';
            break;
        case 5:
            // Code 5 followed by 4 gives five walls and uses both codes; otherwise it gives two
            // walls.
            cells.append(!last && codes[i + 1] == 4 ? 5 : 2, '#');
            i += !last && codes[i + 1] == 4 ? 1 : 0;
            break;
        case 6:
            // Codes 6 and 7 take the next code as a count: 6 then 2 gives 8 walls, and 7 then 2
            // gives 5 floors. As the last code, either gives a single cell.
            cells.append(last ? 1 : 6 + codes[++i], '#');
            break;
        default:
            cells.append(last ? 1 : 3 + codes[++i], ' ');
            break;
        }
    }
    if (cells.size() < size) {
        return {};
    }
    cells.resize(size);
    return cells;
}

std::string UnpackOldMoves(std::span<const uint8_t> packed) {
    const std::vector<uint8_t> codes = Codes(packed, 4);
    std::string moves;
    for (size_t i = 0; i < codes.size(); ++i) {
        // Codes 0-7 are one move each. Codes 8-15 repeat move code&7 by the next code plus 3, so 9
        // then 2 gives "rrrrr". A run code without its count is dropped.
        const char letter = kOldMoveLetters[codes[i] & 7];
        if (codes[i] < 8) {
            moves += letter;
        } else if (i + 1 < codes.size()) {
            moves.append(codes[++i] + 3u, letter);
        }
    }
    return moves;
}

r_PlrConversion ConvertOldPlayerFile(const std::string& oldPath, c_TrovFile& target,
                                     const r_RetentionCounts& counts) {
    r_PlrConversion conversion;
    const std::optional<std::vector<uint8_t>> file = ReadWholeFile(oldPath);
    if (!file) {
        conversion.result = PLR_NOT_A_PLAYER_FILE;
        return conversion;
    }
    conversion.result = CheckOldHeader(*file);
    // Senaria headers also pass CheckOldHeader, but only Trovask files are walked; a Senaria file
    // returns PLR_CONVERTED with nothing counted.
    if (conversion.result != PLR_CONVERTED || std::memcmp(file->data() + 16, "Trovask\0", 8) != 0) {
        return conversion;
    }
    // Depth first, each record once: a damaged file may link records in a loop.
    std::set<uint32_t> visited;
    std::vector<uint32_t> pending;
    // Roots are pushed from the last one, so root 0 is popped first. Pushing right before left
    // sends each left subtree out before its right.
    for (uint32_t root = kRootCount; root-- > 0;) {
        pending.push_back(GetLe32(file->data() + kRootTable + root * 4));
    }
    while (!pending.empty()) {
        const uint32_t offset = pending.back();
        pending.pop_back();
        // Offset 0 marks no link. An unreadable record is skipped, and its links are not followed.
        if (offset == 0 || !visited.insert(offset).second) {
            continue;
        }
        const std::optional<r_OldRecord> record = ReadOldRecord(*file, offset);
        if (!record) {
            continue;
        }
        ConvertRecord(*record, target, counts, conversion);
        pending.push_back(record->right);
        pending.push_back(record->left);
    }
    return conversion;
}
