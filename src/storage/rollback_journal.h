#pragma once

#include "storage/stream.h"

#include <cstdint>
#include <span>
#include <string>

// The original bytes of everything an update of a store file overwrites, kept in a file beside
// it ("<file>-journal") until the update is complete. A writer killed in the middle of an update
// leaves the journal behind; the next writer puts the saved bytes back and cuts the store file to
// its size before the update, so that readers only ever find complete updates.
//
// Journal layout: a 16-byte header (magic "DRJ1", update number, store size before the update,
// checksum of these 12 bytes), then entries (offset, length, checksum, original bytes). Entries
// carry a checksum seeded with the update number, so that a torn entry or an entry left from an
// earlier update is never taken for one of this update. Finishing an update zeroes the header.
class c_RollbackJournal {
public:
    static std::string PathFor(const std::string& storePath) { return storePath + "-journal"; }

    // Opens the journal of the store file, creating it when writable and missing.
    bool Open(const std::string& storePath, bool writable);
    void Close() { file_.Close(); }

    // True when the journal holds an update that was never finished.
    bool IsPending();
    // Puts back the bytes of an unfinished update into the store and cuts the store to its old
    // size, then clears the journal. True when the store is whole again.
    bool RollBack(c_DiskFile& store);

    void Begin(uint32_t storeSize);
    uint32_t StoreSizeBefore() const { return storeSize_; }
    // Makes the update count before its first write to the store, also a write past the old end
    // of the store, which only the recorded size can undo.
    bool Start();
    // Saves the bytes at offset before they are overwritten.
    bool Save(uint32_t offset, std::span<const uint8_t> original);
    // Ends the update: the journal no longer counts.
    bool Finish();

private:
    c_DiskFile file_;
    uint32_t updateNumber_ = 0;
    uint32_t storeSize_ = 0;
    uint32_t end_ = 0; // where the next entry goes; 0 while the header is not written
};
