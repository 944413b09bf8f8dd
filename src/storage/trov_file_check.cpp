/*
 * Reads a player file and collects a text message with an offset for each fault found. The checker
 * wraps the file, and Run calls its checks in a fixed order: the reserved header bytes, a walk
 * over every block from the header to the end of the file, the shape and key order of the six
 * trees found from their header slots, the free-space tree, and then each level of tree B with its
 * solution list and records. A check that finds a fault adds a message and, where it can, goes on,
 * so one call reports as many faults as it can. The caller gets the messages in the order they
 * were found.
 */
#include "storage/trov_file_check.h"

#include "core/normalised_level.h"
#include "storage/trov_stored_level.h"

#include <array>
#include <set>

namespace {

// Deeper than any tree of 32-bit offsets can grow; a deeper walk follows a loop.
constexpr int kMaxTreeDepth = 40;

// Holds a reference to the file and a list of messages; it is built for one run by CheckTrovFile.
class c_TrovFileChecker {
public:
    explicit c_TrovFileChecker(c_TrovFile& file) : file_(file) {}

    // Each check runs even when an earlier one reported faults, so a damaged block does not hide a
    // bad tree or level.
    std::vector<std::string> Run() {
        CheckReservedHeaderBytes();
        CheckBlocks();
        CheckTree("level tree A", trov_header::kLevelSlotA);
        CheckTree("level tree B", trov_header::kLevelSlotB);
        CheckTree("level tree C", trov_header::kLevelSlotC);
        CheckTree("integer options", trov_header::kIntSlot);
        CheckTree("string options", trov_header::kStrSlot);
        CheckTree("key commands", trov_header::kKeySlot);
        CheckFreeSpace();
        CheckLevels();
        return errors_;
    }

private:
    // Every message is the fault text, " at ", and the offset in decimal; for example, an
    // unreadable header gives "header unreadable at 0".
    void Error(const std::string& what, uint32_t offset) {
        errors_.push_back(what + " at " + std::to_string(offset));
    }

    // The header's unused bytes are written as zeros; anything else there was written by
    // something else or damaged.
    void CheckReservedHeaderBytes() {
        // The last reserved range ends at 256, so the header buffer must be at least that long for
        // the indexing below.
        std::array<uint8_t, kStoreHeaderSize> header{};
        if (!file_.Blocks().ReadAt(0, header)) {
            Error("header unreadable", 0);
            return;
        }
        // The ranges are half-open: {5, 16} checks bytes 5 to 15. Each non-zero byte gets its own
        // message.
        for (const auto& [first, end] : trov_header::kReservedRanges) {
            for (uint32_t offset = first; offset < end; ++offset) {
                if (header[offset] != 0) {
                    Error("reserved header byte not zero", offset);
                }
            }
        }
    }

    // Blocks lie back to back, so each head's size gives the next offset. A head that cannot be
    // read ends the walk, because the next offset cannot be known from it.
    void CheckBlocks() {
        const uint32_t size = file_.Blocks().Size();
        uint32_t offset = kStoreHeaderSize;
        while (offset < size) {
            const std::optional<r_BlockHead> head = file_.Blocks().ReadBlockHead(offset);
            if (!head) {
                Error("no block head or tail", offset);
                return;
            }
            // Free blocks are not read as records; only used blocks are checked this way.
            if (head->type != BLOCK_FREE && !file_.Blocks().ReadRecord(offset)) {
                Error("block checksum wrong", offset);
            }
            offset += head->size;
        }
    }

    // Only the tree's shape and key order are checked, so the plain tree serves for every kind.
    void CheckTree(const std::string& name, uint32_t slot) {
        // Each tree is read from its own header slot; a slot that cannot be read skips that tree
        // only.
        c_FileBTree tree(file_.Blocks(), &file_.FreeSpace(), slot, 0);
        if (!tree.ReadHeader()) {
            Error(name + ": header slot unreadable", slot);
            return;
        }
        std::set<uint32_t> visited;
        int leafDepth = -1;
        std::optional<uint32_t> lastKey;
        // The option and key-command trees (slots 112, 128 and 144) need strictly rising keys. The
        // level trees may repeat a key, since levels are keyed by a checksum two boards can share.
        // For example, keys 7 then 7 pass in tree B but are reported in the integer options.
        const bool uniqueKeys = slot >= trov_header::kIntSlot;
        // In-order walk: child i is visited before key i, and the last child after the last key,
        // so a sound tree yields rising keys; lastKey carries over between nodes. A revisited
        // offset or a depth past the limit both mean a loop or a shared node and end that branch.
        auto walk = [&](auto& self, uint32_t offset, int depth) -> void {
            if (depth > kMaxTreeDepth || !visited.insert(offset).second) {
                Error(name + ": node reached twice", offset);
                return;
            }
            const std::optional<r_BTreeNode> node = tree.LoadNode(offset);
            if (!node) {
                Error(name + ": node unreadable", offset);
                return;
            }
            // The first leaf sets the depth, and every later leaf must be at that depth.
            if (node->leaf && leafDepth >= 0 && leafDepth != depth) {
                Error(name + ": leaves at different depths", offset);
            }
            if (node->leaf) {
                leafDepth = depth;
            }
            // Runs Count() + 1 times so that an inner node's last child is walked; the break stops
            // before keys[Count()] is read.
            for (size_t i = 0; i <= node->Count(); ++i) {
                if (!node->leaf) {
                    self(self, node->children[i], depth + 1);
                }
                if (i == node->Count()) {
                    break;
                }
                const uint32_t key = node->keys[i];
                if (lastKey && (key < *lastKey || (uniqueKeys && key == *lastKey))) {
                    Error(name + ": keys out of order", offset);
                }
                lastKey = key;
            }
        };
        // A root of 0 is an empty tree, and there is nothing to walk.
        if (tree.Root() != 0) {
            walk(walk, tree.Root(), 0);
        }
    }

