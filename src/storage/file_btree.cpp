/*
 * Stores a B-tree of key/value entries in blocks of a store file, with the root offset and a
 * change counter kept in a header slot that every open copy shares. Searches run without the lock
 * and compare each node's stamp with the counter. A node stamped later than the counter, or one
 * that fails to load while the counter has moved, sends the search back to the root. Insert and
 * Remove make their changes under the lock through UnderLock. WriteNode stamps and writes each
 * changed node together with the header, taking new blocks from the free-space tree when one is
 * set and from the end of the file otherwise.
 */
#include "storage/file_btree.h"

#include "storage/little_endian.h"

#include <algorithm>
#include <thread>

namespace {

// With at least 11 children per inner node, no tree in a 4 GiB file is deeper than this; a
// deeper path means a loop in a damaged file.
constexpr int kMaxDepth = 24;
// Searches start over when a writer of another copy moves nodes under them; a damaged file must
// not keep them going for ever.
constexpr int kMaxRestarts = 64;

// A node starts with its stamp at byte 0, a capacity field at byte 4 (negated for leaves) and its
// entry count at byte 6.
constexpr size_t kNodeHeadSize = 8;

void EraseItem(std::vector<uint32_t>& items, size_t index) {
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
}

void InsertItem(std::vector<uint32_t>& items, size_t index, uint32_t item) {
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), item);
}

} // namespace

bool c_FileBTree::ReadHeader() {
    return slot_.Read();
}

bool c_FileBTree::IsEmpty() {
    // Empty here means never written. Each WriteNode raises the counter, so a tree that had
    // entries and lost them all is not empty here even though its root is 0.
    return ReadHeader() && slot_.root == 0 && slot_.changeCounter == 0;
}

bool c_FileBTree::LockTree() {
    return slot_.Lock();
}

void c_FileBTree::UnlockTree() {
    slot_.Unlock();
}

size_t c_FileBTree::Capacity(const r_BTreeNode& node) const {
    return static_cast<size_t>(node.leaf ? leafCapacity_ : innerCapacity_);
}

uint32_t c_FileBTree::NodeSize(const r_BTreeNode& node) const {
    const auto capacity = static_cast<uint32_t>(Capacity(node));
    // Keys and values take 4 bytes each per slot, and children one slot more than entries. For a
    // capacity of 30 a leaf needs 8 + 240 = 248 bytes; for a capacity of 20 an inner node needs 8
    // + 160 + 84 = 252.
    return static_cast<uint32_t>(kNodeHeadSize) + capacity * 8 +
           (node.leaf ? 0 : (capacity + 1) * 4);
}

r_BTreeNode c_FileBTree::NewInnerNode() const {
    r_BTreeNode node;
    node.leaf = false;
    return node;
}

r_BTreeNode c_FileBTree::NewLeafNode() const {
    return r_BTreeNode{};
}

// These versions treat all entries with one key as equal, store 0 as every value and visit
// nothing, so the tree keeps at most one entry per key.
int c_FileBTree::Compare(uint32_t, std::span<const uint8_t>, uint32_t) {
    return 0;
}

std::optional<uint32_t> c_FileBTree::MakeValue(std::span<const uint8_t>) {
    return 0;
}

void c_FileBTree::Visit(uint32_t, uint32_t) {}

std::vector<uint8_t> c_FileBTree::Serialize(const r_BTreeNode& node) const {
    const size_t capacity = Capacity(node);
    // The full capacity is always written and unused slots stay zero, so a node's size depends
    // only on whether it is a leaf and it can be rewritten in its own block.
    std::vector<uint8_t> bytes(NodeSize(node), 0);
    PutLe32(bytes.data(), node.stamp);
    const int capacityField = node.leaf ? -leafCapacity_ : innerCapacity_;
    PutLe16(bytes.data() + 4, static_cast<uint16_t>(capacityField));
    PutLe16(bytes.data() + 6, static_cast<uint16_t>(node.Count()));
    uint8_t* keys = bytes.data() + kNodeHeadSize;
    uint8_t* values = keys + capacity * 4;
    uint8_t* children = values + capacity * 4;
    for (size_t i = 0; i < node.Count(); ++i) {
        PutLe32(keys + i * 4, node.keys[i]);
        PutLe32(values + i * 4, node.values[i]);
    }
    for (size_t i = 0; !node.leaf && i < node.children.size(); ++i) {
        PutLe32(children + i * 4, node.children[i]);
    }
    return bytes;
}

