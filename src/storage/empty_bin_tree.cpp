/*
 * Keeps a file's free blocks in a binary search tree whose nodes are the free blocks themselves,
 * each holding its left and right child offsets as two little-endian words right after its block
 * head. Freeing and taking both run under the tree lock: they relink blocks in the file, raise the
 * change counter only when the tree really changed, and write the header slot, which also holds
 * the root. A step that fails marks the file's update failed instead. Every walk is bounded by
 * StepLimit, so a damaged tree that loops ends in failure rather than running on.
 */
#include "storage/empty_bin_tree.h"

#include "storage/little_endian.h"

// Root and counter are saved before the read, so a true result tells the caller that another open
// file changed the tree since the last read; a failed read also gives false.
bool c_EmptyBinTree::ReadHeader() {
    const uint32_t root = slot_.root;
    const uint32_t counter = slot_.changeCounter;
    return slot_.Read() && (root != slot_.root || counter != slot_.changeCounter);
}

bool c_EmptyBinTree::LockTree() {
    return slot_.Lock();
}

void c_EmptyBinTree::UnlockTree() {
    slot_.Unlock();
}

// One step per 16 bytes of file, plus one: a 4096-byte file allows 257 steps.
uint32_t c_EmptyBinTree::StepLimit() {
    return file_.Size() / 16 + 1;
}

// The links start HeadLength bytes past the block's offset, left link first, right link second.
std::optional<r_FreeLinks> c_EmptyBinTree::ReadLinks(uint32_t offset) {
    const std::optional<r_BlockHead> head = file_.ReadBlockHead(offset);
    uint8_t bytes[8];
    if (!head || !file_.ReadAt(offset + head->HeadLength(), bytes)) {
        return std::nullopt;
    }
    return r_FreeLinks{GetLe32(bytes), GetLe32(bytes + 4)};
}

bool c_EmptyBinTree::WriteLinks(uint32_t offset, const r_FreeLinks& links) {
    const std::optional<r_BlockHead> head = file_.ReadBlockHead(offset);
    uint8_t bytes[8];
    PutLe32(bytes, links.left);
    PutLe32(bytes + 4, links.right);
    return head && file_.WriteAt(offset + head->HeadLength(), bytes);
}

std::optional<c_EmptyBinTree::r_FreeNode> c_EmptyBinTree::LoadFreeNode(uint32_t offset) {
    const std::optional<r_BlockHead> head = file_.ReadBlockHead(offset);
    if (!head || head->type != BLOCK_FREE) {
        return std::nullopt;
    }
    const std::optional<r_FreeLinks> links = ReadLinks(offset);
    if (!links) {
        return std::nullopt;
    }
    return r_FreeNode{*head, *links};
}

bool c_EmptyBinTree::FreeBlock(uint32_t offset) {
    if (!LockTree()) {
        return false;
    }
    const std::optional<r_BlockHead> head = file_.ReadBlockHead(offset);
    // A block that is already free is refused, so freeing it twice cannot hang it into the tree
    // twice. Its links are zeroed first because it enters either as a leaf or with the links that
    // HangIn gives it.
    const bool freed = head && head->type != BLOCK_FREE &&
                       file_.RetypeBlock(offset, *head, BLOCK_FREE) &&
                       WriteLinks(offset, r_FreeLinks{}) && HangIn(offset, head->Capacity());
    if (freed) {
        ++slot_.changeCounter;
    }
    // The header slot is written only after a complete change; a refused or half-done free marks
    // the file's update failed instead.
    if (!freed || !slot_.Write()) {
        file_.FailUpdate();
    }
    UnlockTree();
    return freed;
}

// Smaller blocks go right, the others left. A block whose size is in the tree already takes the
// place of the first block of that size, which becomes its left child: blocks of one size then
// form a chain that is entered at its top, so that freeing and taking stay as quick with
// thousands of equal blocks as with a few.
bool c_EmptyBinTree::HangIn(uint32_t offset, uint32_t capacity) {
    // A parent of 0 stands for the header slot, so SetChild then replaces the root.
    uint32_t parent = 0;
    bool left = false;
    uint32_t current = slot_.root;
    for (uint32_t steps = StepLimit(); steps > 0; --steps) {
        if (current == 0) {
            return SetChild(parent, left, offset);
        }
        const std::optional<r_FreeNode> node = LoadFreeNode(current);
        // Meeting the block itself on the walk means it is already in the tree, and hanging it in
        // again would make it its own descendant.
        if (!node || current == offset) {
            return false;
        }
        if (node->head.Capacity() == capacity) {
            // Example: block B of capacity 48 meets A of capacity 48. B gets the links {A, A's
            // right}, A keeps its left link and loses its right one, and B takes A's place under
            // A's parent.
            return WriteLinks(offset, r_FreeLinks{current, node->links.right}) &&
                   WriteLinks(current, r_FreeLinks{node->links.left, 0}) &&
                   SetChild(parent, left, offset);
        }
        // A node of smaller capacity sends the new block right and a larger one sends it left;
        // equal capacity was handled above.
        const bool right = node->head.Capacity() < capacity;
        parent = current;
        left = !right;
        current = right ? node->links.right : node->links.left;
    }
    return false;
}

