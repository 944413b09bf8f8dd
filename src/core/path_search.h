#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Marks the cells reachable from start, stepping left, right, up and down. keepContents: nothing
// happens when start is a wall; every cell reached through cells without the bits 0x11 (wall,
// fill mark) gets the fill mark 0x01 added. Otherwise: nothing happens when start has a bit of
// 0x77; start and every cell reached through cells without the bits 0x77 are set to 1 (a fill
// on a scratch copy). A start outside the cells does nothing.
void FloodFill(std::span<uint8_t> cells, int32_t stride, int32_t start, bool keepContents);

// Flags of the walking distance and the walk.
inline constexpr uint32_t WALK_TARGET_OCCUPIED = 0x8000; // the target need not be free
inline constexpr uint32_t WALK_PREPARED_BOARD = 0x4000;  // search the board of the previous call
inline constexpr uint32_t WALK_THROUGH_BOXES = 0x0800;   // detour through boxes when needed

// The working storage the searches share: one search at a time uses it, and it grows with the
// largest board searched so far instead of being allocated for every search.
struct r_Serching {
    std::vector<uint8_t> board; // the cells searched: a private copy of the caller's cells
    int32_t stride = 0;         // row width; the neighbours of i are i-1, i+1, i-stride, i+stride
    // Breadth-first queue, one slot per cell. A layer stands at one end; the next layer is
    // written from the other end, so two layers never overlap.
    std::vector<int32_t> queue;
    // Layer at which each cell was reached, plus the generation of the search that reached it:
    // a value at or below the generation means "not entered in this search". The start is layer
    // 1. Moving the generation past the last layer starts a new search without clearing the map.
    std::vector<int32_t> distance;
    int32_t generation = 0;
};

// Told how many of the boxes a long search has done; returns false to cancel the search.
using t_SearchProgress = std::function<bool(int32_t done, int32_t total)>;

// Searches of the boxes for a cell run with progress from this number of boxes on.
inline constexpr int32_t SEARCH_PROGRESS_MIN_BOXES = 10;

// A rectangle of grid cells, first and last column and row inclusive.
struct r_CellRectangle {
    int32_t firstColumn = 0;
    int32_t firstRow = 0;
    int32_t lastColumn = 0;
    int32_t lastRow = 0;
};

// Marks of the movable-boxes copy, added to the box cells.
inline constexpr uint8_t MOVABLE_MARK_STUCK = 0x10;       // no pushing side can be reached
inline constexpr uint8_t MOVABLE_MARK_DETOUR = 0x40;      // a pushing side only through boxes
inline constexpr uint8_t MOVABLE_MARK_CELL_DETOUR = 0x01; // the man stands there only crossing

// Walks and box pushes found by breadth-first search on a cell array with a frame of walls.
class c_PathSearch {
public:
    // Steps from `from` to `to` (0 when they are the same cell), or -1 when `to` cannot be
    // reached. The target must be free (no bit of 0x77) unless WALK_TARGET_OCCUPIED is given.
    // With `to` -1 the whole area is searched and its number of layers minus one is returned.
    // WALK_PREPARED_BOARD searches the board of the previous call and ignores cells and stride.
    // The distance map of the search is kept for WalkTo and Distance.
    int32_t WalkingDistance(std::span<const uint8_t> cells, int32_t stride, int32_t from,
                            int32_t to, uint32_t flags = 0);

    // The walk from `from` to `to` in "lurd" letters, written into moves; returns its number of
    // steps, 0 for the same cell, or a negative value when there is no walk (moves empty).
    // Among the shortest walks, the one built backwards from the target that keeps the
    // direction of the previous step and otherwise prefers the left, right, upper and lower
    // neighbour, in this order. WALK_THROUGH_BOXES: when no plain walk exists, a walk that
    // pushes boxes out of the way and back; every box ends where it was.
    int32_t WalkTo(std::span<const uint8_t> cells, int32_t stride, int32_t from, int32_t to,
                   std::string& moves, uint32_t flags = 0);

    // Steps from the start of the last walking distance search to cell, -1 when that search did
    // not reach it.
    int32_t Distance(int32_t cell) const;

    // Pushes the box on `box` to `target` with the man on `man`: returns the number of pushes
    // (as few as possible), 0 when the box stands on the target already, or a negative value
    // when it cannot get there. moves receives the walks and pushes ("lurd" and "LURD"). With
    // detours, a box that cannot be brought there otherwise may be reached by walks through
    // other boxes.
    int32_t PushBox(std::span<const uint8_t> cells, int32_t stride, int32_t man, int32_t box,
                    int32_t target, std::string& moves, bool detours);

