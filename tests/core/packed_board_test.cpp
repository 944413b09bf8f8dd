/*
 * Checks that PackBoard turns a width, a height and a row-major cell list into size bytes followed
 * by run codes packed two to a byte. It also checks that UnpackBoard restores random boards from
 * that form and refuses bad headers, and that PackedBoardChecksum and HashCodeText give fixed
 * results for fixed inputs.
 */
#include "core/cell.h"
#include "core/packed_board.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(PackedBoard, RunsOfEveryKindAreSplitAtTheirLongestRun) {
    // 5 floor, 4 wall, 3 target, box, 2 boxes on target, man, man on target.
    Bytes row(5, CELL_FLOOR);
    row.insert(row.end(), {WALL_ORDINARY, WALL_FROZEN_BOX, WALL_ORDINARY, WALL_ORDINARY});
    row.insert(row.end(), 3, CELL_TARGET);
    row.insert(row.end(),
               {CELL_BOX, CELL_BOX_ON_TARGET, CELL_BOX_ON_TARGET, CELL_MAN, CELL_MAN_ON_TARGET});
    // Codes 3 0 | 7 | 9 8 | 10 | 13 | 14 | 15, then the half byte 0.
    const Bytes expected = {17, 1, 0x30, 0x79, 0x8A, 0xDE, 0xF0};
    // The first two bytes are the width 17 and height 1. The five bytes after them hold the ten
    // half-byte codes listed above, two to a byte, with the last half padded with 0.
    EXPECT_EQ(PackBoard(row, 17, 1), expected);
    EXPECT_EQ(PackedBoardChecksum(expected, 17, 1), 0x80187cu);
}

TEST(PackedBoard, MarksDoNotSplitARun) {
    const Bytes marked = {CELL_UNVISITED, CELL_FLOOR, CELL_BOX | CELL_UNTOUCHED_BOX, CELL_BOX};
    // Only the cell kind decides a run. The unvisited and plain floor cells, and the marked and
    // plain boxes, pack into the single byte after the size, as if they had no marks.
    EXPECT_EQ(PackBoard(marked, 4, 1), (Bytes{4, 1, 0x1B}));
}

TEST(PackedBoard, SizesFrom128OnTakeTwoBytes) {
    const Bytes cells(130 * 2, CELL_WALL);
    const Bytes packed = PackBoard(cells, 130, 2);
    // Width 130 takes the two bytes 0x80 0x82 while height 2 still takes one, and the round trip
    // gives all 260 wall cells back unchanged.
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 3), (Bytes{0x80, 0x82, 2}));
    const std::optional<r_Board> board = UnpackBoard(packed);
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(board->width, 130);
    EXPECT_EQ(board->height, 2);
    EXPECT_EQ(board->cells, cells);
}

TEST(PackedBoard, UnpackGivesBackRandomBoards) {
    constexpr std::array<uint8_t, 7> KINDS = {CELL_FLOOR,        CELL_WALL,          CELL_TARGET,
                                              CELL_BOX,          CELL_BOX_ON_TARGET, CELL_MAN,
                                              CELL_MAN_ON_TARGET};
    std::mt19937 random(14);
    for (int round = 0; round < 50; ++round) {
        const int32_t width = 1 + static_cast<int32_t>(random() % 20);
        const int32_t height = 1 + static_cast<int32_t>(random() % 20);
        Bytes cells(static_cast<size_t>(width * height));
        for (uint8_t& cell : cells) {
            // Long runs of floor and wall, short ones of the rest.
            cell = random() % 3 == 0 ? KINDS[random() % KINDS.size()] : KINDS[random() % 2];
        }
        const std::optional<r_Board> board = UnpackBoard(PackBoard(cells, width, height));
        ASSERT_TRUE(board.has_value());
        EXPECT_EQ(*board, (r_Board{cells, width, height}));
    }
}

TEST(PackedBoard, UnpackStopsAtTheEndOfTheBytesAndRefusesBadHeaders) {
    const std::optional<r_Board> short_ = UnpackBoard(Bytes{3, 2, 0x7A});
    ASSERT_TRUE(short_.has_value());
    // The size asks for six cells but the single code byte covers only five. The board is still
    // accepted, and the cell left over stays 0.
    EXPECT_EQ(short_->cells, (Bytes{CELL_WALL, CELL_WALL, CELL_WALL, CELL_WALL, CELL_BOX, 0}));

    // Each of these headers is refused, among them empty input, sizes cut short, and a zero width
    // or height. The streamed size tells the failing input apart.
    for (const Bytes& bad : {Bytes{}, Bytes{3}, Bytes{0x80}, Bytes{3, 0x81}, Bytes{0, 3},
                             Bytes{3, 0}, Bytes{0xFF, 0xFF, 0xFF, 0x00}}) {
        EXPECT_FALSE(UnpackBoard(bad).has_value()) << bad.size();
    }
}

TEST(LevelHashCode, IsTheChecksumAndSizeInBaseThirtySix) {
    EXPECT_EQ(HashCodeText(0, 1, 1), "75");
    // Only the low byte of each size counts, so adding 256 to the width and 512 to the height
    // gives the same text.
    EXPECT_EQ(HashCodeText(0x80187c, 17, 1), HashCodeText(0x80187c, 17 + 256, 1 + 512));
    EXPECT_EQ(HashCodeText(0xFFFFFFFF, 255, 255), "2rrvthnxtr");
    // With a zero checksum and zero sizes, the text is the single digit 0.
    EXPECT_EQ(HashCodeText(0, 0, 0), "0");
}

} // namespace
