#pragma once

#include "storage/block_file.h"
#include "storage/object.h"
#include "storage/tree_header_slot.h"

#include <cstdint>
#include <optional>

// The two links that a free block keeps directly behind its head.
struct r_FreeLinks {
    uint32_t left = 0;
    uint32_t right = 0;
};

// The free blocks of a store file, kept in a plain binary search tree ordered by capacity. Its
// header slot holds the root offset and a change counter. Blocks are only taken back on an exact
// size match; smaller and larger ones stay for records of their own size.
class c_EmptyBinTree : public c_Object {
public:
    c_EmptyBinTree(c_BlockFile& file, uint32_t headerSlot, uint32_t lockByte)
        : file_(file), slot_(file, headerSlot, lockByte) {}

    virtual bool IsOpen() const { return file_.IsOpen(); }
    // Re-reads root and change counter; true when either changed.
    virtual bool ReadHeader();
    // Nests; only the outermost call takes the file's update and the lock byte and re-reads the
    // header. False without waiting when another open file holds either.
    virtual bool LockTree();
    virtual void UnlockTree();
    // Marks a used block free and hangs it into the tree; false for a block that is damaged or
    // already free.
    virtual bool FreeBlock(uint32_t offset);
    // Unlinks a free block of exactly the size a record of dataLength bytes needs and returns its
    // offset; 0 when there is none (the caller then writes at the end of the file).
    virtual uint32_t TakeBlock(uint32_t dataLength);
    virtual std::optional<r_FreeLinks> ReadLinks(uint32_t offset);
    virtual bool WriteLinks(uint32_t offset, const r_FreeLinks& links);

    uint32_t Root() const { return slot_.root; }
    uint32_t ChangeCounter() const { return slot_.changeCounter; }

private:
    // A node of the tree: its head, checked to be a free block, and its links.
    struct r_FreeNode {
        r_BlockHead head;
        r_FreeLinks links;
    };
    std::optional<r_FreeNode> LoadFreeNode(uint32_t offset);
    bool HangIn(uint32_t offset, uint32_t capacity);
    uint32_t FindExactFit(const r_BlockHead& wanted, uint32_t& parent, bool& leftOfParent);
    bool Unlink(uint32_t offset, uint32_t parent, bool leftOfParent);
    bool SetChild(uint32_t parent, bool left, uint32_t child);
    // A damaged tree may loop; no walk takes more steps than the file has blocks.
    uint32_t StepLimit();

    c_BlockFile& file_;
    c_TreeHeaderSlot slot_;
};
