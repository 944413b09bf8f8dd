/*
 * Exercises the typed trees kept in a store file: integer options, text options, key-command
 * mappings and the level tree. SetUp opens a fresh store in a temp folder. Its handles give the
 * file, its free-space list and ready-made integer and text trees, while other trees are built on
 * the same file and free space with their own slot and lock numbers. Besides reading values back,
 * the tests check that rewriting does not grow the file and that CheckStore finds no problems.
 */
#include "btree_test_store.h"
#include "core/rotate_add_checksum.h"
#include "storage/key_command_btree.h"
#include "storage/trov_btree.h"

#include <gtest/gtest.h>

namespace {

class TypedBTreesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store.Open(CreateStoreFile(folder))); }

    TempFolder folder;
    StoreHandles store;
};

TEST_F(TypedBTreesTest, AnIntegerOptionHoldsOneValueAndRewritingItDoesNotGrowTheFile) {
    // An absent option reads as the caller's default, here -5.
    EXPECT_EQ(store.ints.ReadInt(14, -5), -5);
    ASSERT_EQ(store.ints.WriteInt(14, 1), 0);
    ASSERT_EQ(store.ints.WriteInt(14, -2), 0);
    EXPECT_EQ(store.ints.ReadInt(14, 0), -2);
    int entries = 0;
    ASSERT_TRUE(store.ints.ForEach([&](uint32_t, uint32_t) { ++entries; }));
    EXPECT_EQ(entries, 1) << "an equal key replaces the value";

    // An unchanged value leaves the change counter alone, so nothing was written.
    const uint32_t counter = store.ints.ChangeCounter();
    ASSERT_EQ(store.ints.WriteInt(14, -2), 0);
    EXPECT_EQ(store.ints.ChangeCounter(), counter) << "the same value is not written again";
    const uint32_t size = store.file.Size();
    // 300 rewrites with different values keep the size, so each rewrite reuses the option's space.
    for (int32_t value = 0; value < 300; ++value) {
        ASSERT_EQ(store.ints.WriteInt(14, value), 0);
    }
    EXPECT_EQ(store.file.Size(), size);
}

struct TextCase {
    const char* name;
    std::string text;
    bool utf8Key;
};

// ASCII texts go under the option number, others under number + 0x8000, and writing one form
// removes the other.
TEST_F(TypedBTreesTest, TextOptionsChooseTheirKeyByContentAndReuseTheirBlocks) {
    // The cases run in order on the same option 3, so each write replaces the previous case's
    // text. The accented text moves the entry to key 0x8003, the plain text moves it back to 3,
    // and the empty text leaves no key and reads as the default.
    const std::vector<TextCase> cases = {
        {"plain", "Player One", false},
        {"accented", "Jos\xC3\xA9", true},
        {"plain again", "abc", false},
        {"empty removes", "", false},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(store.strings.WriteString(3, c.text), 0);
        EXPECT_EQ(store.strings.ReadString(3, "none"), c.text.empty() ? "none" : c.text);
        std::vector<uint32_t> keys;
        ASSERT_TRUE(store.strings.ForEach([&](uint32_t key, uint32_t) { keys.push_back(key); }));
        const std::vector<uint32_t> expected =
            c.text.empty() ? std::vector<uint32_t>{}
                           : std::vector<uint32_t>{c.utf8Key ? 3 + 0x8000u : 3u};
        EXPECT_EQ(keys, expected);
        EXPECT_TRUE(CheckStore(store).problems.empty());
    }
    // Texts of changing length: each freed text block waits for a text of its size.
    ASSERT_EQ(store.strings.WriteString(3, "x"), 0);
    const uint32_t size = store.file.Size();
    for (int i = 0; i < 400; ++i) {
        ASSERT_EQ(store.strings.WriteString(3, std::string(1 + i % 40, 'y')), 0);
    }
    // Lengths cycle through 1 to 40, so the bound is 3 × 16 × 40 = 1920 bytes over the size after
    // "x".
    EXPECT_LE(store.file.Size(), size + 3 * 16 * 40) << "at most one block of each size";
    EXPECT_TRUE(CheckStore(store).problems.empty());
}

