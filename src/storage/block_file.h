#pragma once

#include "storage/block_format.h"
#include "storage/rollback_journal.h"
#include "storage/stream.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Header byte locked by whoever changes the file, in every copy of the program: the trees lock
// their own bytes first, and the file's updates are serialised through this one, which is what
// lets a single rollback journal serve all trees. Like the tree lock bytes it is never written.
inline constexpr uint32_t kUpdateLockByte = 37;

struct r_BlockRecord {
    uint8_t type = BLOCK_FREE;
    std::vector<uint8_t> data; // the block's whole capacity, padding included
};

// A store file of checksummed blocks behind a 256-byte header, shared by several trees and by
// several running copies of the program. Changes are made in place inside updates: the outermost
// BeginUpdate takes the update lock and rolls back what a killed writer left half done; every
// byte overwritten during the update is saved to the rollback journal first; the outermost
// EndUpdate finishes the journal, or rolls the update back when a step of it failed.
class c_BlockFile {
public:
    c_BlockFile() = default;
    c_BlockFile(const c_BlockFile&) = delete;
    c_BlockFile& operator=(const c_BlockFile&) = delete;

    // Opens the store with a c_DiskFile mode. A read-only store is repaired through a second,
    // writable open when a killed writer left an unfinished update; it fails when it cannot be.
    bool Open(const std::string& path, uint32_t mode);
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }
    c_DiskFile& File() { return file_; }

    // The file size; during an update the size this open file has made it, without asking the
    // system, as nobody else writes meanwhile.
    uint32_t Size() { return updateDepth_ > 0 ? sizeInUpdate_ : file_.Size(); }
    bool ReadAt(uint32_t offset, std::span<uint8_t> bytes);
    bool WriteAt(uint32_t offset, std::span<const uint8_t> bytes);

    bool LockByte(uint32_t offset) { return file_.Lock(offset, 1); }
    void UnlockByte(uint32_t offset) { file_.Unlock(offset, 1); }

    // Updates nest; false (without waiting) when another open file is updating.
    bool BeginUpdate();
    void EndUpdate();
    // Makes the outermost EndUpdate undo the whole update.
    void FailUpdate() { updateFailed_ = true; }
    bool UpdateFailed() const { return updateFailed_; }

    // After a read found a damaged block: true when reading again is worth it, because another
    // open file is in the middle of an update or a killed writer's unfinished update has just
    // been undone.
    bool MayReadAgain();

    // The record of the block at offset when head, tail and checksum are right.
    std::optional<r_BlockRecord> ReadRecord(uint32_t offset);
    // The head of the block at offset when its tail matches and it lies inside the file.
    std::optional<r_BlockHead> ReadBlockHead(uint32_t offset);
    bool WriteRecord(uint32_t offset, uint8_t type, std::span<const uint8_t> data);
    // Rewrites head and tail with another record type; the data stays.
    bool RetypeBlock(uint32_t offset, r_BlockHead head, uint8_t type);

private:
    bool RecoverUnfinishedUpdate();
    bool SaveOriginal(uint32_t offset, uint32_t length);

    c_DiskFile file_;
    c_RollbackJournal journal_;
    std::string path_;
    int updateDepth_ = 0;
    bool updateFailed_ = false;
    uint32_t sizeInUpdate_ = 0;
    // Ranges saved to the journal in the current update: saving them again is not needed.
    std::vector<std::pair<uint32_t, uint32_t>> saved_;
};
