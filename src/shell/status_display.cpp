#include "shell/controller.h"
#include "shell/message_text.h"
#include "shell/window_title.h"
#include "storage/collection.h"

#include <array>

using namespace TrovaskOptions;

namespace {

constexpr int32_t TEXT_BOX_TARGET_COUNTS = 31;
constexpr int32_t TEXT_LEVEL_NOT_CLOSED = 53;
constexpr int32_t TEXT_SOLUTION_PLAYED = 58;
constexpr int32_t TEXT_SAVING_OFF = 61;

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
    platform_.SetTitle(BuildWindowTitle(parts));
}

void c_MainController::RefreshCounters(bool force) {
    const r_PlayCounters& counters = play_.Counters();
    const std::array<uint32_t, COUNTER_COUNT> values = {
        counters.pushes, play_.ShownMoves(tickOptions_.pushAddsMove), counters.inlines,
        counters.changes, counters.sessions};
    for (size_t i = 0; i < COUNTER_COUNT; ++i) {
        if (force || !shownCounters_ || (*shownCounters_)[i] != values[i]) {
            platform_.SetFieldText(COUNTER_FIELDS[i],
                                   FormatCounterField(counterLabels_[i], values[i]));
        }
    }
    shownCounters_ = values;
}

// Without a player database there are no stored solutions to list: the field shows the outcome
// of a solve, or why the level cannot be solved, or that solutions are not saved.
void c_MainController::RefreshSolutionField() {
    const c_SqrTrovaskLevel* level = play_.Level();
    std::string line;
    if (actionState_ == ACTION_FINISH) {
        const auto result = static_cast<size_t>(finishResult_);
        line = Text(TEXT_SOLUTION_PLAYED + finishResult_, FINISH_MESSAGES.at(result));
        if (play_.Untouched() > 0) {
            line = std::string(UNTOUCHED_BOXES_LEFT) + line + std::string(UNTOUCHED_BOXES_LEFT);
            if (OptionOn(ioAutoShowUntouched)) {
                flags_.untouchedTemporary = true;
                platform_.InvalidateBoard();
            }
        }
        if (level != nullptr && level->notClosed) {
            line = Text(TEXT_LEVEL_NOT_CLOSED, "Level not closed!") + " " + line;
        }
    } else if (level != nullptr && level->notClosed) {
        line = Text(TEXT_LEVEL_NOT_CLOSED, "Level not closed!");
    } else if (level != nullptr && level->boxes != level->targets) {
        const std::array<std::string, 2> counts = {std::to_string(level->boxes),
                                                   std::to_string(level->targets)};
        line = FillPlaceholders(
            Text(TEXT_BOX_TARGET_COUNTS, "Number of box (%1%) != targets (%2%)!"), counts);
    } else {
        line = Text(TEXT_SAVING_OFF, FINISH_MESSAGES[FINISH_SAVING_OFF]);
    }
    platform_.SetFieldText(c_Platform::E_FIELD::solution, line);
}
