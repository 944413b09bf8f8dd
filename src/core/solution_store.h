#pragma once

#include "core/trovask_solution.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class c_TrovaskLevel;

// How many solutions to preserve per measure (0 keeps no list for that measure) and whether the
// moves are compared as moves plus pushes ("pushAddsMove").
struct r_RetentionCounts {
    std::array<int32_t, MEASURE_COUNT> preserved{1, 1, 1, 1, 1};
    bool pushAddsMove = false;
};

// The largest count a player may choose to preserve per measure.
inline constexpr int32_t MAX_PRESERVED_SOLUTIONS = 10000;

using t_SolutionList = std::vector<std::shared_ptr<c_TrovaskSolution>>;

// The best solutions of one level: one list per measure, best first, one list per remembered man
// position (sorted by moves), and the list of every distinct solution any of them keeps, sorted by
// pushes. A record lives as long as a list holds it.
class c_SolutionStore {
public:
    const t_SolutionList& All() const { return all_; }
    const t_SolutionList& Best(E_MEASURE measure) const { return best_[measure]; }
    size_t ManPositionLists() const { return manPositions_.size(); }
    const t_SolutionList& ForManPosition(size_t index) const { return manPositions_.at(index); }

    // Offers a record to the lists by the retention counts; manPositionRecords holds for each man
    // position the same solution counted from there (null where it cannot start there). Returns
    // true when the record was new to the list of all solutions.
    bool Add(const std::shared_ptr<c_TrovaskSolution>& record,
             std::span<const std::shared_ptr<c_TrovaskSolution>> manPositionRecords,
             const r_RetentionCounts& counts);

    void Clear();

    // Positions of the level's record in the player database.
    std::vector<uint32_t> databasePositions;

private:
    std::shared_ptr<c_TrovaskSolution> HeldOnce(const std::shared_ptr<c_TrovaskSolution>& record,
                                                bool pushAddsMove, bool& newToAll);
    bool IsHeld(const c_TrovaskSolution& record, bool pushAddsMove) const;
    void Release(const std::shared_ptr<c_TrovaskSolution>& record, bool pushAddsMove);

    t_SolutionList all_;
    std::array<t_SolutionList, MEASURE_COUNT> best_;
    std::vector<t_SolutionList> manPositions_;
};

// Shows a message the user must see (through the platform's message box, with the error icon).
using t_SolutionErrorReport = std::function<void(std::string_view message)>;

inline constexpr std::string_view OPTIMIZE_ERROR_TEXT =
    "Internal error during optimize!\nPlease report to author!";

// Stores a move string, played from the level's own man cell in the level's orientation, into
// the record in the normalised orientation: the forced steps out of dead ends are taken off, the
// walk from the canonical man cell put in front, the letters turned into the normalised
// orientation and replayed on the normalised board. With cleanUp the string is cleaned first and
// the record gets the cleaned replay as its packed moves and the replay's counters; on a board
// with symmetries the best of the solution's mirror images, so that every orientation of the
// level stores the same record. Without it,
// and with counters given, only the walk before the first push is measured again on top of them.
// On failure the error is reported with OPTIMIZE_ERROR_TEXT, the record stays as it was and false
// is returned.
bool StoreMovesIntoSolution(c_TrovaskLevel& level, c_TrovaskSolution& record,
                            std::string_view moves, const r_SolutionCounters* counters,
                            bool cleanUp, const t_SolutionErrorReport& reportError);

// The moves of a record as they play on the level from its own man cell in its orientation: the
// forced steps, the walk to the canonical man cell and the unpacked moves, replayed so that the
// walk to the first push is the shortest one. None when the level has no normalised form or the
// moves do not solve it.
std::optional<std::string> SolutionMovesOnLevel(c_TrovaskLevel& level,
                                                const c_TrovaskSolution& record);

// Adds a record to the level's store (level.SolutionStore()), also counted from each of the level's
// remembered man positions. Returns true when the record was new to the list of all solutions.
bool AddToStore(c_TrovaskLevel& level, const std::shared_ptr<c_TrovaskSolution>& record,
                const r_RetentionCounts& counts);
