/*
 * Reads and writes checksummed blocks of a store file shared by several processes, and makes
 * changes undoable through a rollback journal. Inside an update, each write first copies the bytes
 * it overwrites into the journal through SaveOriginal. The outermost EndUpdate then finishes the
 * journal, or rolls it back when a step failed. The update lock byte serialises writers across
 * processes. A journal still pending once that lock is taken means a writer stopped mid-update,
 * and Open, BeginUpdate and MayReadAgain roll it back. A record is read by decoding its head,
 * reading the rest of the block, and checking tail and checksum.
 */
#include "storage/block_file.h"

#include "storage/positional_io.h"

#include <algorithm>
#include <filesystem>

namespace {

// Nodes, the most frequent records, fit into one read together with their head.
constexpr uint32_t kFirstRead = 272;

bool ReadOnly(uint32_t mode) {
    // A mode whose read/write bits are only OPEN_READ, or neither bit, counts as read-only.
    return (mode & OPEN_READ_WRITE) == OPEN_READ || (mode & OPEN_READ_WRITE) == 0;
}

} // namespace

bool c_BlockFile::Open(const std::string& path, uint32_t mode) {
    Close();
    path_ = path;
    if (ReadOnly(mode)) {
        std::error_code error;
        // A read-only handle cannot roll back, so a writable open of the same path does it through
        // RecoverUnfinishedUpdate; if the lock is busy that open still succeeds and the read-only
        // open goes ahead.
        if (std::filesystem::exists(c_RollbackJournal::PathFor(path), error)) {
            c_RollbackJournal journal;
            if (journal.Open(path, false) && journal.IsPending()) {
                c_BlockFile repairer;
                if (!repairer.Open(path, OPEN_EXISTING | OPEN_READ_WRITE)) {
                    return false;
                }
            }
        }
        return file_.Open(path, mode);
    }
    if (!file_.Open(path, mode)) {
        return false;
    }
    // A failing journal or recovery closes the file again, so IsOpen reports false.
    if (!journal_.Open(path, true) || !RecoverUnfinishedUpdate()) {
        Close();
        return false;
    }
    return true;
}

void c_BlockFile::Close() {
    journal_.Close();
    file_.Close();
    // Reset so that a reopened file starts outside any update.
    updateDepth_ = 0;
    updateFailed_ = false;
    saved_.clear();
}

// A pending journal is only rolled back while holding the update lock: a living writer holds it
// for as long as its journal counts. When the lock is busy, that writer is at work and will
// finish or, killed, leave the work to the next one.
bool c_BlockFile::RecoverUnfinishedUpdate() {
    if (!LockByte(kUpdateLockByte)) {
        // A busy lock means a living writer owns the journal, so opening succeeds without
        // recovery.
        return true;
    }
    // True when nothing was pending or the rollback completed.
    const bool whole = !journal_.IsPending() || journal_.RollBack(file_);
    UnlockByte(kUpdateLockByte);
    return whole;
}

bool c_BlockFile::MayReadAgain() {
    if (updateDepth_ > 0) {
        // During this file's own update nobody else writes, so a damaged block will not change by
        // reading again.
        return false;
    }
    if (!LockByte(kUpdateLockByte)) {
        // The lock is held elsewhere, so another writer is mid-update and a later read may see
        // finished data.
        return true;
    }
    // Only an actual rollback makes a second read worthwhile; with nothing pending the damage is
    // real.
    const bool undone = journal_.IsPending() && journal_.RollBack(file_);
    UnlockByte(kUpdateLockByte);
    return undone;
}

bool c_BlockFile::ReadAt(uint32_t offset, std::span<uint8_t> bytes) {
    // A short read counts as a failure.
    return ::ReadAt(file_, offset, bytes) == bytes.size();
}

bool c_BlockFile::WriteAt(uint32_t offset, std::span<const uint8_t> bytes) {
    const auto length = static_cast<uint32_t>(bytes.size());
    // The old bytes must reach the journal before they are overwritten; if they cannot, the update
    // is marked failed so that the outermost EndUpdate rolls back.
    if (updateDepth_ > 0 && !SaveOriginal(offset, length)) {
        FailUpdate();
        return false;
    }
    const bool written = ::WriteAt(file_, offset, bytes);
    if (updateDepth_ > 0) {
        if (!written) {
            FailUpdate();
        }
        // Size() reports this value during an update, so it follows the furthest byte written; the
        // maximum is taken in 64 bits.
        sizeInUpdate_ = static_cast<uint32_t>(
            std::max<uint64_t>(sizeInUpdate_, uint64_t{offset} + bytes.size()));
    }
    return written;
}

// Bytes past the size the store had when the update began need no copy: rolling back cuts them.
bool c_BlockFile::SaveOriginal(uint32_t offset, uint32_t length) {
    // Example: a store of 1000 bytes at update start and a 16-byte write at 992 saves only the 8
    // bytes up to 1000; a write at 1008 saves nothing.
    const uint64_t end = std::min<uint64_t>(uint64_t{offset} + length, journal_.StoreSizeBefore());
    if (!journal_.Start()) {
        return false;
    }
    if (offset >= end) {
        return true;
    }
    const auto savedEnd = static_cast<uint32_t>(end);
    // Only one saved range covering the whole span counts; a span split across two saved ranges is
    // saved again.
    const bool alreadySaved =
        std::any_of(saved_.begin(), saved_.end(), [&](const std::pair<uint32_t, uint32_t>& range) {
            return range.first <= offset && savedEnd <= range.second;
        });
    if (alreadySaved) {
        return true;
    }
    std::vector<uint8_t> original(savedEnd - offset);
    if (!ReadAt(offset, original) || !journal_.Save(offset, original)) {
        return false;
    }
    saved_.emplace_back(offset, savedEnd);
    return true;
}

