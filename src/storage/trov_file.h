#pragma once

#include "storage/block_file.h"
#include "storage/empty_bin_tree.h"
#include "storage/int_options_btree.h"
#include "storage/key_command_btree.h"
#include "storage/object.h"
#include "storage/str_options_btree.h"
#include "storage/trov_btree.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class c_TrovaskSolution;

// Results of opening and creating a player file.
enum E_TROV_OPEN : int {
    TROV_OPEN_OK = 0,
    TROV_CANNOT_OPEN = -1,
    TROV_NOT_A_PLAYER_FILE = -2, // empty file, or wrong magic, version or kind
    TROV_HEADER_UNREADABLE = -3,
    TROV_HEADER_NOT_WRITTEN = -4,
    TROV_FILE_NOT_REOPENED = -5,
    TROV_OLD_PLAYER_FILE = 1, // version 1: to be converted
    TROV_VERSION_2 = 2,       // to be upgraded (open mode 3)
};

// Open modes of a player file.
inline constexpr int TROV_OPEN_WITHOUT_KEYS = -1;
inline constexpr int TROV_OPEN = 0;
inline constexpr int TROV_OPEN_UPGRADING = 3;

inline constexpr uint8_t TROV_CURRENT_VERSION = 3;
inline constexpr std::array<uint8_t, 4> TROV_MAGIC = {'Q', 'X', 'Z', 0};

// Where the header keeps the trees of a player file, and the lock byte of each.
namespace trov_header {
inline constexpr uint32_t kVersion = 4;
inline constexpr uint32_t kKind = 16;
inline constexpr uint32_t kCreated = 24;
inline constexpr uint32_t kPlayerId = 28;
inline constexpr uint32_t kLevelLock = 32;
inline constexpr uint32_t kFreeLock = 33;
inline constexpr uint32_t kIntLock = 34;
inline constexpr uint32_t kStrLock = 35;
inline constexpr uint32_t kKeyLock = 36;
inline constexpr uint32_t kFreeSlot = 48;
inline constexpr uint32_t kLevelSlotA = 64;
inline constexpr uint32_t kLevelSlotB = 80;
inline constexpr uint32_t kLevelSlotC = 96;
inline constexpr uint32_t kIntSlot = 112;
inline constexpr uint32_t kStrSlot = 128;
inline constexpr uint32_t kKeySlot = 144;
// The part of the header rewritten when a version-2 file is upgraded.
inline constexpr uint32_t kUpgradedPart = 32;
// The header's unused bytes, always zero: [first, end) ranges.
inline constexpr std::array<std::pair<uint32_t, uint32_t>, 2> kReservedRanges = {
    {{5, 16}, {160, 256}}};
} // namespace trov_header

// The header of a new player file: magic, current version, kind "TROVASK", the creation time and
// the player identifier; everything else zero.
std::vector<uint8_t> NewTrovHeader(uint32_t createdSeconds, uint32_t playerId);

// A player identifier from a random number: its low three bytes with bit 7 of the third set,
// each turned by a letter of the magic in reverse order, and a top byte that makes the four bytes
// add up to 0 modulo 256.
uint32_t PlayerIdFromRandom(uint32_t random);

// The solution-list entries of a level: offsets of solution records (even) and remembered man
// positions (cell × 2 + 1), zero entries dropped.
using t_TrovListEntries = std::vector<uint32_t>;

// A solution record of the file, as its bytes hold it.
struct r_TrovSolutionRecord {
    std::optional<uint32_t> extra; // present when flag bit 6 is set
    uint32_t levelStamp = 0;
    std::vector<uint8_t> moves;
    std::array<uint32_t, 7> counters{};
};

inline constexpr uint8_t TROV_SOLUTION_KIND = 14;
inline constexpr uint32_t TROV_LIST_HEAD_LENGTH = c_TrovBTree::kListHeadLength;

// A stored counter whose bit 31 is set (a negative number) stands for its low 15 bits. Files of
// other programs hold such values; this program never writes one but stores what it would read.
uint32_t StoredCounterValue(uint32_t stored);

std::vector<uint8_t> EncodeSolutionRecord(const r_TrovSolutionRecord& record);
// None when the bytes are cut short or the record is of another kind.
std::optional<r_TrovSolutionRecord> DecodeSolutionRecord(std::span<const uint8_t> data);

// The record of a solution object and back. The counters go in the order of the counters record.
r_TrovSolutionRecord SolutionToRecord(const c_TrovaskSolution& solution, uint32_t levelStamp);
std::shared_ptr<c_TrovaskSolution> SolutionFromRecord(const r_TrovSolutionRecord& record);

// An open player database: a block store with three level trees (only B is used), the free-space
// tree and the player's option trees, all in one file. The file may be shared with other running
// copies of the program; every change goes through the trees' locks and the file's updates.
class c_TrovFile : public c_Object {
public:
    c_TrovFile();
    ~c_TrovFile() override;
    c_TrovFile(const c_TrovFile&) = delete;
    c_TrovFile& operator=(const c_TrovFile&) = delete;

    // Opens an existing player file for reading and writing, shared with other copies of the
    // program. Returns an E_TROV_OPEN code; only TROV_OPEN_OK leaves the file open.
    int Open(const std::string& path, int mode);
    // Opens a current player file for reading only: nothing is upgraded and nothing written.
    int OpenForReading(const std::string& path);
    // Creates a new player file (it must not exist) and leaves it open. TROV_CANNOT_OPEN when it
    // exists or cannot be created.
    int Create(const std::string& path);
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }

    c_BlockFile& Blocks() { return file_; }
    c_EmptyBinTree& FreeSpace() { return freeSpace_; }
    c_TrovBTree& Levels() { return levelsB_; }
    c_IntOptionsBTree& IntOptions() { return intOptions_; }
    c_StrOptionsBTree& StrOptions() { return strOptions_; }
    c_KeyCommandBTree& KeyCommands() { return keyCommands_; }

    // Offset of the solution-list head of a level: the block behind its record; 0 when the level
    // record cannot be read.
    uint32_t ListHeadOffset(uint32_t levelOffset);
    // The entries of a list head and its continuation; none when either cannot be read.
    std::optional<t_TrovListEntries> ReadList(uint32_t headOffset);
    // Writes the entries back: the first five into the head in place, the others into the
    // continuation block (in place when it has room, else a new block, the old one freed).
    bool WriteList(uint32_t headOffset, const t_TrovListEntries& entries);

    // Reads the solution record at offset; none when the block is damaged or holds no solution.
    std::optional<r_TrovSolutionRecord> ReadSolution(uint32_t offset);
    // Writes a solution record into a free block of its exact size, else at the end of the file;
    // its offset, 0 on failure.
    uint32_t WriteSolution(const r_TrovSolutionRecord& record);
    // Writes a record into a free block of its exact size, else at the end of the file.
    uint32_t WriteNewBlock(uint8_t type, std::span<const uint8_t> data);

    // Copied into every solution object read from the file; 0 for a file that was opened.
    uint32_t playerId = 0;
    bool exportHashCodes = false;

private:
    int OpenWith(const std::string& path, uint32_t openMode, int mode);
    int ReadHeader(int mode);
    uint32_t ContinuationOffset(uint32_t headOffset);

    c_BlockFile file_;
    c_EmptyBinTree freeSpace_;
    c_TrovBTree levelsA_;
    c_TrovBTree levelsB_;
    c_TrovBTree levelsC_;
    c_IntOptionsBTree intOptions_;
    c_StrOptionsBTree strOptions_;
    c_KeyCommandBTree keyCommands_;
};
