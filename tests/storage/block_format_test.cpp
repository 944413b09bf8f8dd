/*
 * Tests of the block layout of the store file: how WriteRecord sizes and frames a record, how
 * ReadRecord rejects a damaged block, and how the free-space tree gives freed blocks back. Each
 * test opens a new store file in a temporary folder through StoreHandles and uses its file and
 * freeSpace members directly. A block holds a head of 2 bytes (small) or 4 bytes (large), the data
 * area, a 32-bit RotateAddChecksum of that area, and a tail whose last two bytes echo the head.
 */
#include "btree_test_store.h"
#include "core/rotate_add_checksum.h"

#include <gtest/gtest.h>

namespace {

struct BlockCase {
    uint32_t dataLength;
    uint32_t size;
    bool large;
    std::vector<uint8_t> head; // the first bytes of the block
};

// Small blocks up to 65536 bytes (stored as 0), large ones above, head and tail as laid out.
TEST(BlockFormatTest, BlocksOfEverySizeReadBackWithTheirData) {
    // Framing costs 8 bytes in a small block and 12 in a large one, and the total is rounded up.
    // For example, 9 bytes need 17 and get 32, and 65529 bytes need 65541 and get 65552.
    const std::vector<BlockCase> cases = {
        {0, 16, false, {0x11, 0x00}},
        {8, 16, false, {0x11, 0x00}},
        {9, 32, false, {0x21, 0x00}},
        {248, 256, false, {0x01, 0x01}},
        {65527, 65536, false, {0x01, 0x00}},
        {65528, 65536, false, {0x01, 0x00}},
        {65529, 65552, true, {0x15, 0x00, 0x01, 0x00}},
        {100000, 100016, true, {0xB5, 0x86, 0x01, 0x00}},
    };
    TempFolder folder;
    StoreHandles store;
    ASSERT_TRUE(store.Open(CreateStoreFile(folder)));
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.dataLength);
        std::vector<uint8_t> data(c.dataLength);
        for (size_t i = 0; i < data.size(); ++i) {
            // The pattern i * 7 + 1 is nonzero for most bytes, so shifted data would differ from
            // the zero padding checked below.
            data[i] = static_cast<uint8_t>(i * 7 + 1);
        }
        const uint32_t offset = store.file.Size();
        ASSERT_TRUE(store.file.WriteRecord(offset, BLOCK_RECORD, data));
        ASSERT_EQ(store.file.Size(), offset + c.size);
        std::vector<uint8_t> block(c.size);
        ASSERT_TRUE(store.file.ReadAt(offset, block));
        EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), block.begin()));
        const uint8_t tail[2] = {block[c.size - 2], block[c.size - 1]};
        // The tail's first byte is the head's first byte with bit 3 flipped, and its second byte
        // equals the head's second byte.
        EXPECT_EQ(tail[0], c.head[0] ^ 0x08) << "the block ends with the low half of its tail";
        EXPECT_EQ(tail[1], c.head[1]);
        const uint32_t headLength = c.large ? 4 : 2;
        // The data area is the block minus its framing, for example 256 - 8 = 248 or 100016 - 12 =
        // 100004.
        const uint32_t capacity = c.size - (c.large ? 12 : 8);
        // The checksum sits right after the data area and covers exactly that area.
        EXPECT_EQ(GetLe32(block.data() + headLength + capacity),
                  RotateAddChecksum(std::span<const uint8_t>(block).subspan(headLength, capacity)));

        const std::optional<r_BlockRecord> record = store.file.ReadRecord(offset);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->type, BLOCK_RECORD);
        ASSERT_EQ(record->data.size(), capacity);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), record->data.begin()));
        // Bytes past the written data, up to the capacity, read back as zero.
        EXPECT_TRUE(std::all_of(record->data.begin() + c.dataLength, record->data.end(),
                                [](uint8_t byte) { return byte == 0; }));
        const std::optional<r_BlockHead> head = store.file.ReadBlockHead(offset);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->size, c.size);
        EXPECT_EQ(head->large, c.large);
    }
}