std::optional<r_BTreeNode> c_FileBTree::LoadNode(uint32_t offset) {
    const std::optional<r_BlockRecord> record = file_.ReadRecord(offset);
    if (!record || record->type != BLOCK_NODE || record->data.size() < kNodeHeadSize) {
        return std::nullopt;
    }
    const uint8_t* bytes = record->data.data();
    r_BTreeNode node;
    node.offset = offset;
    node.stamp = GetLe32(bytes);
    const auto capacityField = static_cast<int16_t>(GetLe16(bytes + 4));
    const auto count = static_cast<int16_t>(GetLe16(bytes + 6));
    // A capacity field that matches neither configured capacity rejects the block, so nodes
    // written with other capacities read as damaged; the field's sign tells a leaf from an inner
    // node.
    if (capacityField != -leafCapacity_ && capacityField != innerCapacity_) {
        return std::nullopt;
    }
    node.leaf = capacityField < 0;
    const size_t capacity = Capacity(node);
    // An inner node needs at least one entry, and so two children; a leaf may hold none.
    if (record->data.size() < NodeSize(node) || count < (node.leaf ? 0 : 1) ||
        static_cast<size_t>(count) > capacity) {
        return std::nullopt;
    }
    const uint8_t* keys = bytes + kNodeHeadSize;
    const uint8_t* values = keys + capacity * 4;
    const uint8_t* children = values + capacity * 4;
    // Room for one more entry, which an insertion adds before it splits the node.
    node.keys.reserve(capacity + 1);
    node.values.reserve(capacity + 1);
    node.children.reserve(node.leaf ? 0 : capacity + 2);
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        node.keys.push_back(GetLe32(keys + i * 4));
        node.values.push_back(GetLe32(values + i * 4));
    }
    // std::is_sorted allows equal neighbours, which Compare orders among themselves.
    if (!std::is_sorted(node.keys.begin(), node.keys.end())) {
        return std::nullopt;
    }
    for (size_t i = 0; !node.leaf && i <= static_cast<size_t>(count); ++i) {
        const uint32_t child = GetLe32(children + i * 4);
        // A child inside the store header, or one pointing back at its own node, marks the block
        // as damaged; longer loops are caught by the depth and node limits.
        if (child < kStoreHeaderSize || child == offset) {
            return std::nullopt;
        }
        node.children.push_back(child);
    }
    return node;
}

int c_FileBTree::CompareAt(const r_BTreeNode& node, size_t index, uint32_t key,
                           std::span<const uint8_t> data) {
    // Negative when the sought entry comes before the one at index: keys decide first, and Compare
    // only breaks ties.
    if (key != node.keys[index]) {
        return key < node.keys[index] ? -1 : 1;
    }
    return Compare(key, data, node.values[index]);
}

