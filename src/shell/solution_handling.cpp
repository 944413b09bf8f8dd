/*
 * Handles what follows a solve and the stored solutions of the loaded level: the finish result,
 * looking the level up in the player's file, replaying or deleting stored solutions, and playing
 * to a counter value. SolvedHandling sets finishResult_ through FinishResultOfSolve, which may
 * hand the moves to StoreSolve and the player's file. referenceSolution_ is shared:
 * SetReferenceSolution and ReplaySolution set it, and IsReferenceSolution compares a solve against
 * it. lookedUp_ records that LookUpLevel has run; ReplaySolution and the solution field depend on
 * it.
 */
#include "core/normalised_level.h"
#include "core/solution_replay.h"
#include "core/symmetry.h"
#include "shell/controller.h"
#include "shell/history_text.h"
#include "shell/solution_error_report.h"
#include "storage/collection.h"

#include <algorithm>

using namespace TrovaskOptions;

namespace {

// A history this long is not offered to the player's file.
constexpr size_t MAX_STORED_HISTORY = 268435456;

constexpr int32_t TEXT_DELETE_SOLUTION_TITLE = 265;
constexpr int32_t TEXT_DELETE_SOLUTION = 266;
constexpr int32_t TEXT_DELETE_ALL_TITLE = 267;
constexpr int32_t TEXT_DELETE_ALL = 268;

int32_t ReplayState(int16_t variant) {
    switch (variant) {
    case 1:
        return ACTION_REDO_SINGLE;
    case 2:
        return ACTION_REDO;
    default:
        return ACTION_REPLAY;
    }
}

} // namespace

void c_MainController::SolvedHandling() {
    // The result is set before the finish state and the refresh, because the solution field shows
    // the message for finishResult_ while the state is ACTION_FINISH.
    finishResult_ = FinishResultOfSolve();
    SetActionState(ACTION_FINISH);
    RefreshSolutionField();
    RefreshCounters(false);
}

int32_t c_MainController::FinishResultOfSolve() {
    const std::string& history = play_.History();
    c_TrovaskLevel* level = LoadedCollectionLevel();
    if (!HasMoves(history) || OpenPlayer() == nullptr || history.size() >= MAX_STORED_HISTORY ||
        level == nullptr) {
        return FINISH_NOT_STORED;
    }
    const std::string moves = PlainMovesOfLevel(history, ShownOrientation());
    // The reference check comes before the not-closed check, so replaying the reference on an open
    // level still reports played; with ioSavePasted on, a solve equal to the reference is offered
    // to the file anyway.
    if (!OptionOn(ioSavePasted) && IsReferenceSolution(*level, moves)) {
        return FINISH_PLAYED;
    }
    if (play_.Level()->notClosed) {
        return FINISH_NOT_STORED;
    }
    return StoreSolve(*level, moves);
}

// Both move texts are replayed on the level, which cleans them the same way, so that a solve
// that differs from the reference only by detours counts as the reference: the file would get
// the same record.
bool c_MainController::IsReferenceSolution(c_TrovaskLevel& level, std::string moves) const {
    if (referenceSolution_.empty()) {
        return false;
    }
    // A copy, so the replay cleans it without changing referenceSolution_; both texts must replay
    // to a solved position before they are compared.
    std::string reference = referenceSolution_;
    return ReplayWithCounters(level, reference, nullptr, 0).solved &&
           ReplayWithCounters(level, moves, nullptr, 0).solved && moves == reference;
}

int32_t c_MainController::StoreSolve(c_TrovaskLevel& level, std::string_view moves) {
    // Example: with ioNo1BoxSave on, a one-box level is never stored; these checks precede the
    // saving-off check, so such levels report not stored rather than saving off.
    const bool singleBox = OptionOn(ioNo1BoxSave) && level.boxes < 2;
    const bool incorrect = OptionOn(ioNoIncorrectSave) && level.boxes != level.targets;
    if (singleBox || incorrect || LevelHashCode(level).empty()) {
        return FINISH_NOT_STORED;
    }
    if (!PlayerSavesSolutions()) {
        return FINISH_SAVING_OFF;
    }
    const r_OfferedSolution offered =
        OpenPlayer()->AddSolvingMoves(level, moves, SolutionErrorReport(platform_));
    // Stored only when the file reports the offered solution as kept.
    return offered.kept ? FINISH_STORED : FINISH_NOT_STORED;
}

c_TrovaskPlayer* c_MainController::OpenPlayer() {
    return player_ && player_->File() != nullptr ? player_.get() : nullptr;
}

bool c_MainController::PlayerSavesSolutions() const {
    // All preserved counts at zero means saving is off, which the title and the solution field
    // then show.
    return std::ranges::any_of(retention_.preserved, [](int32_t count) { return count > 0; });
}

