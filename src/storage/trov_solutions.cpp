/*
 * Keeps a level's solutions in a player file. AddSolution takes tree B's lock, finds or adds the
 * level record and reads its solution list. It refills the level's store from the stored records,
 * offers the new solution by the retention counts, writes the new record, and then writes back a
 * list of kept entries and man positions, freeing dropped records. LoadSolutions only reads and
 * takes no lock. DeleteSolution, under the lock, rewrites the list without the matching records.
 * Once the lock is held, a failed write step marks the update as failed through the lock guard
 * before the lock is released.
 */
#include "storage/trov_solutions.h"

#include "core/level.h"
#include "core/normalised_level.h"
#include "core/trovask_solution.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Another copy of the program holds tree B only for the moment of one change.
constexpr int kLockAttempts = 100;
// With 100 attempts, this pause gives up after about a second of waiting.
constexpr std::chrono::milliseconds kLockPause{10};

// Tree B's lock, taken with a short retry and released on every way out. A failed step makes the
// whole update roll back when the lock is released.
class c_LevelTreeLock {
public:
    // Tries until the lock is taken or the attempts run out, pausing only after a failed try.
    explicit c_LevelTreeLock(c_TrovFile& file) : file_(file) {
        for (int attempt = 0; attempt < kLockAttempts && !locked_; ++attempt) {
            locked_ = file_.Levels().LockTree();
            if (!locked_) {
                std::this_thread::sleep_for(kLockPause);
            }
        }
    }
    // Does nothing when the lock was never taken. A failed update is reported to the block file
    // before the tree is unlocked.
    ~c_LevelTreeLock() {
        if (locked_) {
            if (failed_) {
                file_.Blocks().FailUpdate();
            }
            file_.Levels().UnlockTree();
        }
    }
    c_LevelTreeLock(const c_LevelTreeLock&) = delete;
    c_LevelTreeLock& operator=(const c_LevelTreeLock&) = delete;

    bool Locked() const { return locked_; }
    // Returns false so that callers can write "return lock.Fail();" or "Write(...) ||
    // lock.Fail()".
    bool Fail() {
        failed_ = true;
        return false;
    }

private:
    c_TrovFile& file_;
    bool locked_ = false;
    bool failed_ = false;
};

// List entries are odd for man positions (cell × 2 + 1) and even for record offsets; for example,
// 7 is cell 3.
bool IsManPosition(uint32_t entry) {
    return (entry & 1) != 0;
}

// The board pointer points into the level's normalised form and is only valid while that form is.
struct r_LevelKey {
    uint32_t checksum = 0;
    const std::vector<uint8_t>* board = nullptr;
};

std::optional<r_LevelKey> KeyOf(c_TrovaskLevel& level) {
    const r_NormalisedForm& form = NormalisedForm(level);
    // A level with no packed board has no key, and every caller then returns false.
    if (form.packedBoard.empty()) {
        return std::nullopt;
    }
    return r_LevelKey{LevelChecksum(level), &form.packedBoard};
}

// The level's remembered man positions: those of the list first, then the level's own, each
// once, and only cells of the normalised board.
void RebuildManPositions(c_TrovaskLevel& level, const t_TrovListEntries& entries) {
    const r_NormalisedForm& form = NormalisedForm(level);
    const int64_t cells = int64_t{form.width} * form.height;
    std::vector<int32_t> positions;
    // Drops cells off the board and repeats. With list entries 9 and 5 (cells 4 and 2) and level
    // positions {2, 6}, the result is {4, 2, 6}.
    auto remember = [&](int64_t cell) {
        if (cell >= 0 && cell < cells &&
            std::find(positions.begin(), positions.end(), cell) == positions.end()) {
            positions.push_back(static_cast<int32_t>(cell));
        }
    };
    for (const uint32_t entry : entries) {
        if (IsManPosition(entry)) {
            remember(entry / 2);
        }
    }
    for (const int32_t cell : level.manPositions) {
        remember(cell);
    }
    level.manPositions = std::move(positions);
}

