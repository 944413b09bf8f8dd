#pragma once

#include "storage/empty_bin_tree.h"
#include "storage/file_btree.h"
#include "storage/int_options_btree.h"
#include "storage/little_endian.h"
#include "storage/str_options_btree.h"
#include "temp_folder.h"

#include <array>
#include <set>
#include <string>
#include <vector>

// Header slots and lock bytes of the trees in a store file, as a player file places them.
inline constexpr uint32_t kFreeSlot = 48;
inline constexpr uint32_t kFreeLock = 33;
inline constexpr uint32_t kValueSlot = 80;
inline constexpr uint32_t kValueLock = 32;
inline constexpr uint32_t kIntSlot = 112;
inline constexpr uint32_t kIntLock = 34;
inline constexpr uint32_t kStrSlot = 128;
inline constexpr uint32_t kStrLock = 35;

inline std::array<uint8_t, 4> ValueData(uint32_t value) {
    std::array<uint8_t, 4> data;
    PutLe32(data.data(), value);
    return data;
}

// A tree whose caller data is the stored value itself: entries of one key are ordered by value,
// so several values of one key are kept side by side.
class c_ValueTree : public c_FileBTree {
public:
    using c_FileBTree::c_FileBTree;

    int AddValue(uint32_t key, uint32_t value) {
        return c_FileBTree::Insert(key, ValueData(value));
    }
    int RemoveValue(uint32_t key, uint32_t value) {
        return c_FileBTree::Remove(key, ValueData(value));
    }
    int HasValue(uint32_t key, uint32_t value) { return c_FileBTree::Find(key, ValueData(value)); }

protected:
    int Compare(uint32_t, std::span<const uint8_t> data, uint32_t value) override {
        const uint32_t wanted = GetLe32(data.data());
        return wanted < value ? -1 : wanted > value ? 1 : 0;
    }
    std::optional<uint32_t> MakeValue(std::span<const uint8_t> data) override {
        return GetLe32(data.data());
    }
};

// A store file with its free-space tree, a value tree and the two option trees.
struct StoreHandles {
    c_BlockFile file;
    c_EmptyBinTree freeSpace{file, kFreeSlot, kFreeLock};
    c_ValueTree values{file, &freeSpace, kValueSlot, kValueLock};
    c_IntOptionsBTree ints{file, &freeSpace, kIntSlot, kIntLock};
    c_StrOptionsBTree strings{file, &freeSpace, kStrSlot, kStrLock};

    bool Open(const std::string& path) { return file.Open(path, OPEN_EXISTING | OPEN_READ_WRITE); }
};

// A new store file: the 256-byte header, all zero.
inline std::string CreateStoreFile(const TempFolder& folder, std::string_view name = "store.bin") {
    return folder.WriteFile(name, std::string(kStoreHeaderSize, '\0'));
}

struct StoreCheck {
    std::vector<std::string> problems;
    std::set<uint32_t> usedBlocks;
    std::set<uint32_t> freeBlocks;
};

// Walks a tree: every node readable, all leaves at one depth, nodes other than the root at least
// half full, entries in order, no block reached twice. Value records (text options) count as
// used blocks too.
inline void CheckTree(c_FileBTree& tree, bool uniqueKeys, bool valuesAreRecords,
                      StoreCheck& check) {
    if (!tree.ReadHeader()) {
        check.problems.push_back("header slot unreadable");
        return;
    }
    std::vector<std::pair<uint32_t, uint32_t>> entries;
    int leafDepth = -1;
    auto walk = [&](auto& self, uint32_t offset, int depth) -> void {
        if (depth > 24 || !check.usedBlocks.insert(offset).second) {
            check.problems.push_back("block reached twice or too deep: " + std::to_string(offset));
            return;
        }
        const std::optional<r_BTreeNode> node = tree.LoadNode(offset);
        if (!node) {
            check.problems.push_back("node unreadable: " + std::to_string(offset));
            return;
        }
        const size_t half = node->leaf ? 15 : 10;
        if (depth > 0 && node->Count() < half) {
            check.problems.push_back("node under half full: " + std::to_string(offset));
        }
        if (node->leaf && leafDepth >= 0 && leafDepth != depth) {
            check.problems.push_back("leaves at different depths");
        }
        if (node->leaf) {
            leafDepth = depth;
        }
        for (size_t i = 0; i < node->Count(); ++i) {
            if (!node->leaf) {
                self(self, node->children[i], depth + 1);
            }
            entries.emplace_back(node->keys[i], node->values[i]);
        }
        if (!node->leaf) {
            self(self, node->children.back(), depth + 1);
        }
    };
    if (tree.Root() != 0) {
        walk(walk, tree.Root(), 0);
    }
    for (size_t i = 1; i < entries.size(); ++i) {
        const bool ordered =
            uniqueKeys ? entries[i - 1].first < entries[i].first : entries[i - 1] < entries[i];
        if (!ordered) {
            check.problems.push_back("entries out of order at " + std::to_string(i));
        }
    }
    for (const auto& entry : entries) {
        if (valuesAreRecords && !check.usedBlocks.insert(entry.second).second) {
            check.problems.push_back("record reached twice: " + std::to_string(entry.second));
        }
    }
}

// Walks the free-space tree: free blocks only, ordered by capacity, none in use, none twice.
inline void CheckFreeSpace(c_BlockFile& file, c_EmptyBinTree& freeSpace, StoreCheck& check) {
    freeSpace.ReadHeader();
    auto walk = [&](auto& self, uint32_t offset, uint32_t low, uint32_t high) -> void {
        if (offset == 0) {
            return;
        }
        const std::optional<r_BlockHead> head = file.ReadBlockHead(offset);
        const std::optional<r_FreeLinks> links = freeSpace.ReadLinks(offset);
        if (!head || !links || head->type != BLOCK_FREE) {
            check.problems.push_back("bad free block: " + std::to_string(offset));
            return;
        }
        if (check.usedBlocks.count(offset) || !check.freeBlocks.insert(offset).second) {
            check.problems.push_back("free block in use or listed twice: " +
                                     std::to_string(offset));
            return;
        }
        if (head->Capacity() < low || head->Capacity() > high) {
            check.problems.push_back("free tree out of order at " + std::to_string(offset));
        }
        self(self, links->left, low, head->Capacity());
        self(self, links->right, head->Capacity() + 1, high);
    };
    walk(walk, freeSpace.Root(), 0, UINT32_MAX);
}

// The whole store: every tree and the free space; when every block belongs to them, also that
// the blocks tile the file and none is lost.
inline StoreCheck CheckStore(StoreHandles& store, bool everyBlockAccounted = true) {
    StoreCheck check;
    CheckTree(store.values, false, false, check);
    CheckTree(store.ints, true, false, check);
    CheckTree(store.strings, true, true, check);
    CheckFreeSpace(store.file, store.freeSpace, check);
    if (!everyBlockAccounted) {
        return check;
    }
    uint32_t offset = kStoreHeaderSize;
    while (offset < store.file.Size()) {
        const std::optional<r_BlockHead> head = store.file.ReadBlockHead(offset);
        if (!head) {
            check.problems.push_back("no block at " + std::to_string(offset));
            break;
        }
        if (!check.usedBlocks.count(offset) && !check.freeBlocks.count(offset)) {
            check.problems.push_back("block lost: " + std::to_string(offset));
        }
        offset += head->size;
    }
    return check;
}
