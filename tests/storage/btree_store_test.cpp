/*
 * Tests a file-backed B-tree through c_ValueTree, whose entries are key and value pairs ordered by
 * value within one key. The tests cover root splits, rebalancing on removal, reuse of freed
 * blocks, many equal keys, a randomized run checked against a list of stored pairs, and two
 * handles sharing one file under tree locks. SetUp gives each test a store whose header is all
 * zero. Most tests end with CheckStore, which walks every tree and the free-space tree and checks
 * that the blocks tile the file. Node loads nodes straight from their offsets, so tests can assert
 * on the exact tree shape.
 */
#include "btree_test_store.h"

#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

class BTreeStoreTest : public ::testing::Test {
protected:
    // A failed open aborts the test, since nothing after it could run on a store that is not
    // there.
    void SetUp() override { ASSERT_TRUE(store.Open(CreateStoreFile(folder))); }

    void ExpectValid() {
        const StoreCheck check = CheckStore(store);
        // gtest evaluates the streamed message only when the expectation fails, so front() is
        // reached only when at least one problem exists; only the first problem is printed.
        EXPECT_TRUE(check.problems.empty()) << check.problems.front();
    }
    // An offset that does not load records a failure but returns an empty node, so the calling
    // assertions still run and report too.
    r_BTreeNode Node(uint32_t offset) {
        std::optional<r_BTreeNode> node = store.values.LoadNode(offset);
        EXPECT_TRUE(node.has_value());
        return node.value_or(r_BTreeNode{});
    }
    // Gives the entry count of each child in child order, for example {15, 15} right after the
    // first root split.
    std::vector<size_t> ChildCounts(const r_BTreeNode& node) {
        std::vector<size_t> counts;
        for (const uint32_t child : node.children) {
            counts.push_back(Node(child).Count());
        }
        return counts;
    }
    // Inserts the inclusive range from..to, each key with value key * 10, and stops at the first
    // insert that does not return 0.
    void InsertKeys(uint32_t from, uint32_t to) {
        for (uint32_t key = from; key <= to; ++key) {
            ASSERT_EQ(store.values.AddValue(key, key * 10), 0) << key;
        }
    }

    TempFolder folder;
    StoreHandles store;
};

// Keys 1..31 overflow the root leaf. The middle key 16 moves up into a new inner root, leaving
// 1..15 and 17..31 as two leaves of 15 entries each.
TEST_F(BTreeStoreTest, ThirtyOneEntriesSplitTheRootLeafIntoTwoHalves) {
    InsertKeys(1, 30);
    EXPECT_TRUE(Node(store.values.Root()).leaf);
    InsertKeys(31, 31);
    const r_BTreeNode root = Node(store.values.Root());
    EXPECT_FALSE(root.leaf);
    EXPECT_EQ(root.keys, std::vector<uint32_t>{16});
    EXPECT_EQ(ChildCounts(root), (std::vector<size_t>{15, 15}));
    EXPECT_EQ(store.file.Size(), 256u + 2 * 256u + 272u) << "two leaf blocks, one inner block";
    ExpectValid();
}

// Keys first..last are inserted in order and then each extra key alone; after removed is taken
// out, the root must have the expected kind, keys and child counts.
struct RemovalCase {
    const char* name;
    uint32_t first;
    uint32_t last;
    std::vector<uint32_t> extra;
    uint32_t removed;
    bool rootIsLeaf;
    std::vector<uint32_t> rootKeys;
    std::vector<size_t> childCounts;
};

