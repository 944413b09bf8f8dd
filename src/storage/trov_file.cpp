/*
 * Opens, creates and upgrades player files, converts solutions to and from their stored records,
 * and keeps lists of offsets in the file. Every tree member shares file_ and the free-space tree
 * freeSpace_. A list lives in a 24-byte head block of five entries plus a continuation offset, and
 * at most one continuation block. WriteList reuses or allocates that block and frees the old one
 * only after the head is rewritten. New blocks come from the free-space tree first, otherwise from
 * the file's end, and a failed open or create leaves the file closed.
 */
#include "storage/trov_file.h"

#include "core/trovask_solution.h"
#include "storage/little_endian.h"
#include "storage/variable_length_int.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

// Version 1 files carry kOldKind and are only recognised as old; version 2 and current files must
// carry kKind.
constexpr char kKind[8] = {'T', 'R', 'O', 'V', 'A', 'S', 'K', 0};
constexpr char kOldKind[8] = {'T', 'r', 'o', 'v', 'a', 's', 'k', 0};
// A list head holds this many 32-bit entries, followed by the continuation offset at byte 20.
constexpr size_t kHeadEntries = 5;
// The bit in a solution record's first byte that marks an extra value before the stamp.
constexpr uint8_t kExtraFlag = 0x40;

bool HasKind(std::span<const uint8_t> header, const char (&kind)[8]) {
    return std::memcmp(header.data() + trov_header::kKind, kind, sizeof kind) == 0;
}

// Writes exactly count little-endian words: entries beyond count are dropped, and missing ones
// stay zero.
std::vector<uint8_t> EntryBytes(std::span<const uint32_t> entries, size_t count) {
    std::vector<uint8_t> bytes(count * 4, 0);
    for (size_t i = 0; i < entries.size() && i < count; ++i) {
        PutLe32(bytes.data() + i * 4, entries[i]);
    }
    return bytes;
}

// Zero marks an empty slot, so it is skipped and cannot be kept as an entry; a trailing partial
// word is ignored.
void AppendNonZeroEntries(std::span<const uint8_t> bytes, t_TrovListEntries& entries) {
    for (size_t pos = 0; pos + 4 <= bytes.size(); pos += 4) {
        if (const uint32_t entry = GetLe32(bytes.data() + pos)) {
            entries.push_back(entry);
        }
    }
}

// The value is cut to 32 bits first, so -1 becomes 0xFFFFFFFF and then 0x7FFF.
uint32_t CounterToStore(int64_t value) {
    return StoredCounterValue(static_cast<uint32_t>(value));
}

} // namespace

// Everything after the magic, version, kind, creation time and player id stays zero.
std::vector<uint8_t> NewTrovHeader(uint32_t createdSeconds, uint32_t playerId) {
    std::vector<uint8_t> header(kStoreHeaderSize, 0);
    std::copy(TROV_MAGIC.begin(), TROV_MAGIC.end(), header.begin());
    header[trov_header::kVersion] = TROV_CURRENT_VERSION;
    std::memcpy(header.data() + trov_header::kKind, kKind, sizeof kKind);
    PutLe32(header.data() + trov_header::kCreated, createdSeconds);
    PutLe32(header.data() + trov_header::kPlayerId, playerId);
    return header;
}

// Three bytes come from the random value XORed with magic bytes, the third with its top bit forced
// before the XOR; the fourth makes all four sum to 0 modulo 256. Example: if b0 + b1 + b2 is
// 0x1F0, b3 is 0x10; when the low byte of the sum is 0, 256 is cast to 0.
uint32_t PlayerIdFromRandom(uint32_t random) {
    const auto b0 = static_cast<uint8_t>((random & 0xFF) ^ TROV_MAGIC[2]);
    const auto b1 = static_cast<uint8_t>(((random >> 8) & 0xFF) ^ TROV_MAGIC[1]);
    const auto b2 = static_cast<uint8_t>((((random >> 16) & 0xFF) | 0x80) ^ TROV_MAGIC[0]);
    const auto b3 = static_cast<uint8_t>(256 - ((b0 + b1 + b2) & 0xFF));
    const uint8_t id[4] = {b0, b1, b2, b3};
    return GetLe32(id);
}

// Values with the top bit set keep only their low 15 bits; smaller values are unchanged.
uint32_t StoredCounterValue(uint32_t stored) {
    return (stored & 0x80000000u) ? stored & 0x7FFF : stored;
}

