/*
 * Tests that a damaged store makes every operation return, without crashing or hanging, and that a
 * failed write leaves the file untouched. HealthyStore builds one store with records, options,
 * texts and freed blocks and returns its bytes. Each case writes a damaged copy into its own
 * folder and runs ExerciseDamagedStore on it. The damage is either raw, as flipped bits or a cut
 * file, or structural: written through the tree API, so the checksums stay valid and only the
 * links are wrong.
 */
#include "btree_test_store.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t kRecords = 1500; // three levels of nodes

// A store with records, options, texts and free blocks, written once and copied for each case.
std::string HealthyStore(const TempFolder& folder) {
    const std::string path = CreateStoreFile(folder, "healthy.bin");
    StoreHandles store;
    EXPECT_TRUE(store.Open(path));
    for (uint32_t i = 0; i < kRecords; ++i) {
        // Keys i % 500 give each of the 500 keys three values.
        EXPECT_EQ(store.values.AddValue(i % 500, i), 0);
    }
    for (uint32_t i = 0; i < kRecords; i += 3) {
        // Removing every third record leaves freed blocks, which the free-space damage case needs.
        // A return of 1 means the record was found and removed.
        EXPECT_EQ(store.values.RemoveValue(i % 500, i), 1);
    }
    for (uint32_t number = 1; number <= 40; ++number) {
        EXPECT_EQ(store.ints.WriteInt(number, static_cast<int32_t>(number)), 0);
        // Text number n gets n characters, so texts come in 40 lengths.
        EXPECT_EQ(store.strings.WriteString(number, std::string(number, 'x')), 0);
    }
    for (uint32_t number = 1; number <= 40; number += 2) {
        // Clearing the odd-numbered texts frees their blocks. Text 3 is among them, so writing it
        // later needs a new block.
        EXPECT_EQ(store.strings.WriteString(number, ""), 0);
    }
    // The bytes are returned so that each case can write its own copy.
    return ReadBytes(path);
}

// Every operation on a damaged store returns; one that fails leaves the file as it was.
void ExerciseDamagedStore(const std::string& path) {
    StoreHandles store;
    if (!store.Open(path)) {
        // Refusing to open a damaged file is an accepted outcome.
        return;
    }
    auto expectFailureChangesNothing = [&](const char* what, const std::function<int()>& change) {
        const std::string before = ReadBytes(path);
        // Only a failing change must leave the bytes unchanged. A successful change may write.
        if (change() < 0) {
            EXPECT_TRUE(ReadBytes(path) == before) << what << " failed and still wrote";
        }
    };
    // Read results are ignored; these calls only have to return.
    for (uint32_t i = 0; i < kRecords; i += 97) {
        store.values.HasValue(i % 500, i);
    }
    store.values.ForEach([](uint32_t, uint32_t) {});
    store.ints.ReadInt(7, 0);
    store.strings.ReadString(8, "");
    expectFailureChangesNothing("insert", [&] { return store.values.AddValue(250, 99999); });
    // Record (4, 4) is still present in the healthy store, because 4 is not a multiple of 3.
    expectFailureChangesNothing("remove", [&] { return store.values.RemoveValue(4, 4); });
    for (uint32_t i = 1; i < 400; i += 50) {
        // Values 1, 51, ... 351 mix records still present with ones already removed (51, 201,
        // 351).
        expectFailureChangesNothing("removal",
                                    [&] { return store.values.RemoveValue(i % 500, i); });
    }
    expectFailureChangesNothing("option", [&] { return store.ints.WriteInt(7, 70); });
    expectFailureChangesNothing("text", [&] { return store.strings.WriteString(8, "eight"); });
    expectFailureChangesNothing("new text", [&] { return store.strings.WriteString(3, "abc"); });
}

// Rewrites a node of the healthy store through the tree, so that its checksum is right and
// only its links are wrong.
using t_NodeDamage = std::function<void(StoreHandles&, r_BTreeNode& root)>;

void DamageNodes(const std::string& path, const t_NodeDamage& damage) {
    StoreHandles store;
    ASSERT_TRUE(store.Open(path));
    ASSERT_TRUE(store.values.ReadHeader());
    std::optional<r_BTreeNode> root = store.values.LoadNode(store.values.Root());
    // 1500 records make the root an inner node, and the cases rely on that.
    ASSERT_TRUE(root && !root->leaf);
    damage(store, *root);
}