TEST_F(TypedBTreesTest, ATextStoredInTheCodePageIsReadAsUtf8) {
    const std::vector<uint8_t> record = {'J', 'o', 's', 0xE9, 0};
    // The record goes at the current end of the file, so its offset is the old size.
    const uint32_t offset = store.file.Size();
    ASSERT_TRUE(store.file.WriteRecord(offset, BLOCK_RECORD, record));
    // The raw tree stores the offset as the value, as an older program would have written it.
    class c_OffsetTree : public c_FileBTree {
    public:
        using c_FileBTree::c_FileBTree;
        // Takes the first four bytes of the inserted data as a little-endian number, so the raw
        // offset itself becomes the stored value.
        std::optional<uint32_t> MakeValue(std::span<const uint8_t> data) override {
            return GetLe32(data.data());
        }
    } writer(store.file, &store.freeSpace, kStrSlot, kStrLock);
    ASSERT_EQ(writer.Insert(9, ValueData(offset)), 0);
    // The code-page byte 0xE9 comes back as the two bytes C3 A9.
    EXPECT_EQ(store.strings.ReadString(9, ""), "Jos\xC3\xA9");
}

TEST_F(TypedBTreesTest, KeyMappingsKeepBothNumbers) {
    c_KeyCommandBTree keys(store.file, &store.freeSpace, 144, 36);
    // The later write for 0x20000025 replaces this mapping, so only its newer numbers are listed.
    ASSERT_EQ(keys.WriteMapping(0x20000025, 7, 0x123456), 0);
    ASSERT_EQ(keys.WriteMapping(0x41, 255, 0xFFFFFF), 0);
    ASSERT_EQ(keys.WriteMapping(0x20000025, 8, 1), 0);
    std::vector<std::tuple<uint32_t, uint8_t, uint32_t>> mappings;
    ASSERT_TRUE(keys.ForEachMapping([&](uint32_t key, uint8_t first, uint32_t second) {
        mappings.emplace_back(key, first, second);
    }));
    // Mappings come back in ascending key order, with both 255 and 0xFFFFFF kept whole.
    EXPECT_EQ(mappings, (std::vector<std::tuple<uint32_t, uint8_t, uint32_t>>{{0x41, 255, 0xFFFFFF},
                                                                              {0x20000025, 8, 1}}));
}

// Two boards with the same checksum are different levels: both are kept and each is found.
TEST_F(TypedBTreesTest, LevelsOfEqualChecksumAreToldApartByTheirBoards) {
    c_TrovBTree levels(store.file, &store.freeSpace, kValueSlot, kValueLock);
    const std::vector<uint8_t> first = {5, 4, 0x44, 0x4E, 0xA8};
    const std::vector<uint8_t> second = {5, 4, 0x44, 0x4E, 0xA9};
    // The three boards share one key; they differ in the last byte or by one trailing zero, and
    // each must get its own record.
    const std::vector<uint8_t> longer = {5, 4, 0x44, 0x4E, 0xA8, 0x00};
    // The key is the rotate-add checksum of the board seeded with 4 × 65536 + 5 = 262149 for these
    // two size arguments.
    const uint32_t key = c_TrovBTree::BoardChecksum(first, 5, 4);
    EXPECT_EQ(key, RotateAddChecksum(first, 4 * 65536 + 5));

    const uint32_t firstOffset = levels.AddLevel(key, first);
    const uint32_t secondOffset = levels.AddLevel(key, second);
    const uint32_t longerOffset = levels.AddLevel(key, longer);
    ASSERT_NE(firstOffset, 0u);
    EXPECT_NE(secondOffset, firstOffset);
    EXPECT_NE(longerOffset, firstOffset);
    EXPECT_EQ(levels.AddLevel(key, first), firstOffset) << "a known level is not written again";
    EXPECT_EQ(levels.FindLevel(key, second), secondOffset);
    EXPECT_EQ(levels.FindLevel(key, longer), longerOffset);
    // Only the key differs, so no level is found and 0 comes back.
    EXPECT_EQ(levels.FindLevel(key + 1, first), 0u);

    const std::optional<r_LevelRecord> record = levels.ReadLevelRecord(firstOffset);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->board, first);
    EXPECT_EQ(record->stamp, 1u) << "the tree's change counter + 1 when it was written";
    const std::optional<r_BlockRecord> listHead =
        store.file.ReadRecord(firstOffset + BlockSizeFor(4 + 5));
    ASSERT_TRUE(listHead);
    EXPECT_EQ(listHead->type, BLOCK_RECORD);
    EXPECT_EQ(listHead->data, std::vector<uint8_t>(24, 0)) << "an empty solution list follows";
}

} // namespace