std::vector<uint8_t> EncodeSolutionRecord(const r_TrovSolutionRecord& record) {
    // Layout: flag byte and kind byte, then the extra value when present, the stamp, the moves
    // length, the moves, the counter count and each counter, with all numbers as variable-length
    // integers.
    std::vector<uint8_t> bytes = {record.extra ? kExtraFlag : uint8_t{0}, TROV_SOLUTION_KIND};
    if (record.extra) {
        AppendVarInt(bytes, *record.extra);
    }
    AppendVarInt(bytes, record.levelStamp);
    AppendVarInt(bytes, static_cast<uint32_t>(record.moves.size()));
    bytes.insert(bytes.end(), record.moves.begin(), record.moves.end());
    AppendVarInt(bytes, static_cast<uint32_t>(record.counters.size()));
    for (const uint32_t counter : record.counters) {
        AppendVarInt(bytes, StoredCounterValue(counter));
    }
    return bytes;
}

std::optional<r_TrovSolutionRecord> DecodeSolutionRecord(std::span<const uint8_t> data) {
    if (data.size() < 2 || data[1] != TROV_SOLUTION_KIND) {
        return std::nullopt;
    }
    r_TrovSolutionRecord record;
    size_t pos = 2;
    // Only this bit of the first byte is looked at.
    if (data[0] & kExtraFlag) {
        record.extra = ReadVarInt(data, pos);
        if (!record.extra) {
            return std::nullopt;
        }
    }
    const std::optional<uint32_t> stamp = ReadVarInt(data, pos);
    const std::optional<uint32_t> length = stamp ? ReadVarInt(data, pos) : std::nullopt;
    if (!length || data.size() - pos < *length) {
        return std::nullopt;
    }
    record.levelStamp = *stamp;
    const auto moves = data.begin() + static_cast<std::ptrdiff_t>(pos);
    record.moves.assign(moves, moves + *length);
    pos += *length;
    const std::optional<uint32_t> count = ReadVarInt(data, pos);
    if (!count) {
        return std::nullopt;
    }
    // Every stored counter is read, so a bad integer still fails the record. Counters past the
    // array's size are dropped, and missing ones keep the record's default values.
    for (uint32_t i = 0; i < *count; ++i) {
        const std::optional<uint32_t> counter = ReadVarInt(data, pos);
        if (!counter) {
            return std::nullopt;
        }
        if (i < record.counters.size()) {
            record.counters[i] = StoredCounterValue(*counter);
        }
    }
    return record;
}

r_TrovSolutionRecord SolutionToRecord(const c_TrovaskSolution& solution, uint32_t levelStamp) {
    r_TrovSolutionRecord record;
    record.levelStamp = levelStamp;
    const std::span<const uint8_t> moves = solution.PackedBytes();
    record.moves.assign(moves.begin(), moves.end());
    const r_SolutionCounters& c = solution.counters;
    // This order is the stored order, and SolutionFromRecord reads the counters back by index in
    // the same order.
    record.counters = {CounterToStore(c.firstPushCell), CounterToStore(c.initialWalk),
                       CounterToStore(c.pushes),        CounterToStore(c.moves),
                       CounterToStore(c.inlines),       CounterToStore(c.changes),
                       CounterToStore(c.sessions)};
    return record;
}

std::shared_ptr<c_TrovaskSolution> SolutionFromRecord(const r_TrovSolutionRecord& record) {
    auto solution = std::make_shared<c_TrovaskSolution>();
    solution->levelStamp = record.levelStamp;
    solution->packedMoves = std::make_shared<const std::vector<uint8_t>>(record.moves);
    const std::array<uint32_t, 7>& c = record.counters;
    solution->counters = {
        static_cast<int32_t>(c[0]), static_cast<int32_t>(c[1]), c[2], c[3], c[4], c[5], c[6]};
    return solution;
}

// The three level trees share kLevelLock, so locking any of them takes the same byte.
c_TrovFile::c_TrovFile()
    : freeSpace_(file_, trov_header::kFreeSlot, trov_header::kFreeLock),
      levelsA_(file_, &freeSpace_, trov_header::kLevelSlotA, trov_header::kLevelLock),
      levelsB_(file_, &freeSpace_, trov_header::kLevelSlotB, trov_header::kLevelLock),
      levelsC_(file_, &freeSpace_, trov_header::kLevelSlotC, trov_header::kLevelLock),
      intOptions_(file_, &freeSpace_, trov_header::kIntSlot, trov_header::kIntLock),
      strOptions_(file_, &freeSpace_, trov_header::kStrSlot, trov_header::kStrLock),
      keyCommands_(file_, &freeSpace_, trov_header::kKeySlot, trov_header::kKeyLock) {}

c_TrovFile::~c_TrovFile() {
    Close();
}

void c_TrovFile::Close() {
    file_.Close();
    playerId = 0;
}