bool c_BlockFile::BeginUpdate() {
    if (updateDepth_ > 0) {
        // Nested updates only count; the lock is taken once, by the outermost.
        ++updateDepth_;
        return true;
    }
    if (!file_.IsOpen() || !LockByte(kUpdateLockByte)) {
        return false;
    }
    // Work left by a stopped writer is undone before a new update begins; if that fails the lock
    // is released and the update refused.
    if (journal_.IsPending() && !journal_.RollBack(file_)) {
        UnlockByte(kUpdateLockByte);
        return false;
    }
    sizeInUpdate_ = file_.Size();
    journal_.Begin(sizeInUpdate_);
    saved_.clear();
    updateFailed_ = false;
    updateDepth_ = 1;
    return true;
}

void c_BlockFile::EndUpdate() {
    // An EndUpdate without an update does nothing, and inner ones only count down.
    if (updateDepth_ == 0 || --updateDepth_ > 0) {
        return;
    }
    // A journal that cannot be finished or rolled back stays pending; the next writer retries.
    if (updateFailed_) {
        journal_.RollBack(file_);
    } else {
        journal_.Finish();
    }
    saved_.clear();
    updateFailed_ = false;
    // The lock is released only after the journal is finished or rolled back.
    UnlockByte(kUpdateLockByte);
}

std::optional<r_BlockRecord> c_BlockFile::ReadRecord(uint32_t offset) {
    // Offsets inside the 256-byte header never hold a block.
    if (offset < kStoreHeaderSize) {
        return std::nullopt;
    }
    std::vector<uint8_t> block(kFirstRead);
    // At the end of the file the read returns fewer bytes, and the buffer is trimmed to what was
    // read.
    block.resize(::ReadAt(file_, offset, block));
    const std::optional<r_BlockHead> head = DecodeBlockHead(block);
    if (!head) {
        return std::nullopt;
    }
    // Example: a 64-byte block is cut down from the first read; a 1024-byte block reads its
    // remaining 752 bytes from offset + 272.
    if (head->size <= block.size()) {
        block.resize(head->size);
    } else {
        const auto had = static_cast<uint32_t>(block.size());
        // A block claiming to run past the end of the file is rejected before head->size bytes are
        // allocated.
        if (uint64_t{offset} + head->size > Size()) {
            return std::nullopt;
        }
        block.resize(head->size);
        if (!ReadAt(offset + had, std::span<uint8_t>(block).subspan(had))) {
            return std::nullopt;
        }
    }
    if (!BlockIsIntact(*head, block)) {
        return std::nullopt;
    }
    // The head is removed, and the resize drops checksum and tail, leaving the data and its
    // padding.
    block.erase(block.begin(), block.begin() + head->HeadLength());
    block.resize(head->Capacity());
    return r_BlockRecord{head->type, std::move(block)};
}

std::optional<r_BlockHead> c_BlockFile::ReadBlockHead(uint32_t offset) {
    uint8_t start[4] = {};
    // Two bytes are enough to see the large bit; only a large head needs all four.
    if (offset < kStoreHeaderSize || !ReadAt(offset, std::span<uint8_t>(start, 2))) {
        return std::nullopt;
    }
    if ((start[0] & 0x4) && !ReadAt(offset, start)) {
        return std::nullopt;
    }
    const std::optional<r_BlockHead> head = DecodeBlockHead(start);
    if (!head || uint64_t{offset} + head->size > Size()) {
        return std::nullopt;
    }
    uint8_t end[4] = {};
    const std::span<uint8_t> tail(end, head->HeadLength());
    // Only the tail is compared, not the checksum, so this is cheaper than ReadRecord.
    if (!ReadAt(offset + head->size - head->HeadLength(), tail) || !TailMatches(*head, tail)) {
        return std::nullopt;
    }
    return head;
}

bool c_BlockFile::WriteRecord(uint32_t offset, uint8_t type, std::span<const uint8_t> data) {
    const std::optional<r_BlockHead> head = BlockFor(type, static_cast<uint32_t>(data.size()));
    return head && WriteAt(offset, EncodeBlock(*head, data));
}

bool c_BlockFile::RetypeBlock(uint32_t offset, r_BlockHead head, uint8_t type) {
    head.type = type;
    uint8_t bytes[4];
    EncodeBlockHead(head, bytes);
    // Only head and tail change; the checksum covers the data alone and so stays valid.
    if (!WriteAt(offset, std::span<const uint8_t>(bytes, head.HeadLength()))) {
        return false;
    }
    EncodeBlockTail(head, bytes);
    return WriteAt(offset + head.size - head.HeadLength(),
                   std::span<const uint8_t>(bytes, head.HeadLength()));
}