// Entries are ordered by key and, among equal keys, by Compare, so one binary search over both
// finds the entry or the place it belongs: it never walks back and forth between neighbours.
c_FileBTree::E_SEARCH c_FileBTree::Search(uint32_t key, std::span<const uint8_t> data,
                                          t_BTreePath& path) {
    path.clear();
    // The counter seen at the start lets a failed load tell whether another writer moved nodes
    // meanwhile, which means restart, or whether the block is damaged.
    const uint32_t counterAtStart = slot_.changeCounter;
    uint32_t offset = slot_.root;
    for (int depth = 0; offset != 0; ++depth) {
        // Past kMaxDepth the node is treated as unreadable, so a looping tree ends in a restart or
        // an error.
        std::optional<r_BTreeNode> node = depth < kMaxDepth ? LoadNode(offset) : std::nullopt;
        if (!node) {
            // A block half rewritten by another copy reads as damaged until its update is done.
            const bool moved = ReadHeader() && slot_.changeCounter != counterAtStart;
            if (moved || file_.MayReadAgain()) {
                std::this_thread::yield();
                return E_SEARCH::Restart;
            }
            return E_SEARCH::Error;
        }
        // A stamp above the counter means the node was written after this search read the header.
        // The counter is raised to at least the stamp, so the next attempt does not restart on the
        // same node; if the header read fails, the attempt still counts against kMaxRestarts.
        if (node->stamp > slot_.changeCounter) {
            if (ReadHeader() && slot_.changeCounter < node->stamp) {
                slot_.changeCounter = node->stamp;
            }
            return E_SEARCH::Restart;
        }
        // Example with keys 10, 20, 30 and key 25: middle 1 (20) moves low to 2, then middle 2
        // (30) moves high to 2. The search goes on into child 2 or, in a leaf, stops with index 2,
        // the place where 25 belongs.
        size_t low = 0;
        size_t high = node->Count();
        while (low < high) {
            const size_t middle = (low + high) / 2;
            const int order = CompareAt(*node, middle, key, data);
            if (order == 0) {
                path.push_back({std::move(*node), middle});
                return E_SEARCH::Found;
            }
            if (order < 0) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        // The index pushed is the child taken; in a leaf it is the insertion place that
        // InsertLocked uses.
        offset = node->leaf ? 0 : node->children[low];
        path.push_back({std::move(*node), low});
    }
    // NotFound leaves a path that ends in a leaf, or an empty path when the root is 0.
    return E_SEARCH::NotFound;
}

int c_FileBTree::Find(uint32_t key, std::span<const uint8_t> data, t_BTreePath* path) {
    t_BTreePath ownPath;
    t_BTreePath& steps = path != nullptr ? *path : ownPath;
    // Under the lock nobody else changes the tree: the header read by the lock is current.
    if (!slot_.Locked() && !ReadHeader()) {
        return BTREE_READ_ERROR;
    }
    // Each restart searches again from the current root; after kMaxRestarts the path is cleared
    // and a read error is returned.
    for (int attempt = 0; attempt < kMaxRestarts; ++attempt) {
        switch (Search(key, data, steps)) {
        case E_SEARCH::Found:
            return 1;
        case E_SEARCH::NotFound:
            return 0;
        case E_SEARCH::Error:
            return BTREE_READ_ERROR;
        case E_SEARCH::Restart:
            break;
        }
    }
    steps.clear();
    return BTREE_READ_ERROR;
}

int c_FileBTree::FindValue(uint32_t key, std::span<const uint8_t> data, uint32_t& value) {
    t_BTreePath path;
    const int found = Find(key, data, &path);
    if (found == 1) {
        value = path.back().node.values[path.back().index];
    }
    return found;
}

int c_FileBTree::UnderLock(const std::function<int()>& change) {
    if (!LockTree()) {
        return BTREE_BUSY;
    }
    int result = change();
    // A negative result fails the whole update. A non-negative one still becomes a write error
    // when a nested step has failed the update, as WriteNode and FreeNode do on their own.
    if (result < 0) {
        file_.FailUpdate();
    } else if (file_.UpdateFailed()) {
        result = BTREE_WRITE_ERROR;
    }
    UnlockTree();
    return result;
}

int c_FileBTree::Insert(uint32_t key, std::span<const uint8_t> data) {
    return UnderLock([&] { return InsertLocked(key, data); });
}

int c_FileBTree::InsertLocked(uint32_t key, std::span<const uint8_t> data) {
    t_BTreePath path;
    const int found = Find(key, data, &path);
    // An entry that is already present returns 1 and nothing is written; a read error is passed
    // on.
    if (found != 0) {
        return found;
    }
    const std::optional<uint32_t> value = MakeValue(data);
    if (!value) {
        return BTREE_WRITE_ERROR;
    }
    // An empty path means there is no root, so the entry starts a new leaf that becomes the root.
    if (path.empty()) {
        r_BTreeNode root = NewLeafNode();
        root.keys.push_back(key);
        root.values.push_back(*value);
        return WriteNode(0, root, true) != 0 ? 0 : BTREE_WRITE_ERROR;
    }
    return InsertAt(path, path.size() - 1, key, *value, 0) ? 0 : BTREE_WRITE_ERROR;
}

// The entry goes in at the index reached; in an inner node its left child comes with it.
bool c_FileBTree::InsertAt(t_BTreePath& path, size_t level, uint32_t key, uint32_t value,
                           uint32_t leftChild) {
    r_BTreeStep& step = path[level];
    // In an inner node, step.index is the child the path passed through, which after a split is
    // the right half kept in the old block. The separator and the new left half's offset are
    // inserted before it.
    InsertItem(step.node.keys, step.index, key);
    InsertItem(step.node.values, step.index, value);
    if (!step.node.leaf) {
        InsertItem(step.node.children, step.index, leftChild);
    }
    // A node holds Capacity + 1 entries only in memory until SplitNode runs; LoadNode reserved
    // room for that entry.
    if (step.node.Count() <= Capacity(step.node)) {
        return WriteNode(step.node.offset, step.node, false) != 0;
    }
    return SplitNode(path, level);
}

// n = (capacity + count) / 4 entries of the full node before the insertion go left (15 of a leaf,
// 10 of an inner node), the next entry goes up, the rest stays in the old block.
bool c_FileBTree::SplitNode(t_BTreePath& path, size_t level) {
    r_BTreeNode& node = path[level].node;
    const size_t countBefore = node.Count() - 1;
    // Example with a capacity of 30: the node holds 31 entries and half = (30 + 30) / 4 = 15.
    // Entries 0 to 14 go to a new block, entry 15 moves up and entries 16 to 30 stay; an inner
    // node also gives its first 16 children to the left half.
    size_t half = (Capacity(node) + countBefore) / 4;
    // The cut is kept below the former count and at least 1.
    if (half >= countBefore) {
        half = countBefore / 2;
    }
    half = std::max<size_t>(half, 1);
    const auto cut = static_cast<std::ptrdiff_t>(half);

    r_BTreeNode left = node.leaf ? NewLeafNode() : NewInnerNode();
    left.keys.assign(node.keys.begin(), node.keys.begin() + cut);
    left.values.assign(node.values.begin(), node.values.begin() + cut);
    const uint32_t upKey = node.keys[half];
    const uint32_t upValue = node.values[half];
    node.keys.erase(node.keys.begin(), node.keys.begin() + cut + 1);
    node.values.erase(node.values.begin(), node.values.begin() + cut + 1);
    if (!node.leaf) {
        left.children.assign(node.children.begin(), node.children.begin() + cut + 1);
        node.children.erase(node.children.begin(), node.children.begin() + cut + 1);
    }
    // The new left block is written before the old block is shortened, so a failed write returns
    // while the old block still holds every entry.
    const uint32_t leftOffset = WriteNode(0, left, false);
    if (leftOffset == 0 || WriteNode(node.offset, node, false) == 0) {
        return false;
    }
    if (level > 0) {
        // The separator goes up into the parent at the index the path took, with the left half as
        // its left child; that insertion may split the parent in turn.
        return InsertAt(path, level - 1, upKey, upValue, leftOffset);
    }
    // A split root makes the tree one level deeper: the new root holds only the separator and
    // points to both halves.
    r_BTreeNode root = NewInnerNode();
    root.keys.push_back(upKey);
    root.values.push_back(upValue);
    root.children = {leftOffset, node.offset};
    return WriteNode(0, root, true) != 0;
}

uint32_t c_FileBTree::WriteNode(uint32_t offset, r_BTreeNode& node, bool setRoot) {
    if (!LockTree()) {
        return 0;
    }
    // Each write raises the counter and stamps the node with it, which is what makes searches in
    // other copies restart on nodes newer than the header they read.
    node.stamp = ++slot_.changeCounter;
    const uint32_t size = NodeSize(node);
    // A new node takes a free block of exactly its size when there is one, and the end of the file
    // otherwise. Because all nodes of one kind have the same size, freed node blocks can serve new
    // nodes of that kind.
    if (offset == 0 && freeSpace_ != nullptr) {
        offset = freeSpace_->TakeBlock(size);
    }
    if (offset == 0) {
        offset = file_.Size();
    }
    // An offset inside the store header is never written; the node write is then failed.
    if (offset < kStoreHeaderSize) {
        offset = 0;
    }
    node.offset = offset;
    if (setRoot) {
        slot_.root = offset;
    }
    // The header is written with each node so that the raised counter and any new root reach the
    // file.
    if (offset == 0 || !file_.WriteRecord(offset, BLOCK_NODE, Serialize(node)) || !slot_.Write()) {
        file_.FailUpdate();
        offset = 0;
    }
    UnlockTree();
    return offset;
}

int c_FileBTree::Remove(uint32_t key, std::span<const uint8_t> data) {
    return UnderLock([&] { return RemoveLocked(key, data); });
}

int c_FileBTree::RemoveLocked(uint32_t key, std::span<const uint8_t> data) {
    t_BTreePath path;
    const int found = Find(key, data, &path);
    if (found != 1) {
        return found;
    }
    // An entry found in an inner node is replaced by its successor, which is removed from its leaf
    // instead, so entries are only ever erased from leaves.
    if (!path.back().node.leaf) {
        const size_t level = path.size() - 1;
        if (!DescendToSuccessor(path)) {
            return BTREE_READ_ERROR;
        }
        r_BTreeNode& inner = path[level].node;
        // DescendToSuccessor moved the index to the right child, so the found entry sits at index
        // - 1.
        const size_t entry = path[level].index - 1;
        inner.keys[entry] = path.back().node.keys[0];
        inner.values[entry] = path.back().node.values[0];
        if (WriteNode(inner.offset, inner, false) == 0) {
            return BTREE_WRITE_ERROR;
        }
    }
    r_BTreeStep& step = path.back();
    EraseItem(step.node.keys, step.index);
    EraseItem(step.node.values, step.index);
    bool written = false;
    // Only the root may stay below half capacity; an emptied root leaf is freed and the root
    // becomes 0.
    if (path.size() == 1 && step.node.Count() == 0) {
        written = FreeNode(step.node.offset, 0);
    } else if (path.size() > 1 && step.node.Count() < Capacity(step.node) / 2) {
        written = Rebalance(path);
    } else {
        written = WriteNode(step.node.offset, step.node, false) != 0;
    }
    return written ? 1 : BTREE_WRITE_ERROR;
}

// The in-order successor of the entry found in an inner node: the first entry of the leftmost
// leaf of its right subtree. The path is extended down to that leaf.
bool c_FileBTree::DescendToSuccessor(t_BTreePath& path) {
    r_BTreeStep& found = path.back();
    // Advancing the index makes the step name the child the path goes into, which Rebalance reads
    // as the child index.
    found.index += 1;
    uint32_t offset = found.node.children[found.index];
    while (path.size() < static_cast<size_t>(kMaxDepth)) {
        std::optional<r_BTreeNode> child = LoadNode(offset);
        if (!child || child->Count() == 0) {
            return false;
        }
        const bool leaf = child->leaf;
        offset = leaf ? 0 : child->children[0];
        path.push_back({std::move(*child), 0});
        if (leaf) {
            return true;
        }
    }
    return false;
}

bool c_FileBTree::Rebalance(t_BTreePath& path) {
    // Works upward from the leaf. Each pass either stops with a write, borrows from a sibling and
    // stops, or merges and moves up to the parent, which lost one entry and is written or mended
    // in the next pass.
    for (size_t level = path.size() - 1;; --level) {
        r_BTreeNode& node = path[level].node;
        if (level == 0) {
            if (node.Count() > 0) {
                return WriteNode(node.offset, node, false) != 0;
            }
            // An empty inner root hands the root over to its only child; an empty leaf root leaves
            // the tree empty.
            return FreeNode(node.offset, node.leaf ? 0 : node.children[0]);
        }
        if (node.Count() >= Capacity(node) / 2) {
            return WriteNode(node.offset, node, false) != 0;
        }
        r_BTreeNode& parent = path[level - 1].node;
        const size_t childIndex = path[level - 1].index;
        // The left sibling is preferred; the first child uses its right sibling, child 1, with
        // separator 0.
        const bool siblingIsLeft = childIndex > 0;
        const size_t separator = siblingIsLeft ? childIndex - 1 : 0;
        std::optional<r_BTreeNode> sibling =
            LoadNode(parent.children[siblingIsLeft ? childIndex - 1 : 1]);
        if (!sibling || sibling->leaf != node.leaf) {
            return false;
        }
        // A sibling with more than half its capacity can lend entries. One with at most half
        // merges, and the merge fits: for a capacity of 30, at most 14 + 15 + 1 = 30 entries.
        if (sibling->Count() > Capacity(*sibling) / 2) {
            return MoveFromSibling(node, *sibling, parent, separator, siblingIsLeft);
        }
        if (!MergeWithSibling(node, *sibling, parent, separator, siblingIsLeft)) {
            return false;
        }
        // A root left without entries after a merge is freed, and the merged node becomes the new
        // root.
        if (level == 1 && parent.Count() == 0) {
            return FreeNode(parent.offset, node.offset);
        }
    }
}

// m = (sibling count - half capacity + 1) / 2 entries pass through the separator.
bool c_FileBTree::MoveFromSibling(r_BTreeNode& node, r_BTreeNode& sibling, r_BTreeNode& parent,
                                  size_t separator, bool siblingIsLeft) {
    const size_t half = Capacity(sibling) / 2;
    // Example with a capacity of 30: a sibling of 20 and a node of 14 move min((20 - 15 + 1) / 2,
    // 16) = 3 entries, leaving 17 in each.
    const size_t moved = std::min((sibling.Count() - half + 1) / 2, Capacity(node) - node.Count());
    for (size_t i = 0; i < moved; ++i) {
        // From a left sibling, the separator enters at the node's front and the sibling's last
        // entry and last child replace it; from a right sibling the same happens at the back.
        if (siblingIsLeft) {
            InsertItem(node.keys, 0, parent.keys[separator]);
            InsertItem(node.values, 0, parent.values[separator]);
            parent.keys[separator] = sibling.keys.back();
            parent.values[separator] = sibling.values.back();
            sibling.keys.pop_back();
            sibling.values.pop_back();
            if (!node.leaf) {
                InsertItem(node.children, 0, sibling.children.back());
                sibling.children.pop_back();
            }
        } else {
            node.keys.push_back(parent.keys[separator]);
            node.values.push_back(parent.values[separator]);
            parent.keys[separator] = sibling.keys.front();
            parent.values[separator] = sibling.values.front();
            EraseItem(sibling.keys, 0);
            EraseItem(sibling.values, 0);
            if (!node.leaf) {
                node.children.push_back(sibling.children.front());
                EraseItem(sibling.children, 0);
            }
        }
    }
    return WriteNode(node.offset, node, false) != 0 &&
           WriteNode(sibling.offset, sibling, false) != 0 &&
           WriteNode(parent.offset, parent, false) != 0;
}

// The sibling's entries and the separator join the node; the sibling's block is freed and the
// separator leaves the parent, which the caller mends next.
bool c_FileBTree::MergeWithSibling(r_BTreeNode& node, r_BTreeNode& sibling, r_BTreeNode& parent,
                                   size_t separator, bool siblingIsLeft) {
    if (siblingIsLeft) {
        sibling.keys.push_back(parent.keys[separator]);
        sibling.values.push_back(parent.values[separator]);
        node.keys.insert(node.keys.begin(), sibling.keys.begin(), sibling.keys.end());
        node.values.insert(node.values.begin(), sibling.values.begin(), sibling.values.end());
        node.children.insert(node.children.begin(), sibling.children.begin(),
                             sibling.children.end());
    } else {
        node.keys.push_back(parent.keys[separator]);
        node.values.push_back(parent.values[separator]);
        node.keys.insert(node.keys.end(), sibling.keys.begin(), sibling.keys.end());
        node.values.insert(node.values.end(), sibling.values.begin(), sibling.values.end());
        node.children.insert(node.children.end(), sibling.children.begin(), sibling.children.end());
    }
    EraseItem(parent.keys, separator);
    EraseItem(parent.values, separator);
    // The erased child pointer is the sibling's; the node's own pointer stays in the parent.
    EraseItem(parent.children, siblingIsLeft ? separator : separator + 1);
    // The merged node keeps its own block, and the sibling's block is freed only after the node
    // has been written.
    return node.Count() <= Capacity(node) && WriteNode(node.offset, node, false) != 0 &&
           FreeNode(sibling.offset, 0);
}

bool c_FileBTree::FreeNode(uint32_t offset, uint32_t newRoot) {
    return UnderLock([&] {
               // Without a free-space tree nothing is freed, and the block stays in the file
               // unreferenced.
               bool freed = freeSpace_ == nullptr || freeSpace_->FreeBlock(offset);
               // Freeing the root block also moves the root to newRoot and writes the header with
               // a raised counter.
               if (freed && offset == slot_.root) {
                   slot_.root = newRoot;
                   ++slot_.changeCounter;
                   freed = slot_.Write();
               }
               return freed ? 0 : BTREE_WRITE_ERROR;
           }) == 0;
}

bool c_FileBTree::ForEach(const t_Visitor& callback, uint32_t start) {
    if (start == 0) {
        if (!ReadHeader()) {
            return false;
        }
        start = slot_.root;
    }
    if (start == 0) {
        return true;
    }
    // A damaged file may point many times to the same node; no traversal reads more nodes than
    // the file can hold.
    uint32_t nodesLeft = file_.Size() / 256 + 1;
    // Example: a 64 KiB file allows 257 nodes to be read.
    return Traverse(start, callback, 0, nodesLeft);
}

bool c_FileBTree::Traverse(uint32_t offset, const t_Visitor& callback, int depth,
                           uint32_t& nodesLeft) {
    // Reaching a limit or a bad node stops the walk with false, after the entries met so far have
    // already been passed on.
    if (depth >= kMaxDepth || nodesLeft == 0) {
        return false;
    }
    --nodesLeft;
    const std::optional<r_BTreeNode> node = LoadNode(offset);
    if (!node) {
        return false;
    }
    // In order: each entry comes after its left child's subtree, and the last child follows the
    // loop, so keys arrive in ascending order.
    for (size_t i = 0; i < node->Count(); ++i) {
        if (!node->leaf && !Traverse(node->children[i], callback, depth + 1, nodesLeft)) {
            return false;
        }
        // Without a callback, Visit receives the entries.
        if (callback) {
            callback(node->keys[i], node->values[i]);
        } else {
            Visit(node->keys[i], node->values[i]);
        }
    }
    return node->leaf || Traverse(node->children.back(), callback, depth + 1, nodesLeft);
}
