#pragma once

#include "storage/object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The five measures of a solution, in the order of every table that lists them ("PMICS").
enum E_MEASURE : uint8_t {
    MEASURE_PUSHES = 0,
    MEASURE_MOVES = 1, // steps that are not pushes
    MEASURE_INLINES = 2,
    MEASURE_CHANGES = 3,
    MEASURE_SESSIONS = 4,
};

inline constexpr int MEASURE_COUNT = 5;

// The names of the measures as the user sees them, in measure order.
inline constexpr std::array<std::string_view, MEASURE_COUNT> MEASURE_NAMES = {
    "pushes", "moves", "inlines", "changes", "sessions"};

// The counters record: where the first push is made and the five measures. It is copied as one
// block and stored as seven numbers in this order.
struct r_SolutionCounters {
    int32_t firstPushCell = 0; // the man's cell when the first push is made
    int32_t initialWalk = 0;   // steps before the first push
    uint32_t pushes = 0;
    uint32_t moves = 0;
    uint32_t inlines = 0;
    uint32_t changes = 0;
    uint32_t sessions = 0;

    uint32_t Measure(E_MEASURE measure) const;

    bool operator==(const r_SolutionCounters&) const = default;
};

// Packed moves (packed_moves.h), shared by every record that stands for the same moves.
using t_PackedMoves = std::shared_ptr<const std::vector<uint8_t>>;

// One solution of a level: its packed moves in the normalised orientation and its counters.
class c_TrovaskSolution : public c_Object {
public:
    // The packed bytes; empty when the record has no moves.
    std::span<const uint8_t> PackedBytes() const;
    int32_t PackedLength() const { return static_cast<int32_t>(PackedBytes().size()); }

    uint32_t databaseKey = 0;      // set by the player database
    uint32_t databasePosition = 0; // position of the record in the player database file
    uint32_t levelStamp = 0;       // stamp of the database level record it belongs to
    r_SolutionCounters counters;
    int32_t number = 0; // working number of whoever lists the solutions; 0 in a new record
    t_PackedMoves packedMoves;
    // The record with the same packed moves that this one stands for (a record counted from
    // another man position); null when this is the only one.
    std::shared_ptr<const c_TrovaskSolution> sameAs;
};

// The status text "pushes %u, moves %u, inlines %u, changes %u, sessions %u"; with pushAddsMove
// the moves include the pushes.
std::string SolutionStatusText(const r_SolutionCounters& counters, bool pushAddsMove);

// Orders two solutions by measure m: positive when a is better (sorts before b), negative when b
// is, 0 when they are equal. Ties go to the other measures in the order pushes, moves, inlines,
// changes, sessions; unless measuresOnly, then to the shorter packed moves and to the smaller
// packed bytes. With pushAddsMove the moves are compared as moves plus pushes.
int64_t CompareSolutions(E_MEASURE measure, const c_TrovaskSolution& a, const c_TrovaskSolution& b,
                         bool measuresOnly, bool pushAddsMove);

// True when both records hold the same packed moves.
bool SamePackedMoves(const c_TrovaskSolution& a, const c_TrovaskSolution& b);