c_TrovaskLevel* c_MainController::LoadedCollectionLevel() {
    // Without a level in play there is no record, even when a collection is open.
    if (!collection_ || play_.Level() == nullptr) {
        return nullptr;
    }
    return collection_->Level(loadedIndex_);
}

void c_MainController::LookUpLevel() {
    // Set even without a level, so the field stops showing "?"; without an open player the
    // record's stored solutions are cleared rather than left as they were.
    lookedUp_ = true;
    c_TrovaskLevel* level = LoadedCollectionLevel();
    if (level == nullptr) {
        return;
    }
    if (c_TrovaskPlayer* player = OpenPlayer()) {
        player->LoadSolutions(*level);
    } else {
        level->SolutionStore().Clear();
    }
}

void c_MainController::SetReferenceSolution(std::string_view moves) {
    referenceSolution_ = PlainMovesOfLevel(std::string(moves), ShownOrientation());
}

void c_MainController::ReplaySolution(int16_t variant) {
    c_TrovaskLevel* level = LoadedCollectionLevel();
    if (level == nullptr || OpenPlayer() == nullptr) {
        return;
    }
    if (!lookedUp_) {
        LookUpLevel();
    }
    const auto count = static_cast<int32_t>(level->SolutionStore().All().size());
    const int32_t selected = std::max(platform_.SolutionListSelection(), 0);
    if (selected >= count) {
        return;
    }
    play_.RedoStack().clear();
    replayLevelTag_ = -1;
    // A replay starts from the level's start: a played history makes the level reload, then the
    // file is looked up again and the field keeps the chosen line selected.
    if (HasMoves(play_.History())) {
        if (!LoadLevelKeeping(CurrentLevelNumber() - 1, false, nullptr)) {
            return;
        }
        LookUpLevel();
        RefreshSolutionField(selected);
    }
    const t_SolutionList& all = level->SolutionStore().All();
    // Checked again because the reload and the second look-up may have changed the store.
    if (selected >= static_cast<int32_t>(all.size())) {
        return;
    }
    const std::optional<std::string> moves =
        SolutionMovesOnLevel(*level, *all[static_cast<size_t>(selected)]);
    if (!moves || moves->empty()) {
        return;
    }
    play_.RedoStack() = Reversed(TransformMoves(*moves, ShownOrientation()));
    // Played to its end, the stored solution is a solution played, not a new one to store.
    referenceSolution_ = PlainMovesOfLevel(*moves, 0);
    SetActionState(ReplayState(variant), true);
    actionSpeedIndex_ = SPEED_REPLAY;
}

void c_MainController::DeleteSolutions(bool all) {
    c_TrovaskLevel* level = LoadedCollectionLevel();
    c_TrovaskPlayer* player = OpenPlayer();
    if (level == nullptr || player == nullptr || level->SolutionStore().All().empty()) {
        return;
    }
    const std::string text = all ? Text(TEXT_DELETE_ALL, "Delete all solutions for the level?\n"
                                                         "Are you sure?")
                                 : Text(TEXT_DELETE_SOLUTION, "Delete selected solution?\n"
                                                              "Are you sure?");
    const std::string caption = all ? Text(TEXT_DELETE_ALL_TITLE, "Delete ALL solutions")
                                    : Text(TEXT_DELETE_SOLUTION_TITLE, "Delete solution");
    if (platform_.MessageBox(text, caption, c_Platform::E_BUTTONS::yesNo,
                             c_Platform::E_ICON::question) != c_Platform::E_ANSWER::yes) {
        return;
    }
    // The records are taken out of the store before the file changes it.
    t_SolutionList doomed = level->SolutionStore().All();
    if (!all) {
        const auto selected = std::min(
            static_cast<size_t>(std::max(platform_.SolutionListSelection(), 0)), doomed.size() - 1);
        // Example: selection 7 with 3 records deletes the third; the early return on an empty
        // store keeps size - 1 from wrapping.
        doomed = {doomed[selected]};
    }
    for (const std::shared_ptr<c_TrovaskSolution>& record : doomed) {
        player->DeleteSolution(*level, *record);
    }
    // Reloads the store from the file so the field lists what remains.
    LookUpLevel();
    RefreshSolutionField();
}

void c_MainController::PlayTo(const r_PlayToTarget& target) {
    const bool busy = actionState_ != ACTION_IDLE && actionState_ != ACTION_FINISH;
    if (play_.Level() == nullptr || busy) {
        return;
    }
    const uint32_t value = CounterValue(target.counter);
    if (value == target.value) {
        return;
    }
    playTo_ = target;
    // Example: at 40 pushes with target 25 it undoes; with target 60 it replays only when moves
    // are left to redo, otherwise the target is dropped.
    if (target.value < value) {
        SetActionState(ACTION_UNDO);
        actionSpeedIndex_ = SPEED_UNDO;
    } else if (HasMovesToRedo()) {
        SetActionState(ACTION_REPLAY);
        actionSpeedIndex_ = SPEED_REDO;
    } else {
        playTo_.reset();
    }
}
