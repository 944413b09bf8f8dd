// Collection text: split into levels, build their boards, validate them, and write every playable
// level back as text, which must read back to the same board and title.
#include "core/level_validation.h"
#include "core/level_writer.h"
#include "fuzz_check.h"
#include "storage/collection.h"
#include "storage/collection_reader.h"
#include "storage/stream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The level written as text and read back; null when the text did not hold exactly one level.
std::unique_ptr<c_SqrTrovaskLevel> WrittenAndReadBack(const c_SqrTrovaskLevel& level) {
    c_StringFile written;
    level.WriteText(written, WRITE_KEYWORDS);
    c_TrovaskCollection again;
    ReadCollectionFromText(again, written.text);
    if (again.SlotCount() != 1) {
        return nullptr;
    }
    return std::move(again.levels.front());
}

// The board reads back as it was. A title may lose a no-break space at its ends on the first
// round (text in the code page keeps it, UTF-8 text reads it as a space), and stays as it is
// from then on.
void CheckWrittenLevelReadsBack(const c_SqrTrovaskLevel& level) {
    const std::unique_ptr<c_SqrTrovaskLevel> read = WrittenAndReadBack(level);
    FuzzCheck(read != nullptr, "a written level reads back as one level");
    FuzzCheck(read->width == level.width && read->height == level.height,
              "a written level keeps its size");
    FuzzCheck(read->cells == level.cells, "a written level keeps every cell");
    const std::unique_ptr<c_SqrTrovaskLevel> again = WrittenAndReadBack(*read);
    FuzzCheck(again != nullptr && again->title == read->title,
              "a level written twice keeps its title");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first byte chooses whether solutions are read too, as the import does.
    const r_LevelTextOptions options{size > 0 && (data[0] & 1) != 0,
                                     size > 0 && (data[0] & 2) != 0};
    std::string recognised;
    c_TrovaskCollection collection;
    ReadCollectionFromText(collection, text, &recognised, options);

    // A recognised text of one line holds no level, whatever the text around it was.
    if (std::count(recognised.begin(), recognised.end(), '\n') > 1) {
        c_TrovaskCollection fromRecognised;
        ReadCollectionFromText(fromRecognised, recognised, nullptr, options);
        FuzzCheck(fromRecognised.SlotCount() == collection.SlotCount(),
                  "the recognised text holds as many levels as the text");
    }

    for (const auto& level : collection.levels) {
        FuzzCheck(level->firstLine >= 1 && level->firstLine <= level->lastLine + 1,
                  "a level's lines lie in order");
        if (ValidateLevel(*level, false).Playable() &&
            level->title.find('\n') == std::string::npos) {
            CheckWrittenLevelReadsBack(*level);
        }
    }
    return 0;
}
