#pragma once

#include "storage/block_file.h"
#include "storage/empty_bin_tree.h"
#include "storage/object.h"
#include "storage/tree_header_slot.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// A node as loaded from its block: entries (key, value), and for an inner node one more child
// than entries.
struct r_BTreeNode {
    uint32_t offset = 0;
    uint32_t stamp = 0;
    bool leaf = true;
    std::vector<uint32_t> keys;
    std::vector<uint32_t> values;
    std::vector<uint32_t> children;

    size_t Count() const { return keys.size(); }
};

// One node of a search path with the index reached in it: the entry found, or the child followed
// (for a leaf: where a new entry would go).
struct r_BTreeStep {
    r_BTreeNode node;
    size_t index = 0;
};
using t_BTreePath = std::vector<r_BTreeStep>;

// Results of Find, Insert and Remove besides 1 and 0.
inline constexpr int BTREE_READ_ERROR = -1; // a node or the header cannot be read: damage
inline constexpr int BTREE_BUSY = -2;       // another open file holds the lock; try again
inline constexpr int BTREE_WRITE_ERROR = -3;

// A B-tree of 32-bit keys and values in a store file, whose header slot holds the root offset and
// a change counter. Entries sit in inner nodes too. Equal keys are allowed; Compare orders the
// entries of one key by the caller's data, and an entry that compares equal is never stored twice.
// Every change is one update of the block file: it is complete or, when a step fails or the
// program is killed, not made at all.
class c_FileBTree : public c_Object {
public:
    using t_Visitor = std::function<void(uint32_t key, uint32_t value)>;

    c_FileBTree(c_BlockFile& file, c_EmptyBinTree* freeSpace, uint32_t headerSlot,
                uint32_t lockByte, int leafCapacity = 30, int innerCapacity = 20)
        : file_(file), freeSpace_(freeSpace), slot_(file, headerSlot, lockByte),
          leafCapacity_(leafCapacity), innerCapacity_(innerCapacity) {}

    virtual bool ReadHeader();
    // None when the block is damaged, is no node of this tree's shape or is shorter than the node.
    virtual std::optional<r_BTreeNode> LoadNode(uint32_t offset);
    // 1 found, 0 not found, negative on a read error. The path, when wanted, holds every node
    // visited with the index reached.
    virtual int Find(uint32_t key, std::span<const uint8_t> data, t_BTreePath* path = nullptr);
    // Find that hands over the stored value of the entry found.
    int FindValue(uint32_t key, std::span<const uint8_t> data, uint32_t& value);
    // 1 when an equal entry exists, 0 inserted, negative on failure.
    virtual int Insert(uint32_t key, std::span<const uint8_t> data);
    // 1 removed, 0 not found, negative on failure.
    virtual int Remove(uint32_t key, std::span<const uint8_t> data);
    virtual bool IsOpen() const { return file_.IsOpen(); }
    // Orders the caller's data against a stored value of an equal key: negative before it,
    // positive after it, 0 the same entry. The base takes every entry of the key as the same.
    virtual int Compare(uint32_t key, std::span<const uint8_t> data, uint32_t value);
    // Nests; only the outermost call takes the file's update and the lock byte and re-reads the
    // header. False without waiting when another open file holds either.
    virtual bool LockTree();
    virtual void UnlockTree();
    virtual uint32_t NodeSize(const r_BTreeNode& node) const;
    virtual r_BTreeNode NewInnerNode() const;
    virtual r_BTreeNode NewLeafNode() const;
    // The stored value for the caller's data; none when it cannot be made (a record not written).
    virtual std::optional<uint32_t> MakeValue(std::span<const uint8_t> data);
    // Writes the node with a new stamp in place, or into a free block or at the end of the file
    // when offset is 0; returns its offset, 0 on failure.
    virtual uint32_t WriteNode(uint32_t offset, r_BTreeNode& node, bool setRoot);
    // In-order traversal of the subtree at start (the whole tree for 0); entries go to the
    // callback, or to Visit without one. False when a node cannot be read.
    virtual bool ForEach(const t_Visitor& callback = nullptr, uint32_t start = 0);
    virtual void Visit(uint32_t key, uint32_t value);
    // True when root and change counter are both 0.
    virtual bool IsEmpty();

    uint32_t Root() const { return slot_.root; }
    uint32_t ChangeCounter() const { return slot_.changeCounter; }

protected:
    // Frees a node's block; when it was the root, newRoot takes its place.
    virtual bool FreeNode(uint32_t offset, uint32_t newRoot);
    // Mends the under-full node at the end of the path by moving entries over from a sibling or
    // merging with it, upwards as far as needed.
    virtual bool Rebalance(t_BTreePath& path);
    // Splits the over-full node at path[level]; the new left half is written as a new block, and
    // the entry between the halves goes up into the parent.
    virtual bool SplitNode(t_BTreePath& path, size_t level);
    virtual bool Traverse(uint32_t offset, const t_Visitor& callback, int depth,
                          uint32_t& nodesLeft);

    // Runs a change under the tree lock as one update: a failed step, or a step that made the
    // update fail, undoes the whole change. BTREE_BUSY when the lock cannot be taken.
    int UnderLock(const std::function<int()>& change);

    c_BlockFile& file_;
    c_EmptyBinTree* freeSpace_;

private:
    enum class E_SEARCH { Found, NotFound, Error, Restart };
    E_SEARCH Search(uint32_t key, std::span<const uint8_t> data, t_BTreePath& path);
    int CompareAt(const r_BTreeNode& node, size_t index, uint32_t key,
                  std::span<const uint8_t> data);
    int InsertLocked(uint32_t key, std::span<const uint8_t> data);
    int RemoveLocked(uint32_t key, std::span<const uint8_t> data);
    bool InsertAt(t_BTreePath& path, size_t level, uint32_t key, uint32_t value,
                  uint32_t leftChild);
    bool DescendToSuccessor(t_BTreePath& path);
    bool MoveFromSibling(r_BTreeNode& node, r_BTreeNode& sibling, r_BTreeNode& parent,
                         size_t separator, bool siblingIsLeft);
    bool MergeWithSibling(r_BTreeNode& node, r_BTreeNode& sibling, r_BTreeNode& parent,
                          size_t separator, bool siblingIsLeft);
    size_t Capacity(const r_BTreeNode& node) const;
    std::vector<uint8_t> Serialize(const r_BTreeNode& node) const;

    c_TreeHeaderSlot slot_;
    int leafCapacity_;
    int innerCapacity_;
};
