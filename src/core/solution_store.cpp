#include "core/solution_store.h"

#include "core/level.h"
#include "core/move_text.h"
#include "core/normalised_level.h"
#include "core/packed_moves.h"
#include "core/path_search.h"
#include "core/solution_replay.h"
#include "core/symmetry.h"

#include <algorithm>

namespace {

// The place of a record in a list sorted by the measure, best first: the first entry that is not
// better than the record.
template <typename List>
auto PlaceIn(List& list, E_MEASURE measure, const c_TrovaskSolution& record, bool pushAddsMove) {
    return std::lower_bound(
        list.begin(), list.end(), &record,
        [&](const std::shared_ptr<c_TrovaskSolution>& entry, const c_TrovaskSolution* wanted) {
            return CompareSolutions(measure, *entry, *wanted, false, pushAddsMove) > 0;
        });
}

bool IsEqualAt(const t_SolutionList& list, t_SolutionList::const_iterator place, E_MEASURE measure,
               const c_TrovaskSolution& record, bool pushAddsMove) {
    return place != list.end() &&
           CompareSolutions(measure, **place, record, false, pushAddsMove) == 0 &&
           SamePackedMoves(**place, record);
}

// The preserved count of a list, never below 0 nor above the largest choice.
size_t Preserved(int32_t count) {
    return static_cast<size_t>(std::clamp(count, 0, MAX_PRESERVED_SOLUTIONS));
}

} // namespace

std::shared_ptr<c_TrovaskSolution>
c_SolutionStore::HeldOnce(const std::shared_ptr<c_TrovaskSolution>& record, bool pushAddsMove,
                          bool& newToAll) {
    const auto place = PlaceIn(all_, MEASURE_PUSHES, *record, pushAddsMove);
    if (IsEqualAt(all_, place, MEASURE_PUSHES, *record, pushAddsMove)) {
        return *place;
    }
    all_.insert(place, record);
    newToAll = true;
    return record;
}

bool c_SolutionStore::IsHeld(const c_TrovaskSolution& record, bool pushAddsMove) const {
    for (int measure = 0; measure < MEASURE_COUNT; ++measure) {
        const t_SolutionList& list = best_[static_cast<size_t>(measure)];
        const auto place = PlaceIn(list, static_cast<E_MEASURE>(measure), record, pushAddsMove);
        if (place != list.end() && place->get() == &record) {
            return true;
        }
    }
    for (const t_SolutionList& list : manPositions_) {
        for (const std::shared_ptr<c_TrovaskSolution>& entry : list) {
            if (entry->sameAs.get() == &record) {
                return true;
            }
        }
    }
    return false;
}

void c_SolutionStore::Release(const std::shared_ptr<c_TrovaskSolution>& record, bool pushAddsMove) {
    if (IsHeld(*record, pushAddsMove)) {
        return;
    }
    const auto place = PlaceIn(all_, MEASURE_PUSHES, *record, pushAddsMove);
    if (place != all_.end() && *place == record) {
        all_.erase(place);
    }
}