TEST_F(BTreeStoreTest, RemovingFromAHalfLeafMovesOrMerges) {
    // Traces: 1..31 splits into leaves of 15 and 15 under key 16. Removing 1 or 31 leaves 14
    // beside a sibling of exactly 15, so the two leaves merge with the separator into one root
    // leaf of 30. With 1..32 the right leaf holds 16, so one entry moves and the root key becomes
    // 17. With 10..40 the root key is 25, and 1..4 raise the left leaf to 19. Removing 40 moves 24
    // and 25 right, giving 23 and counts 17 and 16.
    const std::vector<RemovalCase> cases = {
        {"merge with the right sibling", 1, 31, {}, 1, true, {}, {}},
        {"merge with the left sibling", 1, 31, {}, 31, true, {}, {}},
        {"move one entry from the right sibling", 1, 32, {}, 1, false, {17}, {15, 15}},
        {"move two entries from the left sibling", 10, 40, {1, 2, 3, 4}, 40, false, {23}, {17, 16}},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its tree in a file of its own, so one case never sees another case's
        // entries.
        TempFolder caseFolder;
        ASSERT_TRUE(store.Open(CreateStoreFile(caseFolder)));
        InsertKeys(c.first, c.last);
        for (const uint32_t key : c.extra) {
            InsertKeys(key, key);
        }
        ASSERT_EQ(store.values.RemoveValue(c.removed, c.removed * 10), 1);
        EXPECT_EQ(store.values.HasValue(c.removed, c.removed * 10), 0);
        const r_BTreeNode root = Node(store.values.Root());
        EXPECT_EQ(root.leaf, c.rootIsLeaf);
        if (!c.rootIsLeaf) {
            EXPECT_EQ(root.keys, c.rootKeys);
            EXPECT_EQ(ChildCounts(root), c.childCounts);
        } else {
            // After a merge the root is the single leaf holding 30 entries, and the emptied
            // sibling and old root are handed to the free-space tree.
            EXPECT_EQ(root.Count(), 30u);
            EXPECT_NE(store.freeSpace.Root(), 0u) << "the sibling's and the old root's blocks";
        }
        ExpectValid();
    }
}

TEST_F(BTreeStoreTest, FreedNodeBlocksAreReusedOnlyByNodesOfTheirSize) {
    InsertKeys(1, 31);
    // Removing key 1 from a tree of 1..31 merges the two leaves, as in the first removal case.
    ASSERT_EQ(store.values.RemoveValue(1, 10), 1); // frees a leaf block and the inner root
    const uint32_t size = store.file.Size();
    // 300 is neither freed block's size, so TakeBlock finds nothing and returns 0.
    EXPECT_EQ(store.freeSpace.TakeBlock(300), 0u) << "no block of that size is free";
    // The insert brings the tree back to 31 entries. Its split takes the freed leaf block and the
    // freed inner block back, so the file does not grow and the free tree is empty.
    InsertKeys(1000, 1000); // 31 entries again: the split takes both free blocks back
    EXPECT_EQ(store.file.Size(), size);
    EXPECT_EQ(store.freeSpace.Root(), 0u);
    ExpectValid();
}

TEST_F(BTreeStoreTest, EqualKeysKeepEveryValueInTheirOrder) {
    // Many values of one key spread over several nodes; searches for present and absent values
    // must end, whichever way the comparison sends them.
    std::mt19937 random(7);
    // The 300 odd values 1..599, all stored under key 5, are more than one leaf holds, so they
    // spread over several nodes. The fixed seed makes the shuffle repeatable.
    std::vector<uint32_t> values(300);
    for (uint32_t i = 0; i < values.size(); ++i) {
        values[i] = i * 2 + 1;
    }
    std::shuffle(values.begin(), values.end(), random);
    for (const uint32_t value : values) {
        ASSERT_EQ(store.values.AddValue(5, value), 0);
    }
    // Adding an exact pair that is already stored returns 1 and stores nothing.
    EXPECT_EQ(store.values.AddValue(5, 11), 1) << "the same entry is not stored twice";
    // Probes every value from 0 to 602: only odd values below 600 are present, and even values and
    // 601 fall between or beyond stored entries.
    for (uint32_t value = 0; value <= 602; ++value) {
        EXPECT_EQ(store.values.HasValue(5, value), value % 2 == 1 && value < 600 ? 1 : 0) << value;
    }
    ASSERT_EQ(store.values.RemoveValue(5, 301), 1);
    EXPECT_EQ(store.values.HasValue(5, 301), 0);
    EXPECT_EQ(store.values.HasValue(5, 303), 1);
    ExpectValid();

    // A plain c_FileBTree on the int tree's slot and lock, without the value comparison, treats
    // every entry of one key as equal.
    c_FileBTree plain(store.file, &store.freeSpace, kIntSlot, kIntLock);
    const std::array<uint8_t, 4> data = ValueData(1);
    EXPECT_EQ(plain.Insert(9, data), 0);
    EXPECT_EQ(plain.Insert(9, ValueData(2)), 1)
        << "without a tie-break every entry of a key is one";
}