    // The free-space tree is unbalanced and may be as deep as it has blocks: walked with a list
    // of pending blocks instead of recursion.
    void CheckFreeSpace() {
        c_EmptyBinTree& freeSpace = file_.FreeSpace();
        // Reloads the root from the file before the walk; its result is not checked.
        freeSpace.ReadHeader();
        std::set<uint32_t> visited;
        // Depth-first walk with a stack; a link of 0 is an empty branch and is skipped.
        std::vector<uint32_t> pending = {freeSpace.Root()};
        while (!pending.empty()) {
            const uint32_t offset = pending.back();
            pending.pop_back();
            if (offset == 0) {
                continue;
            }
            const std::optional<r_BlockHead> head = file_.Blocks().ReadBlockHead(offset);
            const std::optional<r_FreeLinks> links =
                head ? freeSpace.ReadLinks(offset) : std::nullopt;
            // Links are read only when the head could be read. A block that is not free is
            // reported and its links are not followed.
            if (!links || head->type != BLOCK_FREE) {
                Error("free-space tree: not a free block", offset);
                continue;
            }
            // A block reached a second time is reported and not expanded again, which ends any
            // loop.
            if (!visited.insert(offset).second) {
                Error("free-space tree: block reached twice", offset);
                continue;
            }
            pending.push_back(links->left);
            pending.push_back(links->right);
        }
    }

    // When a node of tree B cannot be read, the levels already visited are still checked.
    void CheckLevels() {
        const bool walked =
            ForEachStoredLevel(file_, [&](r_StoredLevel& stored) { CheckLevel(stored); });
        if (!walked) {
            Error("level tree B: not every level could be read", trov_header::kLevelSlotB);
        }
    }

    void CheckLevel(r_StoredLevel& stored) {
        // ForEachStoredLevel leaves the board empty when the level record could not be read.
        if (stored.record.board.empty()) {
            Error("level record unreadable", stored.offset);
            return;
        }
        if (!stored.level) {
            Error("level board cannot be unpacked", stored.offset);
            return;
        }
        // Repacking the rebuilt level must give back the stored board, and its checksum must equal
        // the key tree B files it under. Otherwise a lookup by the level's own key would miss it.
        if (NormalisedForm(*stored.level).packedBoard != stored.record.board ||
            LevelChecksum(*stored.level) != stored.checksum) {
            Error("level board does not match its key", stored.offset);
        }
        // A head of 0 means the level record could not be read, so the message falls back to the
        // level's offset.
        const uint32_t head = file_.ListHeadOffset(stored.offset);
        const std::optional<t_TrovListEntries> entries = head ? file_.ReadList(head) : std::nullopt;
        if (!entries) {
            Error("solution list unreadable", head ? head : stored.offset);
            return;
        }
        // Widened to 64 bits so that width × height cannot overflow. On a 10 × 8 board (80 cells),
        // entry 159 is cell 79 and passes, while 161 is cell 80 and is reported.
        const int64_t cells =
            int64_t{NormalisedForm(*stored.level).width} * NormalisedForm(*stored.level).height;
        for (const uint32_t entry : *entries) {
            if (entry & 1) {
                if (entry / 2 >= cells) {
                    Error("man position outside the board in the list", head);
                }
                continue;
            }
            // Even entries are record offsets. Each record is read and replayed on the rebuilt
            // level, and a record that cannot be read is told apart from one that does not solve.
            const std::optional<r_TrovSolutionRecord> record = file_.ReadSolution(entry);
            if (!record) {
                Error("solution record unreadable", entry);
            } else if (!SolvingMoveText(*stored.level, record->moves)) {
                Error("stored solution does not solve its level", entry);
            }
        }
    }

    c_TrovFile& file_;
    std::vector<std::string> errors_;
};

} // namespace

std::vector<std::string> CheckTrovFile(c_TrovFile& file) {
    return c_TrovFileChecker(file).Run();
}