bool c_SolutionStore::Add(const std::shared_ptr<c_TrovaskSolution>& record,
                          std::span<const std::shared_ptr<c_TrovaskSolution>> manPositionRecords,
                          const r_RetentionCounts& counts) {
    const bool pushAddsMove = counts.pushAddsMove;
    bool newToAll = false;
    for (int measure = 0; measure < MEASURE_COUNT; ++measure) {
        t_SolutionList& list = best_[static_cast<size_t>(measure)];
        const size_t preserved = Preserved(counts.preserved[static_cast<size_t>(measure)]);
        const auto place = PlaceIn(list, static_cast<E_MEASURE>(measure), *record, pushAddsMove);
        if (IsEqualAt(list, place, static_cast<E_MEASURE>(measure), *record, pushAddsMove) ||
            static_cast<size_t>(place - list.begin()) >= preserved) {
            continue;
        }
        list.insert(place, HeldOnce(record, pushAddsMove, newToAll));
        while (list.size() > preserved) {
            const std::shared_ptr<c_TrovaskSolution> dropped = list.back();
            list.pop_back();
            Release(dropped, pushAddsMove);
        }
    }

    if (manPositions_.size() < manPositionRecords.size()) {
        manPositions_.resize(manPositionRecords.size());
    }
    const int32_t movesCount = counts.preserved[MEASURE_MOVES];
    const size_t preserved = movesCount > 0 ? Preserved(movesCount) : 1;
    for (size_t position = 0; position < manPositionRecords.size(); ++position) {
        const std::shared_ptr<c_TrovaskSolution>& counted = manPositionRecords[position];
        if (!counted) {
            continue;
        }
        t_SolutionList& list = manPositions_[position];
        const auto place = PlaceIn(list, MEASURE_MOVES, *counted, pushAddsMove);
        if (IsEqualAt(list, place, MEASURE_MOVES, *counted, pushAddsMove) ||
            static_cast<size_t>(place - list.begin()) >= preserved) {
            continue;
        }
        const std::shared_ptr<c_TrovaskSolution> held = HeldOnce(record, pushAddsMove, newToAll);
        counted->sameAs = held;
        counted->packedMoves = held->packedMoves;
        list.insert(place, counted);
        while (list.size() > preserved) {
            const std::shared_ptr<c_TrovaskSolution> dropped = list.back();
            list.pop_back();
            Release(std::const_pointer_cast<c_TrovaskSolution>(dropped->sameAs), pushAddsMove);
        }
    }
    return newToAll;
}

void c_SolutionStore::Clear() {
    all_.clear();
    for (t_SolutionList& list : best_) {
        list.clear();
    }
    manPositions_.clear();
    databasePositions.clear();
}

namespace {

// A board with symmetries turns a solution into several normalised forms, its mirror images, and
// which one an orientation of the level gives depends on that orientation. Of the cleaned moves,
// their images under each symmetry (after a walk from the canonical man cell to where the image
// starts) and the moves themselves, the best by the comparison is the one kept.
void ChooseAmongSymmetricForms(c_TrovaskLevel& level, c_TrovaskSolution& record) {
    const std::optional<r_Board> framed = FramedNormalisedBoard(level);
    const std::optional<std::string> moves = UnpackMoves(record.PackedBytes(), 0);
    if (!framed || !moves) {
        return;
    }
    const int32_t canonical =
        FramedIndex(NormalisedForm(level).canonicalManCell, framed->width - 2);
    c_PathSearch search;
    for (uint8_t symmetry = 1; symmetry < TRANSFORMATION_COUNT; ++symmetry) {
        if (TransformBoard(framed->cells, framed->width, framed->height, symmetry) != *framed) {
            continue;
        }
        const int32_t start = MapCell(canonical, framed->width, framed->height, symmetry);
        std::string image;
        if (search.WalkTo(framed->cells, framed->width, canonical, start, image) < 0) {
            continue;
        }
        image += TransformMoves(*moves, symmetry);
        c_TrovaskSolution candidate;
        if (!ReplayWithCounters(level, image, &candidate.counters, REPLAY_NORMALISED_BOARD)
                 .success) {
            continue;
        }
        candidate.packedMoves = std::make_shared<const std::vector<uint8_t>>(PackMoves(image));
        if (CompareSolutions(MEASURE_PUSHES, candidate, record, false, false) > 0) {
            record.counters = candidate.counters;
            record.packedMoves = candidate.packedMoves;
        }
    }
}

} // namespace

namespace {

// When the forced steps out of a dead end already solve the level, every solution is those steps
// and the normalised board has nothing left to play: the record keeps no moves and the measures
// of the steps on the level's own board.
bool StoreForcedSolution(c_TrovaskLevel& level, c_TrovaskSolution& record, std::string text) {
    r_SolutionCounters measured;
    if (!ReplayWithCounters(level, text, &measured, 0).solved) {
        return false;
    }
    measured.firstPushCell = -1;
    record.counters = measured;
    record.packedMoves = std::make_shared<const std::vector<uint8_t>>();
    return true;
}

} // namespace