// Random inserts and removals against a model, with equal keys, across thousands of entries.
TEST_F(BTreeStoreTest, AgreesWithAModelOverRandomInsertsAndRemovals) {
    std::mt19937 random(16);
    std::multimap<uint32_t, uint32_t> model;
    std::vector<std::pair<uint32_t, uint32_t>> stored;
    // About two thirds of the steps insert a key below 700 with the step number as its value, so
    // keys repeat while every pair stays unique. A removal picks a random stored pair and fills
    // its place with the last one.
    for (uint32_t step = 0; step < 6000; ++step) {
        if (stored.empty() || random() % 3 != 0) {
            const uint32_t key = random() % 700;
            ASSERT_EQ(store.values.AddValue(key, step), 0);
            stored.emplace_back(key, step);
        } else {
            const size_t pick = random() % stored.size();
            ASSERT_EQ(store.values.RemoveValue(stored[pick].first, stored[pick].second), 1);
            stored[pick] = stored.back();
            stored.pop_back();
        }
    }
    ExpectValid();
    std::vector<std::pair<uint32_t, uint32_t>> visited;
    ASSERT_TRUE(store.values.ForEach(
        [&](uint32_t key, uint32_t value) { visited.emplace_back(key, value); }));
    // ForEach visits entries in key order and by value within a key, which is the order of the
    // sorted pairs.
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(visited, stored);
    for (const auto& [key, value] : stored) {
        ASSERT_EQ(store.values.RemoveValue(key, value), 1);
    }
    // Removing every pair must leave no root at all, offset 0.
    EXPECT_EQ(store.values.Root(), 0u);
    ExpectValid();
}

// Two handles open the same file. Each sees the other's inserts and removals, so tree state is
// read from the file rather than kept per handle.
TEST_F(BTreeStoreTest, ASecondOpenSeesEveryChangeAndTheLocksExcludeIt) {
    StoreHandles other;
    ASSERT_TRUE(other.Open(folder.File("store.bin")));
    InsertKeys(1, 100);
    for (uint32_t key = 1; key <= 100; ++key) {
        ASSERT_EQ(other.values.HasValue(key, key * 10), 1);
    }
    ASSERT_EQ(other.values.RemoveValue(50, 500), 1);
    EXPECT_EQ(store.values.HasValue(50, 500), 0);

    ASSERT_TRUE(store.values.LockTree());
    // The tree lock nests: after two LockTree calls one UnlockTree still leaves it held, and only
    // the second release lets the other handle write.
    ASSERT_TRUE(store.values.LockTree());
    store.values.UnlockTree();
    EXPECT_EQ(other.values.AddValue(7, 7), BTREE_BUSY) << "the nested lock is still held";
    EXPECT_EQ(other.ints.WriteInt(1, 1), BTREE_BUSY) << "one writer at a time in the file";
    EXPECT_EQ(other.values.HasValue(1, 10), 1) << "readers take no lock";
    store.values.UnlockTree();
    EXPECT_EQ(other.values.AddValue(7, 7), 0);
    EXPECT_EQ(store.values.HasValue(7, 7), 1);
}

} // namespace