int c_TrovFile::Open(const std::string& path, int mode) {
    return OpenWith(path, OPEN_READ_WRITE, mode);
}

int c_TrovFile::OpenForReading(const std::string& path) {
    // Passes a mode other than TROV_OPEN_UPGRADING, so a version 2 file is reported as
    // TROV_VERSION_2 and not rewritten.
    return OpenWith(path, OPEN_READ, TROV_OPEN_WITHOUT_KEYS);
}

int c_TrovFile::OpenWith(const std::string& path, uint32_t openMode, int mode) {
    // Any file already open is closed first, and a header result other than TROV_OPEN_OK closes
    // the new one too.
    Close();
    if (!file_.Open(path, OPEN_EXISTING | openMode | OPEN_SHARE_READ | OPEN_SHARE_WRITE)) {
        return TROV_CANNOT_OPEN;
    }
    const int result = ReadHeader(mode);
    if (result != TROV_OPEN_OK) {
        Close();
    }
    return result;
}

int c_TrovFile::ReadHeader(int mode) {
    // An empty file is reported as not a player file, and a file shorter than the header as
    // unreadable.
    if (file_.Size() == 0) {
        return TROV_NOT_A_PLAYER_FILE;
    }
    std::vector<uint8_t> header(kStoreHeaderSize);
    if (file_.Size() < kStoreHeaderSize || !file_.ReadAt(0, header)) {
        return TROV_HEADER_UNREADABLE;
    }
    if (!std::equal(TROV_MAGIC.begin(), TROV_MAGIC.end(), header.begin())) {
        return TROV_NOT_A_PLAYER_FILE;
    }
    // Version 1 is only reported. Version 2 reaches the upgrade below only in TROV_OPEN_UPGRADING
    // mode, and the current version opens as it is.
    switch (header[trov_header::kVersion]) {
    case 1:
        return HasKind(header, kOldKind) ? TROV_OLD_PLAYER_FILE : TROV_NOT_A_PLAYER_FILE;
    case 2:
        if (!HasKind(header, kKind)) {
            return TROV_NOT_A_PLAYER_FILE;
        }
        if (mode != TROV_OPEN_UPGRADING) {
            return TROV_VERSION_2;
        }
        break;
    case TROV_CURRENT_VERSION:
        if (!HasKind(header, kKind)) {
            return TROV_NOT_A_PLAYER_FILE;
        }
        return TROV_OPEN_OK;
    default:
        return TROV_NOT_A_PLAYER_FILE;
    }
    // The upgrade rewrites only the first kUpgradedPart bytes, now holding the new version byte,
    // inside an update. Success is judged by UpdateFailed, and EndUpdate runs either way.
    header[trov_header::kVersion] = TROV_CURRENT_VERSION;
    if (!file_.BeginUpdate()) {
        return TROV_HEADER_NOT_WRITTEN;
    }
    file_.WriteAt(0, std::span<const uint8_t>(header.data(), trov_header::kUpgradedPart));
    const bool written = !file_.UpdateFailed();
    file_.EndUpdate();
    return written ? TROV_OPEN_OK : TROV_HEADER_NOT_WRITTEN;
}