    // One byte per cell: 1 where the push search can bring the box on `box`, else 0.
    std::vector<uint8_t> BoxReach(std::span<const uint8_t> cells, int32_t stride, int32_t man,
                                  int32_t box, bool detours);

    // For every box, the number of pushes that bring it to `cell` (0 when it cannot get there);
    // the entry of `cell` is -1. nearest receives the box with the fewest pushes, preferring boxes
    // off targets, the later cell on equal counts. None when no box can get there or when
    // progress cancels.
    std::optional<std::vector<int32_t>> BoxesForCell(std::span<const uint8_t> cells, int32_t stride,
                                                     int32_t man, int32_t cell, bool detours,
                                                     int32_t& nearest,
                                                     const t_SearchProgress& progress = {});

    // A copy of the cells where every box the man cannot push at once carries a mark:
    // MOVABLE_MARK_STUCK or MOVABLE_MARK_DETOUR, plus MOVABLE_MARK_CELL_DETOUR when the man
    // reaches the box's own cell only through other boxes.
    std::vector<uint8_t> MovableBoxes(std::span<const uint8_t> cells, int32_t stride, int32_t man,
                                      bool detours);

private:
    // One box crossed on a walk through boxes: pushed one cell from `from` in `direction`, then
    // brought back by `back`, which leaves the man on `manAfter`.
    struct r_Crossing {
        int32_t from = 0;
        int32_t direction = 0;
        int32_t manAfter = 0;
        std::string back;
    };

    void PrepareBoard(std::span<const uint8_t> cells, int32_t stride);
    void StartGeneration();
    int32_t Layer(int32_t cell) const;
    template <typename Stop> int32_t SpreadLayers(int32_t from, Stop stop);
    void BuildWalk(int32_t to, int32_t steps, std::string& moves) const;

    void PrepareSearchBoard(std::span<const uint8_t> original, int32_t stride, int32_t box);
    uint8_t PushSides(int32_t box) const;
    uint8_t ReachSides(int32_t from, int32_t box, uint8_t wanted);
    int32_t SearchPushes(int32_t man, int32_t box, int32_t target, bool startFromPushMap);
    int32_t ExpandState(int32_t box, uint8_t reached, int32_t parent, int32_t target);
    int32_t PushCount(int32_t state) const;
    int32_t BuildPushMoves(std::span<const uint8_t> original, int32_t stride, int32_t man,
                           int32_t box, int32_t found, bool startFromPushMap, std::string& moves);

    void BuildPushMap(std::span<const uint8_t> original, int32_t stride, int32_t man,
                      int32_t stopAt, bool crossBoxes);
    bool CrossBox(std::span<const uint8_t> original, int32_t stride, int32_t from,
                  int32_t direction, r_Crossing& crossing);
    void SpreadPushMap(std::span<const uint8_t> original, int32_t stride, int32_t start,
                       int32_t crossings, int32_t via, std::vector<int32_t>& reached);
    int32_t RouteThroughBoxes(std::span<const uint8_t> original, int32_t stride, int32_t man,
                              int32_t to, std::string& moves);

    bool BudgetSpent() const { return searchBudget_ >= 0 && budgetUsed_ >= searchBudget_; }

    r_Serching work_;
    int32_t lastLayer_ = 0; // highest layer number the current generation wrote

    // Cells a search may take from its queues before it gives up; -1 for no limit.
    int64_t searchBudget_ = -1;
    int64_t budgetUsed_ = 0;
    int64_t pushMapBudget_ = 0; // what the crossings of the push-map being built may still use

    // States of the push search: box cell * 4 + the side of the box the man stands on. A state
    // is queued once (entered) and expanded once for all sides one walk connects (covered).
    std::vector<uint32_t> stateEntered_;
    std::vector<uint32_t> stateCovered_;
    std::vector<int32_t> stateParent_;
    std::vector<int32_t> stateQueue_;
    uint32_t stateGeneration_ = 0;

    // The push-map: crossings needed to reach each cell (-1 not reached) and the crossing that
    // reached it first.
    std::vector<int32_t> pushMap_;
    std::vector<int32_t> pushMapVia_;
    std::vector<r_Crossing> crossings_;
};

// Among the targets without box or man, scanning rows top to bottom and inside one of the
// rectangles when any are given: the first with walls on a horizontal and a vertical side, else
// the first with walls or boxes there, else the last one; -1 when there is none.
int32_t FindTarget(std::span<const uint8_t> cells, int32_t stride, int32_t man,
                   std::span<const r_CellRectangle> rectangles = {});