// A stored solution as offered to the level; null when its record cannot be read.
struct r_StoredSolution {
    uint32_t offset = 0;
    std::shared_ptr<c_TrovaskSolution> solution;
};

std::vector<r_StoredSolution> OfferStoredSolutions(c_TrovFile& file, c_TrovaskLevel& level,
                                                   const t_TrovListEntries& entries,
                                                   const r_RetentionCounts& counts,
                                                   uint32_t checksum) {
    // Clears the store first, so it holds only this list's records and whatever is offered after
    // this call. Returns one item per record entry, in list order.
    level.SolutionStore().Clear();
    RebuildManPositions(level, entries);
    std::vector<r_StoredSolution> stored;
    for (const uint32_t entry : entries) {
        if (IsManPosition(entry)) {
            continue;
        }
        r_StoredSolution offered{entry, nullptr};
        if (const std::optional<r_TrovSolutionRecord> record = file.ReadSolution(entry)) {
            offered.solution = SolutionFromRecord(*record);
            // Ties the object back to its record, so a later merge or delete can find it.
            offered.solution->databasePosition = entry;
            offered.solution->databaseKey = checksum;
            AddToStore(level, offered.solution, counts);
        }
        stored.push_back(std::move(offered));
    }
    return stored;
}

// Compares pointers: a solution counts as kept only when that very object is still in the store.
bool IsKept(const c_TrovaskLevel& level, const std::shared_ptr<c_TrovaskSolution>& solution) {
    const t_SolutionList& all = level.SolutionStore().All();
    return std::find(all.begin(), all.end(), solution) != all.end();
}

// The list as written back: the kept solutions in their old order, records that cannot be read
// left as they are, then the new solution and the man positions. Records no list keeps are
// freed.
bool ListAfterMerge(c_TrovFile& file, const c_TrovaskLevel& level,
                    const std::vector<r_StoredSolution>& stored, uint32_t newOffset,
                    t_TrovListEntries& entries) {
    std::vector<uint32_t> seen;
    for (const r_StoredSolution& offered : stored) {
        // A damaged list may name one record twice; it is kept or freed once.
        if (std::find(seen.begin(), seen.end(), offered.offset) != seen.end()) {
            continue;
        }
        seen.push_back(offered.offset);
        // Records that could not be read stay in the list untouched. Readable ones that the store
        // dropped are freed, and a failed free stops the merge.
        if (!offered.solution || IsKept(level, offered.solution)) {
            entries.push_back(offered.offset);
        } else if (!file.FreeSpace().FreeBlock(offered.offset)) {
            return false;
        }
    }
    // The new record follows the old kept ones, and man positions come last; for example, cell 4
    // is written as 9.
    entries.push_back(newOffset);
    for (const int32_t cell : level.manPositions) {
        entries.push_back(static_cast<uint32_t>(cell) * 2 + 1);
    }
    return true;
}

// Two solutions are the same when their counters and packed moves are both equal.
bool SameSolution(const c_TrovaskSolution& a, const c_TrovaskSolution& b) {
    return a.counters == b.counters && SamePackedMoves(a, b);
}

} // namespace

