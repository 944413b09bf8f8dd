#pragma once

#include <cstdint>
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

private:
    void PrepareBoard(std::span<const uint8_t> cells, int32_t stride);
    void StartGeneration();
    int32_t Layer(int32_t cell) const;
    int32_t SpreadLayers(int32_t from, int32_t to);
    void BuildWalk(int32_t to, int32_t steps, std::string& moves) const;

    r_Serching work_;
    int32_t lastLayer_ = 0; // highest layer number the current generation wrote
};
