#pragma once

#include "storage/block_file.h"

#include <cstdint>

// The 8 bytes of a tree in the store header (root offset, change counter) and the tree's lock
// byte, shared by the B-trees and the free-space tree.
class c_TreeHeaderSlot {
public:
    c_TreeHeaderSlot(c_BlockFile& file, uint32_t offset, uint32_t lockByte)
        : file_(file), offset_(offset), lockByte_(lockByte) {}

    // Reads root and change counter; false when the header cannot be read.
    bool Read();
    bool Write();
    // Nests; only the outermost call takes the file's update and the lock byte and reads the
    // slot. False without waiting when another open file holds either. The update comes first,
    // so that a copy of the program that is not updating holds no tree lock.
    bool Lock();
    void Unlock();
    bool Locked() const { return lockDepth_ > 0; }

    uint32_t root = 0;
    uint32_t changeCounter = 0;

private:
    c_BlockFile& file_;
    uint32_t offset_;
    uint32_t lockByte_;
    int lockDepth_ = 0;
};
