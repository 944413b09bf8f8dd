/*
 * Fills the window title, the counter fields and the solution field of the status row from the
 * play state, the collection and the player's file. RefreshSolutionField takes its lines from
 * SolutionFieldLines, which gives the finish message in ACTION_FINISH or the stored solutions
 * through StoredSolutionLines; it adds the not-closed remark and, when no line is left, says why.
 * ShowSolutionField then uses a list for several lines and the single field otherwise.
 * RefreshCounters remembers the shown values in shownCounters_ so only changed fields are
 * rewritten.
 */
#include "core/normalised_level.h"
#include "shell/controller.h"
#include "shell/message_text.h"
#include "shell/solution_lines.h"
#include "shell/window_title.h"
#include "storage/collection.h"

#include <algorithm>
#include <array>

using namespace TrovaskOptions;

namespace {

constexpr int32_t TEXT_BOX_TARGET_COUNTS = 31;
constexpr int32_t TEXT_LEVEL_NOT_CLOSED = 53;
constexpr int32_t TEXT_SOLUTION_PLAYED = 58;
constexpr int32_t TEXT_SAVING_OFF = 61;
constexpr int32_t TEXT_TRIVIAL = 62;
constexpr int32_t TEXT_NOT_SOLVED = 64;

// The solution field before the level was looked up in the player's file.
constexpr std::string_view NOT_LOOKED_UP = "?";

// The finish messages by finish result; their text identifiers follow each other.
constexpr std::array<std::string_view, 4> FINISH_MESSAGES = {
    " Solution played!", " Congratulations", " Congratulations (but not saved)",
    " Solution saving is off"};

constexpr std::string_view UNTOUCHED_BOXES_LEFT = " ***";

constexpr std::array<c_Platform::E_FIELD, COUNTER_COUNT> COUNTER_FIELDS = {
    c_Platform::E_FIELD::pushes, c_Platform::E_FIELD::moves, c_Platform::E_FIELD::inlines,
    c_Platform::E_FIELD::changes, c_Platform::E_FIELD::sessions};

} // namespace

void c_MainController::RefreshTitle() {
    const c_SqrTrovaskLevel* level = play_.Level();
    r_TitleParts parts;
    std::string sizeText;
    if (level != nullptr) {
        parts.levelTitle = level->title;
        parts.levelAuthor = level->author;
        if (collection_) {
            parts.collectionText =
                collection_->title.empty() ? collection_->name : collection_->title;
            parts.qualifier = collection_->qualifier;
        }
        titleUntouched_ = play_.Untouched();
        titleUnused_ = play_.Unvisited(flags_.untouchedMarking);
        if (tickOptions_.showLevelSize) {
            // The skin name is given only for a slot from 1 to SKIN_SLOT_COUNT; any other
            // skinSlot_ leaves it empty.
            const std::string skinFile =
                skinSlot_ >= 1 && skinSlot_ <= static_cast<int32_t>(SKIN_SLOT_COUNT)
                    ? CollectionNameOfPath(skinFiles_[static_cast<size_t>(skinSlot_ - 1)])
                    : std::string();
            const r_LevelSizeValues values{level->height - 2, level->width - 2, level->boxes,
                                           level->targets,    skinFile,         titleUntouched_,
                                           titleUnused_};
            sizeText = FormatLevelSize(options_.readOption(soLevelSizeString), values);
        }
    }
    parts.sizeText = sizeText;
    std::string savingOff;
    // The saving-off note appears only with an open player whose preserved counts are all zero.
    if (OpenPlayer() != nullptr && !PlayerSavesSolutions()) {
        savingOff = Text(TEXT_SAVING_OFF, FINISH_MESSAGES[FINISH_SAVING_OFF]);
        parts.savingOffText = savingOff;
    }
    platform_.SetTitle(BuildWindowTitle(parts));
}

void c_MainController::RefreshCounters(bool force) {
    const r_PlayCounters& counters = play_.Counters();
    const std::array<uint32_t, COUNTER_COUNT> values = {
        counters.pushes, play_.ShownMoves(tickOptions_.pushAddsMove), counters.inlines,
        counters.changes, counters.sessions};
    for (size_t i = 0; i < COUNTER_COUNT; ++i) {
        // The first call, with shownCounters_ empty, and a forced call write every field; later
        // calls write only those whose value changed.
        if (force || !shownCounters_ || (*shownCounters_)[i] != values[i]) {
            platform_.SetFieldText(COUNTER_FIELDS[i],
                                   FormatCounterField(counterLabels_[i], values[i]));
        }
    }
    shownCounters_ = values;
}