r_BTreeNode Child(StoreHandles& store, const r_BTreeNode& node, size_t index) {
    std::optional<r_BTreeNode> child = store.values.LoadNode(node.children[index]);
    EXPECT_TRUE(child.has_value());
    // An empty node stands in after a failed load, so the case continues and reports through
    // EXPECT.
    return child.value_or(r_BTreeNode{});
}

TEST(BTreeStoreDamageTest, FlippedBitsAndCutFilesFailCleanly) {
    TempFolder folder;
    const std::string healthy = HealthyStore(folder);
    std::vector<std::string> damaged;
    // About 40 positions from byte 40 on each get one bit flipped, with the bit index pos % 8.
    for (size_t pos = 40; pos < healthy.size(); pos += healthy.size() / 40) {
        std::string bytes = healthy;
        bytes[pos] = static_cast<char>(bytes[pos] ^ (1 << (pos % 8)));
        damaged.push_back(bytes);
    }
    // The cuts give an empty file, files cut at or near the first 256 bytes, half the store, and
    // the store one byte short.
    for (const size_t size : {size_t{0}, size_t{100}, size_t{256}, size_t{300}, healthy.size() / 2,
                              healthy.size() - 1}) {
        damaged.push_back(healthy.substr(0, size));
    }
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        TempFolder caseFolder;
        ExerciseDamagedStore(caseFolder.WriteFile("damaged.bin", damaged[i]));
    }
}

struct LinkDamage {
    const char* name;
    t_NodeDamage damage;
};

TEST(BTreeStoreDamageTest, NodesThatPointAstrayFailCleanly) {
    const std::vector<LinkDamage> cases = {
        {"a node points to itself",
         [](StoreHandles& store, r_BTreeNode& root) {
             root.children[0] = root.offset;
             store.values.WriteNode(root.offset, root, false);
         }},
        {"a node points back to the root",
         [](StoreHandles& store, r_BTreeNode& root) {
             r_BTreeNode child = Child(store, root, 0);
             // The root's first child must itself be an inner node, which the three levels from
             // 1500 records give.
             ASSERT_FALSE(child.leaf);
             child.children[1] = root.offset;
             store.values.WriteNode(child.offset, child, false);
         }},
        {"two children are one node",
         [](StoreHandles& store, r_BTreeNode& root) {
             root.children[1] = root.children[0];
             store.values.WriteNode(root.offset, root, false);
         }},
        {"a child points past the end",
         [](StoreHandles& store, r_BTreeNode& root) {
             // 4096 past the file size lies beyond any block in the file.
             root.children[0] = store.file.Size() + 4096;
             store.values.WriteNode(root.offset, root, false);
         }},
        {"a block size points past the end",
         [](StoreHandles& store, r_BTreeNode& root) {
             const uint8_t head[4] = {0x06, 0xF0, 0xFF, 0x7F};
             // This overwrites the head of the root's first child in place, leaving its checksum
             // unchanged.
             store.file.WriteAt(root.children[0], head);
         }},
        {"a chain of nodes deeper than any tree",
         [](StoreHandles& store, r_BTreeNode& root) {
             // This builds 40 inner nodes, each with the node below as its first child and the
             // root's second child as its second. The bottom of the chain is the old root.
             uint32_t below = root.offset;
             for (int level = 0; level < 40; ++level) {
                 r_BTreeNode inner = store.values.NewInnerNode();
                 inner.keys = {0};
                 inner.values = {0};
                 inner.children = {below, root.children[1]};
                 // The returned offset of the new node becomes the first child of the next level.
                 below = store.values.WriteNode(0, inner, false);
             }
             r_BTreeNode top = store.values.NewInnerNode();
             top.keys = {0};
             top.values = {0};
             top.children = {below, root.children[1]};
             // Only this last write passes true, after the whole chain is written.
             store.values.WriteNode(0, top, true);
         }},
        {"the free-space tree loops",
         [](StoreHandles& store, r_BTreeNode&) {
             store.freeSpace.ReadHeader();
             // The blocks freed by HealthyStore make this root nonzero.
             const uint32_t first = store.freeSpace.Root();
             ASSERT_NE(first, 0u);
             std::optional<r_FreeLinks> links = store.freeSpace.ReadLinks(first);
             ASSERT_TRUE(links);
             links->left = first;
             // Both links of the free-space root now point back to itself.
             links->right = first;
             store.freeSpace.WriteLinks(first, *links);
         }},
    };
    TempFolder folder;
    const std::string healthy = HealthyStore(folder);
    for (const LinkDamage& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder caseFolder;
        const std::string path = caseFolder.WriteFile("damaged.bin", healthy);
        DamageNodes(path, c.damage);
        ExerciseDamagedStore(path);
    }
}

} // namespace