struct BadBlockCase {
    const char* name;
    size_t position; // from the start of the block
    uint8_t flip;
};

TEST(BlockFormatTest, ADamagedBlockIsNotRead) {
    // The record of 20 bytes at 256 gets a 32-byte block with its data area at 2..25, its checksum
    // starting at 26 and its last tail byte at 31. Flipping one bit in any of these parts must
    // make ReadRecord return nothing.
    const std::vector<BadBlockCase> cases = {
        {"bit 3 of the head", 0, 0x08}, {"size in the head", 0, 0x20}, {"a data byte", 10, 0x01},
        {"the checksum", 2 + 24, 0x80}, {"the tail", 31, 0x01},
    };
    for (const BadBlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        StoreHandles store;
        ASSERT_TRUE(store.Open(CreateStoreFile(folder)));
        ASSERT_TRUE(store.file.WriteRecord(256, BLOCK_RECORD, std::vector<uint8_t>(20, 'a')));
        uint8_t byte = 0;
        ASSERT_TRUE(store.file.ReadAt(256 + static_cast<uint32_t>(c.position), {&byte, 1}));
        byte ^= c.flip;
        ASSERT_TRUE(store.file.WriteAt(256 + static_cast<uint32_t>(c.position), {&byte, 1}));
        EXPECT_FALSE(store.file.ReadRecord(256).has_value());
    }
}

// A block freed into the tree is taken back only for a record of exactly its size: a 256-byte
// leaf block serves a leaf, not a 272-byte inner node.
TEST(BlockFormatTest, FreeBlocksAreTakenBackOnlyOnAnExactFit) {
    TempFolder folder;
    StoreHandles store;
    ASSERT_TRUE(store.Open(CreateStoreFile(folder)));
    // The data lengths give blocks of 256, 272, 256, 112, 256 and 70016 bytes.
    const std::vector<uint32_t> sizes = {248, 252, 248, 100, 248, 70000};
    std::vector<uint32_t> offsets;
    for (const uint32_t size : sizes) {
        offsets.push_back(store.file.Size());
        ASSERT_TRUE(store.file.WriteRecord(offsets.back(), BLOCK_NODE, std::vector<uint8_t>(size)));
    }
    ASSERT_TRUE(store.freeSpace.FreeBlock(offsets[0]));
    EXPECT_FALSE(store.freeSpace.FreeBlock(offsets[0])) << "a free block is not freed twice";
    // 252 bytes need a 272-byte block, so the free 256-byte block is not given back.
    EXPECT_EQ(store.freeSpace.TakeBlock(252), 0u);
    EXPECT_EQ(store.freeSpace.TakeBlock(248), offsets[0]);
    EXPECT_EQ(store.freeSpace.TakeBlock(248), 0u);

    for (const uint32_t offset : offsets) {
        ASSERT_TRUE(store.freeSpace.FreeBlock(offset) || offset == offsets[0]);
    }
    EXPECT_EQ(store.freeSpace.TakeBlock(70000), offsets[5]) << "large blocks fit exactly too";
    std::set<uint32_t> leafBlocks;
    for (int i = 0; i < 2; ++i) {
        // 240 bytes also need a 256-byte block, so matching is by block size, not by data length.
        leafBlocks.insert(store.freeSpace.TakeBlock(240));
    }
    EXPECT_EQ(leafBlocks, (std::set<uint32_t>{offsets[2], offsets[4]}));
    EXPECT_EQ(store.freeSpace.TakeBlock(248), 0u);
    EXPECT_EQ(store.freeSpace.TakeBlock(252), offsets[1]);
    EXPECT_EQ(store.freeSpace.TakeBlock(100), offsets[3]);
    // After these takes the free-space tree is empty and its root reads 0.
    EXPECT_EQ(store.freeSpace.Root(), 0u);
}

} // namespace