bool StoreMovesIntoSolution(c_TrovaskLevel& level, c_TrovaskSolution& record,
                            std::string_view moves, const r_SolutionCounters* counters,
                            bool cleanUp, const t_SolutionErrorReport& reportError) {
    auto fail = [&] {
        if (reportError) {
            reportError(OPTIMIZE_ERROR_TEXT);
        }
        return false;
    };
    const r_NormalisedForm& form = NormalisedForm(level);
    if (form.packedBoard.empty()) {
        return fail();
    }
    std::string text(moves);
    if (cleanUp) {
        CleanUpMoves(text);
    }
    if (form.solvedByForcedSteps != 0) {
        return StoreForcedSolution(level, record, text) || fail();
    }
    text.erase(0, std::min(form.prefixWalk.size(), text.size()));
    text = TransformMoves(form.suffixWalk + text, form.transformation);

    r_SolutionCounters measured;
    uint32_t flags = REPLAY_NORMALISED_BOARD;
    // Known counters need only the walk before the first push measured again: the rest of the
    // moves is the same from the canonical man cell.
    const bool measureFirstWalkOnly = !cleanUp && counters != nullptr;
    if (measureFirstWalkOnly) {
        measured = *counters;
        measured.moves -=
            std::min(measured.moves, static_cast<uint32_t>(std::max(measured.initialWalk, 0)));
        flags |= REPLAY_STOP_AT_SKIP | REPLAY_KEEP_REST;
    }
    if (!ReplayWithCounters(level, text, &measured, flags).success) {
        return fail();
    }
    record.counters = measured;
    if (cleanUp || !record.packedMoves) {
        record.packedMoves = std::make_shared<const std::vector<uint8_t>>(PackMoves(text));
    }
    if (cleanUp) {
        ChooseAmongSymmetricForms(level, record);
    }
    return true;
}

std::optional<std::string> SolutionMovesOnLevel(c_TrovaskLevel& level,
                                                const c_TrovaskSolution& record) {
    const r_NormalisedForm& form = NormalisedForm(level);
    if (form.packedBoard.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> moves = UnpackMoves(record.PackedBytes(), form.transformation);
    if (!moves) {
        return std::nullopt;
    }
    std::string onLevel = form.prefixWalk + ReverseWalk(form.suffixWalk) + *moves;
    if (!ReplayWithCounters(level, onLevel, nullptr, 0).solved) {
        return std::nullopt;
    }
    // The walk to the canonical man cell and the stored walk from there may meet head on, and the
    // replay keeps walks of two steps as they are. Its output tells pushes from walks by their
    // case, so a step there and back can now be taken out.
    CleanUpMoves(onLevel);
    return onLevel;
}

namespace {

// The record counted from a man position of the normalised board: the same moves after the
// shortest walk from there to the first push. Null when the man cannot start there.
std::shared_ptr<c_TrovaskSolution> CountedFrom(const r_Board& framed, c_PathSearch& search,
                                               int32_t position, const c_TrovaskSolution& record) {
    const int32_t innerWidth = framed.width - 2;
    const int32_t cells = innerWidth * (framed.height - 2);
    const r_SolutionCounters& counters = record.counters;
    if (position < 0 || position >= cells || counters.firstPushCell < 0 ||
        counters.firstPushCell >= cells) {
        return nullptr;
    }
    const int32_t walk =
        search.WalkingDistance(framed.cells, framed.width, FramedIndex(position, innerWidth),
                               FramedIndex(counters.firstPushCell, innerWidth));
    if (walk < 0) {
        return nullptr;
    }
    auto counted = std::make_shared<c_TrovaskSolution>();
    counted->counters = counters;
    counted->counters.moves =
        counters.moves - std::min(counters.moves, static_cast<uint32_t>(counters.initialWalk)) +
        static_cast<uint32_t>(walk);
    counted->counters.initialWalk = walk;
    counted->packedMoves = record.packedMoves;
    return counted;
}

} // namespace

bool AddToStore(c_TrovaskLevel& level, const std::shared_ptr<c_TrovaskSolution>& record,
                const r_RetentionCounts& counts) {
    std::vector<std::shared_ptr<c_TrovaskSolution>> counted;
    if (!level.manPositions.empty()) {
        if (const std::optional<r_Board> framed = FramedNormalisedBoard(level)) {
            c_PathSearch search;
            for (const int32_t position : level.manPositions) {
                counted.push_back(CountedFrom(*framed, search, position, *record));
            }
        }
    }
    return level.SolutionStore().Add(record, counted, counts);
}
