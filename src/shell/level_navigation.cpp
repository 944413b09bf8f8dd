#include "core/cell.h"
#include "core/display_transform.h"
#include "core/normalised_level.h"
#include "core/symmetry.h"
#include "input/typed_number.h"
#include "shell/controller.h"
#include "shell/history_text.h"
#include "storage/collection.h"

#include <algorithm>
#include <limits>

using namespace TrovaskOptions;

namespace {

constexpr int32_t TEXT_LOAD_NEW_LEVEL = 273;
constexpr int32_t TEXT_ABANDON_LEVEL = 274;

// The level field's text as a positive number; nothing for any other text.
std::optional<int32_t> PositiveNumber(std::string_view text) {
    const std::optional<int64_t> value = TypedNumber(text);
    if (!value || *value <= 0 || *value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(*value);
}

bool IsUntouchedBox(uint8_t cell) {
    return HasBox(cell) && (cell & CELL_UNTOUCHED_BOX) != 0;
}

// Keeps the untouched mark of a box only where the earlier position still has an untouched box,
// and the unused mark of a cell only where the earlier position still has it and no box that
// was pushed there. True when any mark was kept.
bool CarryMarks(const std::vector<uint8_t>& kept, std::vector<uint8_t>& cells) {
    bool anyKept = false;
    for (size_t i = 0; i < cells.size(); ++i) {
        uint8_t& cell = cells[i];
        const uint8_t before = kept[i];
        if (IsWall(cell)) {
            continue; // special wall values carry the mark bits as part of their value
        }
        if (IsUntouchedBox(cell)) {
            if (IsUntouchedBox(before)) {
                anyKept = true;
            } else {
                cell &= static_cast<uint8_t>(~CELL_UNTOUCHED_BOX);
            }
        }
        if ((cell & CELL_UNVISITED) != 0) {
            const bool pushedBox = HasBox(before) && !IsUntouchedBox(before);
            if (!IsWall(before) && (before & CELL_UNVISITED) != 0 && !pushedBox) {
                anyKept = true;
            } else {
                cell &= static_cast<uint8_t>(~CELL_UNVISITED);
            }
        }
    }
    return anyKept;
}

bool IsPlayable(const c_SqrTrovaskLevel* level) {
    return level != nullptr && !level->cells.empty() && level->men == 1;
}

} // namespace

int32_t c_MainController::CurrentLevelNumber(bool writeBack) {
    if (auto typed = PositiveNumber(platform_.FieldText(c_Platform::E_FIELD::levelNumber))) {
        return *typed;
    }
    const int32_t loaded = loadedIndex_ + 1;
    if (writeBack && loaded > 0) {
        platform_.SetFieldText(c_Platform::E_FIELD::levelNumber, std::to_string(loaded));
    }
    return loaded;
}

bool c_MainController::LoadTypedLevel() {
    const int32_t loaded = loadedIndex_ + 1;
    const int32_t typed = CurrentLevelNumber(true);
    if (!collection_ || typed == loaded) {
        return false;
    }
    if (!LoadLevel(typed - 1)) {
        // The player kept the level in play: the field names it again.
        platform_.SetFieldText(c_Platform::E_FIELD::levelNumber, std::to_string(loaded));
        return false;
    }
    RefreshSolutionField();
    return true;
}

bool c_MainController::ConfirmAbandon() {
    if (warningSuppressed_) {
        warningSuppressed_ = false;
        return true;
    }
    if (HasMoves(play_.History()) && actionState_ != ACTION_FINISH &&
        OptionOn(ioWarnLoadLevelProgress)) {
        const c_Platform::E_ANSWER answer = platform_.MessageBox(
            Text(TEXT_ABANDON_LEVEL, "Abandon solving of a level?\nAre you sure"),
            Text(TEXT_LOAD_NEW_LEVEL, "Load new level"), c_Platform::E_BUTTONS::yesNo,
            c_Platform::E_ICON::exclamation);
        if (answer != c_Platform::E_ANSWER::yes) {
            return false;
        }
    }
    return true;
}

bool c_MainController::LoadLevel(int32_t index) {
    return LoadLevelKeeping(index, true, nullptr);
}

std::string c_MainController::MoveRecord() const {
    std::string record = play_.History();
    const bool ownRedo = replayLevelTag_ <= 0 || replayLevelTag_ == loadedIndex_ + 1;
    if (ownRedo) {
        const std::string& redo = play_.RedoStack();
        record.append(redo.rbegin(), redo.rend());
    }
    return record;
}

bool c_MainController::LoadLevelKeeping(int32_t index, bool carryMoves,
                                        const std::vector<uint8_t>* keptCells) {
    if (!collection_ || !ConfirmAbandon()) {
        return false;
    }
    std::string carried;
    int32_t carriedTag = -1;
    if (carryMoves) {
        const std::string record = MoveRecord();
        if (HasMoves(record)) {
            carried = Reversed(record);
            carriedTag = loadedIndex_ + 1;
        } else if (replayLevelTag_ > 0) {
            // A level left without moves of its own passes on the moves of the level before,
            // so that they are still there when the player comes back to it.
            carried = std::move(play_.RedoStack());
            carriedTag = replayLevelTag_;
        }
    }

    keyQueue_.clear();
    flags_.untouchedTemporary = false;
    const int32_t count = collection_->SlotCount();
    if (count == 0) {
        play_.Reset(nullptr);
        loadedIndex_ = -1;
        RequestImmediateTick();
        return true;
    }
    index = std::clamp(index, 0, count - 1);
    const uint8_t shownOrientation = ShownOrientation();
    const uint8_t orientation =
        index == loadedIndex_ || OptionOn(ioKeepTransformation) ? shownOrientation : 0;
    carried = TransformMoves(TransformMovesBack(carried, shownOrientation), orientation);
    c_SqrTrovaskLevel* level = collection_->Level(index);
    std::unique_ptr<c_SqrTrovaskLevel> playCopy;
    if (level != nullptr) {
        playCopy = level->MakePlayCopy(SHAPE_VARIANT_NO_SPLIT);
        TurnLevelToOrientation(*playCopy, orientation, SHAPE_VARIANT_NO_SPLIT);
    }
    bool marksKept = false;
    if (playCopy && keptCells != nullptr && keptCells->size() == playCopy->cells.size()) {
        marksKept = CarryMarks(*keptCells, playCopy->cells);
    }
    play_.Reset(std::move(playCopy));
    loadedIndex_ = index;
    ++levelLoads_;
    play_.RedoStack() = std::move(carried);
    replayLevelTag_ = carriedTag;
    flags_.untouchedTemporary = marksKept;
    titleUntouched_ = titleUnused_ = -1;

    referenceSolution_.clear();
    lookedUp_ = false;
    platform_.SetFieldText(c_Platform::E_FIELD::levelNumber, std::to_string(index + 1));
    SetActionState(ACTION_IDLE);
    if (flags_.recordMode && flags_.fullMode && OpenPlayer() != nullptr) {
        // Recorded frames show the solution field, so it is right from the first frame on.
        LookUpLevel();
    }
    RefreshCounters(true);
    RefreshSolutionField();
    platform_.InvalidateBoard();
    SetSpeedIndex(SPEED_IDLE);
    RefreshTitle();
    RequestImmediateTick();
    return true;
}

void c_MainController::Reload() {
    ReloadKeeping(nullptr);
}

void c_MainController::ReloadKeeping(const std::vector<uint8_t>* keptCells) {
    if (!collection_) {
        return;
    }
    const std::string record = MoveRecord();
    if (actionState_ == ACTION_FINISH) {
        SetActionState(ACTION_IDLE);
    }
    const int32_t selection = platform_.SolutionListSelection();
    // The moves are not abandoned, so there is nothing to warn about.
    warningSuppressed_ = true;
    LoadLevelKeeping(CurrentLevelNumber() - 1, false, keptCells);
    LookUpLevel();
    RefreshSolutionField(selection);
    play_.RedoStack() = Reversed(record);
    replayLevelTag_ = -1;
}

void c_MainController::ReloadAndMark(int16_t parameter) {
    if (play_.Level() == nullptr || (actionState_ != ACTION_FINISH && parameter < 1)) {
        return;
    }
    const std::vector<uint8_t> kept = play_.Level()->cells;
    ReloadKeeping(&kept);
    platform_.InvalidateBoard();
}

// The search for an unsolved level reads each level's stored solutions into its store, so the
// level it stops at has been looked up.
bool c_MainController::StopsStepSearch(char kind, int32_t index) {
    c_SqrTrovaskLevel* level = collection_->Level(index);
    if (kind == 'e') {
        return !IsPlayable(level) || level->boxes != level->targets;
    }
    if (kind == 's') {
        c_TrovaskPlayer* player = OpenPlayer();
        return player != nullptr && IsPlayable(level) && !LevelHashCode(*level).empty() &&
               !player->LoadSolutions(*level);
    }
    return IsPlayable(level);
}

void c_MainController::StepToLevelKind(char kind, int32_t step) {
    if (!collection_) {
        return;
    }
    if (step == 0) {
        step = 1;
    }
    const int32_t count = collection_->SlotCount();
    for (int64_t index = int64_t{CurrentLevelNumber()} + step - 1; index >= 0 && index < count;
         index += step) {
        if (StopsStepSearch(kind, static_cast<int32_t>(index))) {
            if (LoadLevel(static_cast<int32_t>(index)) && kind == 's') {
                lookedUp_ = true;
            }
            break;
        }
    }
    RefreshSolutionField();
}

void c_MainController::SetBookmark(int32_t slot) {
    if (!collection_ || slot < 0 || slot >= BOOKMARK_COUNT) {
        return;
    }
    bookmarks_[static_cast<size_t>(slot)] = {CurrentLevelNumber(), collection_,
                                             collectionSettings_.Source()};
}

void c_MainController::GotoBookmark(int32_t slot) {
    if (slot < 0 || slot >= BOOKMARK_COUNT) {
        return;
    }
    const r_Bookmark bookmark = bookmarks_[static_cast<size_t>(slot)];
    if (bookmark.levelNumber <= 0) {
        return;
    }
    if (bookmark.collection == collection_) {
        LoadLevel(bookmark.levelNumber - 1);
        return;
    }
    r_OpenCollectionRequest request;
    request.path = bookmark.source.path;
    if (request.path.empty()) {
        request.pastedText = bookmark.source.pastedText;
    }
    request.levelIndex = bookmark.levelNumber - 1;
    if (!OpenCollection(std::move(request))) {
        return;
    }
    // The collection was read again; bookmarks into it follow the new copy.
    for (r_Bookmark& other : bookmarks_) {
        if (other.collection == bookmark.collection) {
            other.collection = collection_;
        }
    }
}

bool c_MainController::IsCurrentCollection(const std::string& path) const {
    const std::string& current = collectionSettings_.Source().path;
    if (path.empty() || current.empty()) {
        return path.empty() && current.empty();
    }
    return AbsolutePath(programFolder_, path) == AbsolutePath(programFolder_, current);
}

bool c_MainController::OpenCollectionFile(const std::string& path) {
    r_OpenCollectionRequest request;
    request.path = path;
    return OpenCollection(std::move(request));
}

// The level in play is left before another collection replaces the current one, so that its
// moves cannot pass for moves of the new collection's level with the same number.
bool c_MainController::OpenCollection(r_OpenCollectionRequest request) {
    if (!ConfirmAbandon()) {
        return false;
    }
    request.boxesEqualTargets = OptionOn(ioBoxesEQtargets);
    const std::string currentPath = collectionSettings_.Source().path;
    if (request.dialogFolder.empty() && !currentPath.empty()) {
        const std::string absolute = AbsolutePath(programFolder_, currentPath);
        request.dialogFolder = absolute.substr(0, absolute.find_last_of("/\\") + 1);
    }
    const r_OpenedCollection opened = opener_->Open(request, collection_);
    if (!opened.opened) {
        return false;
    }
    platform_.SetFieldText(c_Platform::E_FIELD::levelCount, opened.levelCounter);
    ShowInRecentCollections(collectionSettings_.Source().path);
    play_.Reset(nullptr);
    loadedIndex_ = -1;
    replayLevelTag_ = -1;
    warningSuppressed_ = true;
    LoadLevel(opened.levelIndex);
    return true;
}

// A collection file heads the recent list, once, and is the combo's choice; pasted text (no
// path) has no entry and leaves the combo without a choice.
void c_MainController::ShowInRecentCollections(const std::string& path) {
    if (!path.empty()) {
        const std::string absolute = AbsolutePath(programFolder_, path);
        std::erase_if(recentCollections_, [&](const std::string& entry) {
            return AbsolutePath(programFolder_, entry) == absolute;
        });
        recentCollections_.insert(recentCollections_.begin(), path);
        if (recentCollections_.size() > MAX_RECENT_COLLECTIONS) {
            recentCollections_.resize(MAX_RECENT_COLLECTIONS);
        }
    }
    FillCollectionCombo();
    platform_.SelectComboEntry(c_Platform::E_COMBO::collection, path.empty() ? -1 : 0);
}