bool c_EmptyBinTree::SetChild(uint32_t parent, bool left, uint32_t child) {
    if (parent == 0) {
        slot_.root = child;
        return true;
    }
    std::optional<r_FreeLinks> links = ReadLinks(parent);
    if (!links) {
        return false;
    }
    (left ? links->left : links->right) = child;
    return WriteLinks(parent, *links);
}

uint32_t c_EmptyBinTree::TakeBlock(uint32_t dataLength) {
    // BlockFor gives the head that a free block holding dataLength bytes would have; FindExactFit
    // matches its size and large fields.
    const std::optional<r_BlockHead> wanted = BlockFor(BLOCK_FREE, dataLength);
    if (!wanted || !LockTree()) {
        return 0;
    }
    uint32_t parent = 0;
    bool leftOfParent = false;
    uint32_t found = FindExactFit(*wanted, parent, leftOfParent);
    if (found != 0) {
        // The counter is raised before the file changes; if any later step fails, the whole update
        // is marked failed and 0 is returned, just as when no block fits.
        ++slot_.changeCounter;
        if (!Unlink(found, parent, leftOfParent) || !WriteLinks(found, r_FreeLinks{}) ||
            !slot_.Write()) {
            file_.FailUpdate();
            found = 0;
        }
    }
    UnlockTree();
    return found;
}

// The first node of the exact size on the walk: the top of the chain of its size.
uint32_t c_EmptyBinTree::FindExactFit(const r_BlockHead& wanted, uint32_t& parent,
                                      bool& leftOfParent) {
    uint32_t current = slot_.root;
    parent = 0;
    leftOfParent = false;
    // The walk gives 0 at an empty subtree, at a node that does not load as a free block, or when
    // the steps run out.
    for (uint32_t steps = StepLimit(); current != 0 && steps > 0; --steps) {
        const std::optional<r_FreeNode> node = LoadFreeNode(current);
        if (!node) {
            return 0;
        }
        // The match is on the head's size and large fields, while the direction of the walk
        // follows Capacity, as in HangIn.
        if (node->head.size == wanted.size && node->head.large == wanted.large) {
            return current;
        }
        const bool right = node->head.Capacity() < wanted.Capacity();
        parent = current;
        leftOfParent = !right;
        current = right ? node->links.right : node->links.left;
    }
    return 0;
}

// A node with one child is replaced by it; one with two by the largest node of its left subtree.
bool c_EmptyBinTree::Unlink(uint32_t offset, uint32_t parent, bool leftOfParent) {
    const std::optional<r_FreeLinks> links = ReadLinks(offset);
    if (!links) {
        return false;
    }
    // With at most one child, that child, or 0 for none, takes the node's place under its parent.
    if (links->left == 0 || links->right == 0) {
        return SetChild(parent, leftOfParent, links->left != 0 ? links->left : links->right);
    }
    // The largest node of the left subtree is reached by following right links from the left
    // child. It has no right child, so moving it away leaves only its left subtree to reattach.
    uint32_t largestParent = offset;
    uint32_t largest = links->left;
    std::optional<r_FreeLinks> largestLinks = ReadLinks(largest);
    for (uint32_t steps = StepLimit(); largestLinks && largestLinks->right != 0; --steps) {
        if (steps == 0) {
            return false;
        }
        largestParent = largest;
        largest = largestLinks->right;
        largestLinks = ReadLinks(largest);
    }
    if (!largestLinks) {
        return false;
    }
    // When the largest node lies deeper than the left child, its parent's right link takes over
    // its left subtree and it adopts the removed node's left subtree. When it is the left child
    // itself, it keeps its own left link.
    if (largestParent != offset) {
        if (!SetChild(largestParent, false, largestLinks->left)) {
            return false;
        }
        largestLinks->left = links->left;
    }
    largestLinks->right = links->right;
    return WriteLinks(largest, *largestLinks) && SetChild(parent, leftOfParent, largest);
}