bool AddSolution(c_TrovFile& file, c_TrovaskLevel& level, const r_RetentionCounts& counts,
                 const std::shared_ptr<c_TrovaskSolution>& solution) {
    const std::optional<r_LevelKey> key = KeyOf(level);
    if (!file.IsOpen() || !key) {
        return false;
    }
    // Taken before AddLevel, which may write a new level record.
    c_LevelTreeLock lock(file);
    if (!lock.Locked()) {
        return false;
    }
    // The offset of the level record, found or newly added; 0 on failure.
    const uint32_t levelOffset = file.Levels().AddLevel(key->checksum, *key->board);
    if (levelOffset == 0) {
        return lock.Fail();
    }
    const uint32_t head = file.ListHeadOffset(levelOffset);
    const std::optional<r_LevelRecord> levelRecord = file.Levels().ReadLevelRecord(levelOffset);
    // A head of 0 means the level record could not be read, so there is no list.
    const std::optional<t_TrovListEntries> entries = head ? file.ReadList(head) : std::nullopt;
    if (!solution || solution->PackedBytes().empty() || !levelRecord || !entries) {
        return false;
    }
    const std::vector<r_StoredSolution> stored =
        OfferStoredSolutions(file, level, *entries, counts, key->checksum);
    // Offered after the stored solutions, so the retention counts weigh it against them. When it
    // is not kept, nothing of it is written.
    if (!AddToStore(level, solution, counts)) {
        return false;
    }
    solution->levelStamp = levelRecord->stamp;
    solution->databaseKey = key->checksum;
    // WriteSolution returns 0 when the record could not be written.
    solution->databasePosition =
        file.WriteSolution(SolutionToRecord(*solution, levelRecord->stamp));
    t_TrovListEntries merged;
    if (solution->databasePosition == 0 ||
        !ListAfterMerge(file, level, stored, solution->databasePosition, merged) ||
        !file.WriteList(head, merged)) {
        // Cleared so the caller never holds the offset of a record from a failed update.
        solution->databasePosition = 0;
        return lock.Fail();
    }
    return true;
}

r_OfferedSolution AddSolvingMoves(c_TrovFile& file, c_TrovaskLevel& level,
                                  const r_RetentionCounts& counts, std::string_view moves,
                                  const t_SolutionErrorReport& reportError) {
    r_OfferedSolution offered;
    auto record = std::make_shared<c_TrovaskSolution>();
    // On failure the result has no record and kept stays false; StoreMovesIntoSolution reports the
    // errors itself.
    if (!StoreMovesIntoSolution(level, *record, moves, nullptr, true, reportError)) {
        return offered;
    }
    offered.record = record;
    offered.kept = AddSolution(file, level, counts, record);
    return offered;
}

bool LoadSolutions(c_TrovFile& file, c_TrovaskLevel& level, const r_RetentionCounts& counts) {
    // Cleared before any check, so every false return leaves an empty store.
    level.SolutionStore().Clear();
    const std::optional<r_LevelKey> key = KeyOf(level);
    if (!file.IsOpen() || !key) {
        return false;
    }
    const uint32_t levelOffset = file.Levels().FindLevel(key->checksum, *key->board);
    const uint32_t head = levelOffset ? file.ListHeadOffset(levelOffset) : 0;
    const std::optional<t_TrovListEntries> entries = head ? file.ReadList(head) : std::nullopt;
    if (!entries) {
        return false;
    }
    // Only the store's contents matter here; the list of offered records is not needed.
    OfferStoredSolutions(file, level, *entries, counts, key->checksum);
    return !level.SolutionStore().All().empty();
}

bool DeleteSolution(c_TrovFile& file, c_TrovaskLevel& level, const c_TrovaskSolution& solution) {
    const std::optional<r_LevelKey> key = KeyOf(level);
    if (!file.IsOpen() || !key) {
        return false;
    }
    c_LevelTreeLock lock(file);
    // Without the lock the offset stays 0, and the call returns false before reading the list.
    const uint32_t levelOffset =
        lock.Locked() ? file.Levels().FindLevel(key->checksum, *key->board) : 0;
    const uint32_t head = levelOffset ? file.ListHeadOffset(levelOffset) : 0;
    const std::optional<t_TrovListEntries> entries = head ? file.ReadList(head) : std::nullopt;
    if (!entries) {
        return false;
    }
    t_TrovListEntries remaining;
    for (const uint32_t entry : *entries) {
        // Man positions and unreadable records are always kept. Each readable record is made into
        // a solution object to be compared.
        const std::optional<r_TrovSolutionRecord> record =
            IsManPosition(entry) ? std::nullopt : file.ReadSolution(entry);
        if (!record || !SameSolution(*SolutionFromRecord(*record), solution)) {
            remaining.push_back(entry);
        }
    }
    // When nothing matched, the list is not rewritten.
    if (remaining.size() == entries->size()) {
        return false;
    }
    // Only the list is rewritten, and the removed records' blocks are not freed.
    return file.WriteList(head, remaining) || lock.Fail();
}
