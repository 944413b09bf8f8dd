/*
 * Writes a diagnostic dump of the main controller to a file the user picks. DumpSnapshot renders
 * scalar controller state as name=value text lines. DumpToFile packs that text, an empty string,
 * the redo stack and the move history into a binary layout of length-prefixed strings, and writes
 * it in one call. A failed open or a short write is reported in a message box.
 */
#include "shell/controller.h"
#include "storage/collection.h"
#include "storage/stream.h"

#include <filesystem>

namespace {

constexpr std::string_view DUMP_IDENTIFIER = "Drevalon_1_851_0_2849";
constexpr std::string_view DUMP_TITLE = "Select file to dump to";
constexpr std::string_view DUMP_EXTENSION = ".drevadmp";
constexpr std::string_view CANT_WRITE = "Can not write file";

void AppendUInt32(std::string& bytes, uint32_t value) {
    // Writes the value as four bytes, low byte first: 0x01020304 appends 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes += static_cast<char>((value >> shift) & 0xFF);
    }
}

void AppendCounted(std::string& bytes, std::string_view text) {
    // A four-byte length precedes the text, so "abc" becomes 03 00 00 00 'a' 'b' 'c'.
    AppendUInt32(bytes, static_cast<uint32_t>(text.size()));
    bytes += text;
}

void AppendField(std::string& snapshot, std::string_view name, int64_t value) {
    // Each field is one line, for example "moves=42\n".
    snapshot.append(name).append("=").append(std::to_string(value)).append("\n");
}

} // namespace

// A snapshot of the controller for diagnosis: "name=value" lines.
std::string c_MainController::DumpSnapshot() const {
    std::string snapshot;
    AppendField(snapshot, "actionState", actionState_);
    AppendField(snapshot, "runningSpeedIndex", runningSpeedIndex_);
    AppendField(snapshot, "timerImmediate", timerImmediate_);
    AppendField(snapshot, "actionSpeedIndex", actionSpeedIndex_);
    AppendField(snapshot, "speedUpDivisor", speedUpDivisor_);
    AppendField(snapshot, "finishResult", finishResult_);
    AppendField(snapshot, "loadedLevelIndex", loadedIndex_);
    // -1 stands for no collection loaded, so the collection is never dereferenced when absent.
    AppendField(snapshot, "levelSlots", collection_ ? collection_->SlotCount() : -1);
    AppendField(snapshot, "replayLevelTag", replayLevelTag_);
    AppendField(snapshot, "lookedUp", lookedUp_);
    AppendField(snapshot, "keyQueue", static_cast<int64_t>(keyQueue_.size()));
    const r_PlayCounters& counters = play_.Counters();
    AppendField(snapshot, "pushes", counters.pushes);
    AppendField(snapshot, "moves", counters.moves);
    AppendField(snapshot, "inlines", counters.inlines);
    AppendField(snapshot, "changes", counters.changes);
    AppendField(snapshot, "sessions", counters.sessions);
    AppendField(snapshot, "instantMove", flags_.instantMove);
    AppendField(snapshot, "recordMode", flags_.recordMode);
    AppendField(snapshot, "fullMode", flags_.fullMode);
    AppendField(snapshot, "fullScreen", flags_.fullScreen);
    AppendField(snapshot, "rulerMode", rulerMode_);
    AppendField(snapshot, "skinSlot", skinSlot_);
    return snapshot;
}

// The file holds the identifier with its terminating zero, the counted snapshot, the reference
// solution, the replay buffer and the moves history as counted strings, and the count of
// macro calls in progress (there are none without a macro engine).
void c_MainController::DumpToFile() {
    c_Platform::r_FileDialog dialog;
    dialog.save = true;
    dialog.title = DUMP_TITLE;
    dialog.filter = "Dump to file (*.drevadmp)|*.drevadmp|All Files (*.*)|*.*||";
    dialog.defaultExtension = DUMP_EXTENSION;
    // An empty result means the dialog was cancelled, and nothing is written.
    std::optional<std::string> path = platform_.FileDialog(dialog);
    if (!path) {
        return;
    }
    // A suffix is added only when the name has none: "dump" becomes "dump.drevadmp", while
    // "dump.txt" keeps its own extension.
    if (std::filesystem::path(*path).extension().empty()) {
        *path += DUMP_EXTENSION;
    }

    std::string bytes(DUMP_IDENTIFIER);
    bytes += '\0';
    AppendCounted(bytes, DumpSnapshot());
    // An empty string is still written as its four zero length bytes, so the fields after it keep
    // their positions.
    AppendCounted(bytes, "");
    AppendCounted(bytes, play_.RedoStack());
    AppendCounted(bytes, play_.History());
    AppendUInt32(bytes, 0);

    c_DiskFile file;
    // The && stops Write from running when Open fails. Success requires every byte to be written.
    const bool written =
        file.Open(*path, OPEN_WRITE | OPEN_CREATE_ALWAYS) &&
        file.Write(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
    // Close runs whether or not the open and write succeeded.
    file.Close();
    if (!written) {
        platform_.MessageBox(std::string(CANT_WRITE) + " <" + *path + ">", MESSAGE_CAPTION,
                             c_Platform::E_BUTTONS::ok, c_Platform::E_ICON::exclamation);
    }
}