void c_MainController::RefreshSolutionField(int32_t selection) {
    std::vector<std::string> lines = SolutionFieldLines();
    const c_SqrTrovaskLevel* level = play_.Level();
    const bool open = level != nullptr && level->notClosed;
    const std::string notClosed = Text(TEXT_LEVEL_NOT_CLOSED, "Level not closed!");
    if (open) {
        for (std::string& line : lines) {
            line = notClosed + " " + line;
        }
    }
    // With no line left, the first matching case explains why: not closed; box and target counts
    // differing, where 3 boxes and 4 targets give "Number of box (3) != targets (4)!" with the
    // built-in text; not solved yet; or saving off, which is also shown when no player is open.
    if (lines.empty()) {
        if (open) {
            lines.push_back(notClosed);
        } else if (level != nullptr && level->boxes != level->targets) {
            const std::array<std::string, 2> counts = {std::to_string(level->boxes),
                                                       std::to_string(level->targets)};
            lines.push_back(FillPlaceholders(
                Text(TEXT_BOX_TARGET_COUNTS, "Number of box (%1%) != targets (%2%)!"), counts));
        } else if (OpenPlayer() != nullptr && PlayerSavesSolutions()) {
            // A slot without a level has nothing to be solved.
            if (level != nullptr) {
                lines.push_back(Text(TEXT_NOT_SOLVED, " Not solved"));
            }
        } else {
            lines.push_back(Text(TEXT_SAVING_OFF, FINISH_MESSAGES[FINISH_SAVING_OFF]));
        }
    }
    ShowSolutionField(lines, selection);
}

// The lines of the field before the remarks on the level: the finish message, or the stored
// solutions, "?" before the level was looked up, or why the level has none.
std::vector<std::string> c_MainController::SolutionFieldLines() {
    std::vector<std::string> lines;
    c_TrovaskLevel* level = LoadedCollectionLevel();
    // -1 without a collection level, 0 with one, and 2 once stored solutions are listed.
    solutionFieldState_ = level != nullptr ? 0 : -1;
    // The finish message comes first, even without an open player.
    if (actionState_ == ACTION_FINISH) {
        lines.push_back(FinishMessage());
        return lines;
    }
    if (level == nullptr || OpenPlayer() == nullptr) {
        return lines;
    }
    if (!lookedUp_) {
        lines.emplace_back(NOT_LOOKED_UP);
        return lines;
    }
    const c_SolutionStore& store = level->SolutionStore();
    lines = StoredSolutionLines(store, retention_.pushAddsMove);
    if (!lines.empty()) {
        solutionFieldState_ = 2;
    } else if (LevelHashCode(*level).empty() && level->boxes == level->targets) {
        lines.push_back(Text(TEXT_TRIVIAL, " trivial"));
    }
    return lines;
}

std::string c_MainController::FinishMessage() {
    const auto result = static_cast<size_t>(finishResult_);
    // Example: finish result 2 looks up text 60 with " Congratulations (but not saved)" as
    // default; at() throws for a result outside 0 to 3.
    std::string message = Text(TEXT_SOLUTION_PLAYED + finishResult_, FINISH_MESSAGES.at(result));
    if (play_.Untouched() > 0) {
        message = std::string(UNTOUCHED_BOXES_LEFT) + message + std::string(UNTOUCHED_BOXES_LEFT);
        if (OptionOn(ioAutoShowUntouched)) {
            // With ioAutoShowUntouched on, the temporary untouched marking is set and the board is
            // redrawn.
            flags_.untouchedTemporary = true;
            platform_.InvalidateBoard();
        }
    }
    return message;
}

void c_MainController::ShowSolutionField(const std::vector<std::string>& lines, int32_t selection) {
    if (lines.size() > 1) {
        // A negative selection keeps the list's current one, taken as 0 when that is negative;
        // example: selection 5 with 3 lines selects the last, 2.
        if (selection < 0) {
            selection = std::max(platform_.SolutionListSelection(), 0);
        }
        platform_.ShowSolutionList(lines,
                                   std::min(selection, static_cast<int32_t>(lines.size()) - 1));
        return;
    }
    // One line or none goes to the plain field, which is empty for none.
    platform_.HideSolutionList();
    platform_.SetFieldText(c_Platform::E_FIELD::solution, lines.empty() ? "" : lines.front());
}
