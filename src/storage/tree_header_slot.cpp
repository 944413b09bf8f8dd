/*
 * Keeps a tree's root and change counter as two little-endian 32-bit words at offset_, guarded by
 * a nesting lock. The outermost Lock takes the file update, then the lock byte, then reads the
 * slot; the matching Unlock releases the byte, then ends the update.
 */
#include "storage/tree_header_slot.h"

#include "storage/little_endian.h"

bool c_TreeHeaderSlot::Read() {
    uint8_t slot[8];
    if (!file_.ReadAt(offset_, slot)) {
        return false;
    }
    root = GetLe32(slot);
    changeCounter = GetLe32(slot + 4);
    return true;
}

bool c_TreeHeaderSlot::Write() {
    uint8_t slot[8];
    PutLe32(slot, root);
    PutLe32(slot + 4, changeCounter);
    return file_.WriteAt(offset_, slot);
}

bool c_TreeHeaderSlot::Lock() {
    if (lockDepth_ > 0) {
        ++lockDepth_;
        return true;
    }
    if (!file_.BeginUpdate()) {
        return false;
    }
    // On failure both are released and the depth stays 0, so Unlock has nothing to undo.
    if (!file_.LockByte(lockByte_) || !Read()) {
        file_.UnlockByte(lockByte_);
        file_.EndUpdate();
        return false;
    }
    lockDepth_ = 1;
    return true;
}

void c_TreeHeaderSlot::Unlock() {
    if (lockDepth_ == 0 || --lockDepth_ > 0) {
        return;
    }
    file_.UnlockByte(lockByte_);
    file_.EndUpdate();
}