int c_TrovFile::Create(const std::string& path) {
    Close();
    // OPEN_CREATE_NEW makes an existing path fail with TROV_CANNOT_OPEN.
    if (!file_.Open(path, OPEN_CREATE_NEW | OPEN_READ_WRITE | OPEN_SHARE_READ | OPEN_SHARE_WRITE)) {
        return TROV_CANNOT_OPEN;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds =
        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    // The generator is seeded from the clock's ticks, and only its first output feeds the player
    // id.
    std::mt19937 random(static_cast<uint32_t>(now.count()));
    const std::vector<uint8_t> header = NewTrovHeader(seconds, PlayerIdFromRandom(random()));
    // A file whose header could not be written is closed and removed; the error_code overload
    // keeps remove from throwing.
    if (!file_.WriteAt(0, header)) {
        Close();
        std::error_code error;
        std::filesystem::remove(path, error);
        return TROV_HEADER_NOT_WRITTEN;
    }
    // Reopening through Open runs the header check on what was just written, and any failure there
    // is reported as TROV_FILE_NOT_REOPENED.
    const int reopened = Open(path, TROV_OPEN);
    return reopened == TROV_OPEN_OK ? TROV_OPEN_OK : TROV_FILE_NOT_REOPENED;
}

// MakeValue writes the list head right behind the level record, so the head is at the level offset
// plus the record block's size; the result is 0 when the level block is not a record.
uint32_t c_TrovFile::ListHeadOffset(uint32_t levelOffset) {
    const std::optional<r_BlockHead> head = file_.ReadBlockHead(levelOffset);
    return head && head->type == BLOCK_RECORD ? levelOffset + head->size : 0;
}

// Returns the sixth word of the head, or 0 when the head cannot be read or is short; unlike
// ReadList, the block type is not checked.
uint32_t c_TrovFile::ContinuationOffset(uint32_t headOffset) {
    const std::optional<r_BlockRecord> head = file_.ReadRecord(headOffset);
    return head && head->data.size() >= TROV_LIST_HEAD_LENGTH
               ? GetLe32(head->data.data() + kHeadEntries * 4)
               : 0;
}

std::optional<t_TrovListEntries> c_TrovFile::ReadList(uint32_t headOffset) {
    const std::optional<r_BlockRecord> head = file_.ReadRecord(headOffset);
    if (!head || head->type != BLOCK_RECORD || head->data.size() < TROV_LIST_HEAD_LENGTH) {
        return std::nullopt;
    }
    t_TrovListEntries entries;
    AppendNonZeroEntries(std::span(head->data).first(kHeadEntries * 4), entries);
    const uint32_t continuation = GetLe32(head->data.data() + kHeadEntries * 4);
    // A continuation that is not a continuation block fails the whole read, and the head's entries
    // are not returned alone.
    if (continuation != 0) {
        const std::optional<r_BlockRecord> more = file_.ReadRecord(continuation);
        if (!more || more->type != BLOCK_CONTINUATION) {
            return std::nullopt;
        }
        AppendNonZeroEntries(more->data, entries);
    }
    return entries;
}

bool c_TrovFile::WriteList(uint32_t headOffset, const t_TrovListEntries& entries) {
    const uint32_t oldContinuation = ContinuationOffset(headOffset);
    uint32_t continuation = 0;
    // Only entries past the first five go to a continuation block; with five or fewer,
    // continuation stays 0.
    if (entries.size() > kHeadEntries) {
        const std::span<const uint32_t> rest = std::span(entries).subspan(kHeadEntries);
        const std::optional<r_BlockHead> old =
            oldContinuation ? file_.ReadBlockHead(oldContinuation) : std::nullopt;
        // The old block is reused when its capacity in bytes holds the rest. Example: eight
        // entries leave three, needing 12 bytes, so a block of capacity 16 is rewritten with a
        // fourth, zero word.
        if (old && old->type == BLOCK_CONTINUATION && old->Capacity() >= rest.size() * 4) {
            continuation = oldContinuation;
            // Padded to the block's whole capacity, so that the block keeps its size.
            if (!file_.WriteRecord(continuation, BLOCK_CONTINUATION,
                                   EntryBytes(rest, old->Capacity() / 4))) {
                return false;
            }
        } else {
            continuation = WriteNewBlock(BLOCK_CONTINUATION, EntryBytes(rest, rest.size()));
            if (continuation == 0) {
                return false;
            }
        }
    }
    // Six words: the first five entries, zero-padded, then the continuation offset, which
    // overwrites any sixth entry placed there.
    std::vector<uint8_t> head = EntryBytes(entries, kHeadEntries + 1);
    PutLe32(head.data() + kHeadEntries * 4, continuation);
    if (!file_.WriteRecord(headOffset, BLOCK_RECORD, head)) {
        return false;
    }
    // Freed only after the head is written and only when it is no longer the head's continuation,
    // so the head does not point to a freed block.
    if (oldContinuation != 0 && oldContinuation != continuation) {
        freeSpace_.FreeBlock(oldContinuation);
    }
    return true;
}

std::optional<r_TrovSolutionRecord> c_TrovFile::ReadSolution(uint32_t offset) {
    const std::optional<r_BlockRecord> record = file_.ReadRecord(offset);
    if (!record || record->type != BLOCK_RECORD) {
        return std::nullopt;
    }
    return DecodeSolutionRecord(record->data);
}

uint32_t c_TrovFile::WriteSolution(const r_TrovSolutionRecord& record) {
    return WriteNewBlock(BLOCK_RECORD, EncodeSolutionRecord(record));
}

uint32_t c_TrovFile::WriteNewBlock(uint8_t type, std::span<const uint8_t> data) {
    // A block from the free-space tree is tried first; a result of 0 means none, and the block is
    // then appended at the file's end.
    uint32_t offset = freeSpace_.TakeBlock(static_cast<uint32_t>(data.size()));
    if (offset == 0) {
        offset = file_.Size();
    }
    // Offsets inside the header are refused, which keeps 0 free to mean failure.
    return offset >= kStoreHeaderSize && file_.WriteRecord(offset, type, data) ? offset : 0;
}
