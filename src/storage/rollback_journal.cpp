/*
 * Implements the rollback journal. An update writes its header once, at its first saved range,
 * then appends one entry per range, and clearing the header ends it. Recovery reads the whole
 * journal and trusts entries only up to the first torn or foreign one. It writes their bytes back
 * in reverse and truncates the store to the size the header recorded. end_ links these steps: 0
 * means this update has no header yet, otherwise it is the offset where the next entry goes.
 */
#include "storage/rollback_journal.h"

#include "core/rotate_add_checksum.h"
#include "storage/little_endian.h"
#include "storage/positional_io.h"

#include <array>
#include <random>
#include <vector>

namespace {

constexpr std::array<uint8_t, 4> kMagic = {'D', 'R', 'J', '1'};
constexpr uint32_t kHeaderSize = 16;
constexpr uint32_t kEntryHeadSize = 12;
constexpr uint32_t kHeaderSeed = 0x6A09E667;

struct r_Entry {
    uint32_t offset;
    std::span<const uint8_t> original;
};

// The checksum covers the entry's offset and length fields (the first 8 bytes of its head) and
// then its original bytes. It is seeded with the update number, so an entry of another update
// fails the check.
uint32_t EntryChecksum(uint32_t updateNumber, const uint8_t* head,
                       std::span<const uint8_t> original) {
    const uint32_t sum = RotateAddChecksum(std::span<const uint8_t>(head, 8), updateNumber);
    return RotateAddChecksum(original, sum);
}

std::vector<uint8_t> ReadAll(c_DiskFile& file) {
    std::vector<uint8_t> bytes(file.Size());
    // The vector is cut to the bytes actually read, so a short read gives a shorter journal that
    // the size checks then reject or stop at.
    bytes.resize(ReadAt(file, 0, bytes));
    return bytes;
}

bool HeaderIsValid(std::span<const uint8_t> journal) {
    return journal.size() >= kHeaderSize &&
           std::equal(kMagic.begin(), kMagic.end(), journal.begin()) &&
           RotateAddChecksum(journal.first(12), kHeaderSeed) == GetLe32(journal.data() + 12);
}

// The complete entries of the update, in the order they were saved.
std::vector<r_Entry> EntriesOf(std::span<const uint8_t> journal) {
    // Precondition: the header was checked, so the journal holds at least 16 bytes and pos never
    // passes its size.
    const uint32_t updateNumber = GetLe32(journal.data() + 4);
    std::vector<r_Entry> entries;
    size_t pos = kHeaderSize;
    while (journal.size() - pos >= kEntryHeadSize) {
        const uint8_t* head = journal.data() + pos;
        const uint32_t length = GetLe32(head + 4);
        // Written as a subtraction so that a huge stored length cannot overflow. For example, a
        // 40-byte journal with an entry at 16 has 12 bytes after that entry's head, so a length of
        // 20 marks a torn entry and ends the list.
        if (journal.size() - pos - kEntryHeadSize < length) {
            break;
        }
        const std::span<const uint8_t> original = journal.subspan(pos + kEntryHeadSize, length);
        if (EntryChecksum(updateNumber, head, original) != GetLe32(head + 8)) {
            break;
        }
        entries.push_back({GetLe32(head), original});
        pos += kEntryHeadSize + length;
    }
    return entries;
}

} // namespace

bool c_RollbackJournal::Open(const std::string& storePath, bool writable) {
    std::random_device random;
    // A random starting number, advanced by Begin, makes it unlikely that entries left in the file
    // from an earlier session match this writer's checksums.
    updateNumber_ = random();
    end_ = 0;
    return file_.Open(PathFor(storePath),
                      writable ? OPEN_ALWAYS | OPEN_READ_WRITE : OPEN_EXISTING | OPEN_READ);
}

bool c_RollbackJournal::IsPending() {
    uint8_t header[kHeaderSize];
    return ReadAt(file_, 0, header) == kHeaderSize && HeaderIsValid(header);
}

// Entries are put back last first: when a range was saved twice, the first copy holds the bytes
// from before the update.
bool c_RollbackJournal::RollBack(c_DiskFile& store) {
    const std::vector<uint8_t> journal = ReadAll(file_);
    if (!HeaderIsValid(journal)) {
        return false;
    }
    const std::vector<r_Entry> entries = EntriesOf(journal);
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (!WriteAt(store, entry->offset, entry->original)) {
            return false;
        }
    }
    const uint32_t sizeBefore = GetLe32(journal.data() + 8);
    if (store.Seek(sizeBefore) != sizeBefore || !store.Truncate()) {
        return false;
    }
    // Finish does nothing while end_ is 0, so end_ is set first to make it zero the header.
    end_ = kHeaderSize;
    return Finish();
}

void c_RollbackJournal::Begin(uint32_t storeSize) {
    ++updateNumber_;
    storeSize_ = storeSize;
    end_ = 0;
}

bool c_RollbackJournal::Start() {
    // The header is written only once per update; later saves append after it.
    if (end_ != 0) {
        return true;
    }
    uint8_t header[kHeaderSize];
    std::copy(kMagic.begin(), kMagic.end(), header);
    PutLe32(header + 4, updateNumber_);
    PutLe32(header + 8, storeSize_);
    PutLe32(header + 12, RotateAddChecksum(std::span<const uint8_t>(header, 12), kHeaderSeed));
    if (!WriteAt(file_, 0, header)) {
        return false;
    }
    end_ = kHeaderSize;
    return true;
}

bool c_RollbackJournal::Save(uint32_t offset, std::span<const uint8_t> original) {
    if (!Start()) {
        return false;
    }
    std::vector<uint8_t> entry(kEntryHeadSize + original.size());
    PutLe32(entry.data(), offset);
    PutLe32(entry.data() + 4, static_cast<uint32_t>(original.size()));
    PutLe32(entry.data() + 8, EntryChecksum(updateNumber_, entry.data(), original));
    std::copy(original.begin(), original.end(), entry.begin() + kEntryHeadSize);
    if (!WriteAt(file_, end_, entry)) {
        return false;
    }
    end_ += static_cast<uint32_t>(entry.size());
    return true;
}

bool c_RollbackJournal::Finish() {
    if (end_ == 0) {
        return true;
    }
    static constexpr uint8_t kCleared[kHeaderSize] = {};
    end_ = 0;
    return WriteAt(file_, 0, kCleared);
}
