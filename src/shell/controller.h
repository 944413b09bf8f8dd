#pragma once

#include "core/path_search.h"
#include "core/play_state.h"
#include "input/commands.h"
#include "input/mouse_actions.h"
#include "input/option_reader.h"
#include "input/settings_store.h"
#include "shell/collection_adapters.h"
#include "shell/command_line.h"
#include "shell/platform.h"
#include "shell/player_file_options.h"
#include "shell/preserved_solutions_dialog.h"
#include "shell/settings_lists.h"
#include "shell/transformation_dialog.h"
#include "storage/collection_opener.h"
#include "storage/trovask_player.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class c_TrovaskCollection;

// What each timer tick does.
enum E_ACTION_STATE : int32_t {
    ACTION_IDLE = 0,          // checks for a solved level
    ACTION_WALK_PATH = 1,     // walking along a mouse path
    ACTION_PUSH_PATH = 2,     // pushing a box along a mouse path
    ACTION_DRAG = 3,          // dragging with the mouse
    ACTION_PLAN = 4,          // planned moves (autofill, macro output)
    ACTION_KEYS = 5,          // the key queue
    ACTION_UNDO = 6,          // animated undo of one segment
    ACTION_UNDO_SINGLE = 7,   // one step back
    ACTION_UNDO_MACRO = 8,    // undo driven by a macro
    ACTION_UNDO_INSTANT = 9,  // one segment back at once
    ACTION_REDO = 10,         // animated redo of one segment
    ACTION_REPLAY = 11,       // the whole replay buffer
    ACTION_REDO_INSTANT = 12, // the rest of the replay buffer at once
    ACTION_REDO_SINGLE = 13,  // one step forward
    ACTION_MACRO_STEP = 14,   // undo-like steps driven by a macro
    ACTION_FINISH = 15,       // the level has just been solved
};

// Timer speed indexes with a fixed use; 5 and 6 are further fast periods.
enum E_SPEED_INDEX : int32_t {
    SPEED_IDLE = 0,
    SPEED_PATH = 1,
    SPEED_UNDO = 2,
    SPEED_REDO = 3,
    SPEED_REPLAY = 4,
};

// The outcome of the last solve.
enum E_FINISH_RESULT : int32_t {
    FINISH_PLAYED = 0,     // the moves were the pasted solution
    FINISH_STORED = 1,     // stored in the player's database
    FINISH_NOT_STORED = 2, // solved, but not stored
    FINISH_SAVING_OFF = 3, // the player preserves no solutions
};

enum class E_COUNTER : uint8_t { pushes, moves, inlines, changes, sessions };
inline constexpr size_t COUNTER_COUNT = 5;

// Where a play-to action stops: when the counter reaches the value.
struct r_PlayToTarget {
    E_COUNTER counter = E_COUNTER::moves;
    uint32_t value = 0;
};

inline constexpr int32_t BOOKMARK_COUNT = 10;

struct r_Bookmark {
    int32_t levelNumber = 0; // 1-based; 0 for an empty slot
    std::shared_ptr<c_TrovaskCollection> collection;
    r_CollectionSource source; // how to open the collection again
};

// Window states the commands switch and the painter and the window show.
struct r_DisplayFlags {
    bool instantMove = false; // the "IM" button
    bool recordMode = false;  // frames are recorded
    bool fullMode = false;    // frames show the whole window
    bool fullScreen = false;
    bool stayOnTop = false;
    bool statusRow = true;
    bool pushHints = false;          // "ShowPushHints"
    bool movableOverlay = false;     // boxes that cannot be pushed are marked
    bool untouchedMarking = false;   // boxes never pushed are marked, permanently
    bool untouchedTemporary = false; // the same until the next level load
    bool autofill = false;           // idle ticks push the nearest boxes onto free targets
};

// What the window does after a button went down on the board.
enum class E_BOARD_CLICK : uint8_t { done, openMenu };

// The options that ticks consult, read once instead of on every tick.
struct r_TickOptions {
    bool atLeastOnePush = true; // "AtLeastOnePush"
    bool animateFinish = true;  // "AnimateFinish"
    bool showLineChange = true; // "ShowLineChange"
    bool showLevelSize = false; // "ShowLevelSize"
    bool pushAddsMove = true;   // "pushAddsMove"
};

// The main controller: holds the current collection, the level in play with its history and
// replay buffer, the settings and the display modes; runs start-up and shutdown; executes every
// command; and drives every animation from the one window timer. It reaches the window only
// through the platform.
class c_MainController {
public:
    explicit c_MainController(c_Platform& platform);
    ~c_MainController();
    c_MainController(const c_MainController&) = delete;
    c_MainController& operator=(const c_MainController&) = delete;

    // Reads the settings, opens the last collection at the last level (or the collection file
    // of the command line), restores autosaved moves and starts the timer.
    bool Start(std::string_view programFolder, std::string_view commandLine);
    // Saves the level number, autosaved moves, history lists and window rectangle, stops the
    // timer and closes the settings store.
    void Shutdown();

    void Execute(E_COMMAND command, int16_t parameter);
    // One step of the action in progress; called by the window timer.
    void Tick();

    // Enters an action state. Moves of another level waiting in the replay buffer are dropped
    // when an action starts, unless keepRedo.
    void SetActionState(int32_t state, bool keepRedo = false);
    // Runs the timer at the period of the speed index unless that index runs already.
    void SetSpeedIndex(int32_t index, bool force = false);
    // Reads the options that ticks consult again; start-up reads them first, and whatever
    // changes options calls it afterwards.
    void ReadTickOptions();
    // Recomputes the speed-up from Ctrl and Shift; the window calls it on every key press and
    // release, and with no keys when it is deactivated.
    void SetSpeedUp(c_Platform::r_Modifiers modifiers);

    void RefreshTitle();
    // Rewrites the counter fields whose value changed since they were last shown, or all.
    void RefreshCounters(bool force);
    // Shows the stored solutions of the level, the outcome of a solve or why there is nothing
    // to show; selection is the entry of the solution list to select, -1 for the current one.
    void RefreshSolutionField(int32_t selection = -1);
    // 0 when the level has no stored solution, 2 when it has; -1 without a level.
    int32_t SolutionFieldState() const { return solutionFieldState_; }

    // Opens a collection file at its first level (relative paths lie in the program folder);
    // with an empty path the user chooses the file. False when nothing was opened.
    bool OpenCollectionFile(const std::string& path);

    // Loads level index (0-based) of the current collection; false without a collection or
    // when the player keeps the level in progress.
    bool LoadLevel(int32_t index);
    // Asks before a level with moves is left; true when it may be left.
    bool ConfirmAbandon();
    // Loads the current level again with its moves in the replay buffer, so that redo plays
    // them again.
    void Reload();
    // Enter in the level field: loads the level whose number was typed there, unless it is the
    // level in play. True when a level was loaded.
    bool LoadTypedLevel();
    // The level number the user sees: a positive number in the level field, else the loaded
    // level's number (written back into the field when asked); 0 without a level.
    int32_t CurrentLevelNumber(bool writeBack = false);

    // The "IM" button: 0 toggles instant move, a positive parameter switches it on, a negative
    // one off. True when it changed.
    bool SwitchInstantMove(int16_t parameter);
    // The menu's "Stay on Top": the same parameter rule; the window is made top-most or not.
    void SwitchStayOnTop(int16_t parameter);

    // The "Select transformation" dialog (transform_command.cpp): the shown orientation and
    // the four settings it starts with; and the player's choice, whose changed settings are
    // stored in the player's options before the orientation is applied.
    r_TransformationChoice TransformationChoice();
    void AcceptTransformationChoice(const r_TransformationChoice& choice);
    // Opens the help page of a dialog.
    void OpenDialogHelp(std::string_view topic) { OpenHelp(topic, false); }

    // The mouse on the board (mouse_play.cpp). cell is the grid cell under the mouse, -1 off the
    // board.
    E_BOARD_CLICK BoardMouseDown(E_MOUSE_BUTTON button, int32_t cell,
                                 c_Platform::r_Modifiers modifiers);
    void BoardMouseUp(E_MOUSE_BUTTON button, int32_t cell, c_Platform::r_Modifiers modifiers);
    // A wheel turn over the board; notches > 0 turn away from the user. Undo and redo are done
    // here; zooming and scrolling are the window's, as the returned use says.
    E_WHEEL_USE BoardWheel(int32_t notches, c_Platform::r_Modifiers modifiers);
    // The box the mouse selected; -1 for none.
    int32_t SelectedBox() const { return selectedBox_; }
    // One value per cell for the path and push hints, empty when none are shown: negative for
    // the selected box, a box shown as not pushable or the cell whose pushable boxes are shown;
    // positive where the selected box can go, for the boxes that can reach the marked cell, and
    // for the man's walking area.
    std::vector<int32_t> BoardHints();
    // With the movable-box overlay on: the cells with every box that cannot be pushed at once
    // marked (MovableBoxes of the path search); empty otherwise.
    std::vector<uint8_t> MovableBoxMarks();
    // The moves of the mouse path still to be played.
    const std::string& MousePath() const { return mousePath_; }

    void SetPlayToTarget(const r_PlayToTarget& target) { playTo_ = target; }
    void ClearPlayToTarget() { playTo_.reset(); }
    // The "Select play to" dialog's choice: undoes or redoes until the counter shows the value.
    void PlayTo(const r_PlayToTarget& target);
    // A counter as its status field shows it.
    uint32_t CounterValue(E_COUNTER counter);

    // The moves that came with the level or solution pasted last, played in the orientation the
    // board is shown in; a solve with these moves is not stored again unless "SavePasted" is on.
    // Every level load clears them.
    void SetReferenceSolution(std::string_view moves);
    // Deletes the solution selected in the solution list, or all solutions of the level, from
    // the player's file after the player confirmed it.
    void DeleteSolutions(bool all);

    int32_t ActionState() const { return actionState_; }
    bool Finishing() const { return actionState_ == ACTION_FINISH; }
    int32_t RunningSpeedIndex() const { return runningSpeedIndex_; }
    int32_t ActionSpeedIndex() const { return actionSpeedIndex_; }
    int32_t SpeedUpDivisor() const { return speedUpDivisor_; }
    int32_t FinishResult() const { return finishResult_; }
    // Advances every tick of the finish while the finish is animated (0..3).
    int32_t FinishPhase() const { return finishPhase_; }
    int32_t ReplayLevelTag() const { return replayLevelTag_; }

    const c_PlayState& Play() const { return play_; }
    const std::string& KeyQueue() const { return keyQueue_; }
    const std::shared_ptr<c_TrovaskCollection>& Collection() const { return collection_; }
    // 0-based index of the loaded level; -1 when none is loaded.
    int32_t LoadedLevelIndex() const { return loadedIndex_; }
    // Counts the level loads (reloads included), so that the window sees a new level.
    uint32_t LevelLoads() const { return levelLoads_; }

    const r_DisplayFlags& Flags() const { return flags_; }
    int32_t RulerMode() const { return rulerMode_; }
    int32_t CopyMovesFormat() const { return copyMovesFormat_; }
    E_FRAME_FORMAT FrameFormat() const { return frameFormat_; }
    // The "BoxHint" display level: the option, raised by 2 while the movable overlay is on.
    int32_t BoxHintLevel();
    const r_Bookmark& Bookmark(int32_t slot) const {
        return bookmarks_.at(static_cast<size_t>(slot));
    }

    const std::vector<std::string>& RecentCollections() const { return recentCollections_; }
    const std::vector<std::string>& RecentPlayers() const { return recentPlayers_; }
    const t_SkinSlotFiles& SkinFiles() const { return skinFiles_; }
    int32_t SkinSlot() const { return skinSlot_; }
    // The position of "next skin" in the skins folder ("skinNdx"); -1 before the first step.
    int32_t SkinIndex() const { return skinIndex_; }
    // The window tells its skin choices after every change, for shutdown to store: the slot in
    // use, the position of "next skin" and the files of the slots. A slot outside 1..7 (a skin
    // that failed to load) changes only the position.
    void SetSkinState(int32_t slot, int32_t skinIndex, const t_SkinSlotFiles& files);
    int32_t MinResizableSkin() const { return minResizableSkin_; }
    const std::string& ProgramFolder() const { return programFolder_; }
    const std::string& PastedDir() const { return pastedDir_; }
    const std::string& PastedFile() const { return pastedFile_; }

    c_SettingsStore& Settings() { return store_; }
    c_OptionReader& Options() { return options_; }

    // The current player; null when no player is open.
    c_TrovaskPlayer* Player() { return player_.get(); }
    // Makes the player current in place of the previous one, which is closed (nullptr leaves no
    // player): the option reader reads the player's options from then on, the retention counts
    // and the options ticks consult are read again, and the level is looked up anew.
    void SetPlayer(std::unique_ptr<c_TrovaskPlayer> player);
    // Makes the player file at path the current player (a relative path lies in the player
    // folder); an empty path asks for the file. A missing file is created, an older one upgraded
    // or converted, each after asking; a file that cannot be used is refused with a message and
    // the current player stays. The player is remembered for the next start and put first in the
    // recent players; the combo shows the current player afterwards. True when it became current.
    bool SelectPlayer(const std::string& path);
    // Checks the current player's file without writing to it and shows what was found.
    void ValidatePlayer();
    // Where relative player paths lie: the settings' folder for written files (ends with a
    // separator).
    std::string PlayerFolder() const;
    // The current player's file; empty without a player.
    const std::string& PlayerPath() const { return playerPath_; }
    // The counts of best solutions the current player keeps per measure ("BestPushN" ...).
    const r_RetentionCounts& RetentionCounts() const { return retention_; }
    // The "Select number of preserved solutions" dialog: the counts in force, and the player's
    // choice, whose changed counts are stored in the player's options and kept from now on.
    r_PreservedSolutionsChoice PreservedSolutionsChoice() const;
    void AcceptPreservedSolutionsChoice(const r_PreservedSolutionsChoice& choice);

    // The key maps (controller_key_maps.cpp). Keys are looked up in the shared store's map when
    // the option useGlobalKeys is set and the store opens, else in the current player's map, and
    // without a player in the window key map.
    const c_KeyMap& ActiveKeyMap();
    // The current player's map, or the window key map when no player is open.
    c_KeyMap& OwnKeyMap();
    // The default bindings with the current player's Shift+Up choice; without a player those of
    // the window key map, where Shift+Up mirrors vertically.
    c_KeyMap DefaultBindings();
    // The key store "globalKeys" shared by all players, in the folder of the program's files:
    // opened on first need and created when missing. Null, after telling the user, when it
    // cannot be opened.
    c_TrovaskPlayer* GlobalKeys();
    static constexpr std::string_view GLOBAL_KEYS_FILE = "globalKeys";
    // Tells the user that the file cannot be opened: "Can not open file <name>".
    void ReportUnopenedFile(std::string_view name);

    // Options exchange files (options_file_commands.cpp). Export writes the current player's
    // options, without a player those of the settings store, into a file the user chooses.
    // Import reads such a file into the current player's options and applies them; without a
    // player it only tells the user so. True when a file was written or read in.
    bool ExportOptionsToFile();
    bool ImportOptionsFromFile();

private:
    // Start-up steps.
    void ReadSkinSettings();
    void ReadHistoryLists();
    void FillCombos();
    void FillCollectionCombo();
    void OpenStartPlayer();
    void ApplyPlayerOptions();
    void ShowStoredStatusRow();
    void PlaceWindow();
    void ApplyCommandLineOptions(const r_CommandLine& line);
    void ReadPasteDestinations();
    std::string MovedPathSetting(std::string_view oldName, std::string_view name,
                                 std::string_view defaultFile);
    // Opens the collection of the last session; true when the pasted text of that session was
    // the collection.
    bool OpenLastCollection();
    bool OpenPastedCollection(int32_t levelIndex);
    bool OpenBundledCollection(int32_t levelIndex);
    void RestoreAutoSavedMoves(bool lastSessionsLevel);
    void ForgetAutoSavedMoves();
    // Whether a collection path (empty for pasted text) names the current collection.
    bool IsCurrentCollection(const std::string& path) const;
    void LeadToCollectionSelection();

    // Shutdown steps.
    void AutoSaveMoves();
    void SaveWindowPlacement();
    void SavePlayerOptions();
    // Reads everything that follows the options again after they changed behind the window.
    void ApplyChangedOptions();

    // Collections and levels.
    bool OpenCollection(r_OpenCollectionRequest request);
    void ShowInRecentCollections(const std::string& path);
    // Load level; carryMoves: the moves of the level left become the replay buffer; keptCells:
    // the position of the level left, whose untouched and unused marks carry over.
    bool LoadLevelKeeping(int32_t index, bool carryMoves, const std::vector<uint8_t>* keptCells);
    void ReloadKeeping(const std::vector<uint8_t>* keptCells);
    void StepToLevelKind(char kind, int32_t step);
    bool StopsStepSearch(char kind, int32_t index);
    void SetBookmark(int32_t slot);
    void GotoBookmark(int32_t slot);
    void ReloadAndMark(int16_t parameter);
    // The moves of the level in play order: the history, then the replay buffer when it
    // belongs to this level.
    std::string MoveRecord() const;
    bool HasMovesToRedo() const;

    // Commands.
    void Move(int16_t parameter);
    // 0..7: the board shown in that orientation; 8..11: turned left, right, mirrored
    // vertically, horizontally.
    void Transform(int16_t parameter);
    // The orientation the board is shown in; 0 without a level.
    uint8_t ShownOrientation() const;
    void Undo(int16_t parameter);
    void Redo(int16_t parameter);
    void RedoStep();
    void JumpEnd(int16_t parameter);
    bool SwitchFlag(bool& flag, int16_t parameter);
    void Ruler(int16_t parameter);
    void ChooseCopyMovesFormat(int16_t parameter);
    void ShowStatusRow(int16_t parameter);
    void OpenHelp(std::string_view topic, bool englishFallback);
    void DumpToFile();
    std::string DumpSnapshot() const;

    // Mouse (mouse_play.cpp) and autofill (autofill.cpp).
    bool InsideBoard(int32_t cell) const;
    bool StopActionForClick();
    void ShowPushableBoxes(int32_t cell);
    void SelectBox(int32_t box);
    bool PushableAlongALine(int32_t box);
    void PushSelectedBox(int32_t cell);
    void WalkTo(int32_t cell);
    void PlayMousePath(const std::string& moves, int32_t state);
    void ClearMouseMarks();
    void LoadNextLevelAfterSolve(E_MOUSE_BUTTON button);
    void SwitchAutofill(int16_t parameter);
    bool StartAutofillPlan();
    bool SearchProgress(int32_t done, int32_t total);

    // Timer.
    enum class E_STEP_OUTCOME { next, pause, ended };
    void IdleTick();
    void FinishTick();
    void PlaySteps(bool instant);
    E_STEP_OUTCOME PlayOneStep(r_StepRun& run);
    E_STEP_OUTCOME PlayQueuedStep(std::string& queue, bool exactCase);
    E_STEP_OUTCOME UndoOneStep();
    E_STEP_OUTCOME RedoOneStep(r_StepRun& run);
    bool ReachedPlayToTarget();
    bool InstantMode() const;
    bool SingleStepInEffect();
    void RequestImmediateTick();
    void SolvedHandling();
    // Solved handling (solution_handling.cpp).
    int32_t FinishResultOfSolve();
    bool IsReferenceSolution(c_TrovaskLevel& level, std::string moves) const;
    int32_t StoreSolve(c_TrovaskLevel& level, std::string_view moves);
    // The player, when a player file is open.
    c_TrovaskPlayer* OpenPlayer();
    bool PlayerSavesSolutions() const;
    // The collection's level in play, whose store holds the solutions looked up.
    c_TrovaskLevel* LoadedCollectionLevel();
    // Reads the stored solutions of the level in play into its store.
    void LookUpLevel();
    void ReplaySolution(int16_t variant);
    std::vector<std::string> SolutionFieldLines();
    std::string FinishMessage();
    void ShowSolutionField(const std::vector<std::string>& lines, int32_t selection);
    void EndAction();

    // Players (player_session.cpp).
    void ReadRetentionCounts();
    bool OpenPlayer(const std::string& path, bool askBeforeCreating, bool remember);
    void FillPlayerCombo();
    void ShowCurrentPlayerEntry();

    std::string Text(int32_t textId, std::string_view defaultText);
    int32_t Option(TrovaskOptions::IntOptions option);
    bool OptionOn(TrovaskOptions::IntOptions option);

    c_Platform& platform_;
    c_SettingsStore store_;
    c_OptionReader options_{store_};
    // The player refers to the counts, so they are declared before it and outlive it; the
    // option reader refers to the player's options.
    r_RetentionCounts retention_;
    std::unique_ptr<c_TrovaskPlayer> player_;
    std::unique_ptr<c_TrovFileOptions> playerOptions_;
    std::string playerPath_;
    std::unique_ptr<c_TrovaskPlayer> globalKeys_;
    bool globalKeysFailed_ = false; // keys fall back to the player's map without asking again
    c_KeyMap windowKeyMap_ = DefaultKeyMap(true);
    c_PlatformCollectionUser user_{platform_};
    c_StoreCollectionSettings collectionSettings_{store_};
    std::unique_ptr<c_CollectionOpener> opener_;
    std::string programFolder_;

    std::shared_ptr<c_TrovaskCollection> collection_;
    int32_t loadedIndex_ = -1;
    uint32_t levelLoads_ = 0;
    c_PlayState play_;
    std::string keyQueue_;
    int32_t replayLevelTag_ = -1;
    bool warningSuppressed_ = false;
    bool lookedUp_ = false;
    std::string referenceSolution_; // in the level's own orientation
    int32_t solutionFieldState_ = -1;

    int32_t actionState_ = ACTION_IDLE;
    int32_t runningSpeedIndex_ = SPEED_IDLE;
    int32_t runningPeriod_ = 0;   // the period of the running speed index, in milliseconds
    bool timerImmediate_ = false; // the next tick was asked for at once
    r_TickOptions tickOptions_;
    int32_t actionSpeedIndex_ = SPEED_IDLE;
    int32_t speedUpDivisor_ = 1;
    int32_t finishResult_ = FINISH_NOT_STORED;
    int32_t finishPhase_ = 0;
    int32_t finishTicks_ = 0; // ticks of the finish animation so far
    std::optional<r_PlayToTarget> playTo_;

    c_PathSearch search_;
    std::string mousePath_;              // moves of a mouse path or an autofill plan still to play
    int32_t selectedBox_ = -1;           // the box the mouse selected
    int32_t pushableCell_ = -1;          // the cell whose pushable boxes are shown
    std::vector<int32_t> pushableBoxes_; // pushes per box cell to pushableCell_
    int32_t notPushableBox_ = -1;        // a clicked box that cannot be pushed anywhere
    bool boxHintsOnce_ = false; // a click on a wall shows the movable boxes until the next click
    bool clickArmed_ = false;   // the button went down on the board for an action of its own

    std::optional<std::array<uint32_t, COUNTER_COUNT>> shownCounters_;
    std::array<std::string, COUNTER_COUNT> counterLabels_;
    int32_t titleUntouched_ = -1;
    int32_t titleUnused_ = -1;

    std::array<r_Bookmark, BOOKMARK_COUNT> bookmarks_;
    std::vector<std::string> recentCollections_;
    std::vector<std::string> recentPlayers_;
    t_SkinSlotFiles skinFiles_;
    int32_t skinSlot_ = 6;
    int32_t skinIndex_ = -1;
    int32_t minResizableSkin_ = 8;
    std::string bmpPath_;
    std::string pastedDir_;
    std::string pastedFile_;

    r_DisplayFlags flags_;
    int32_t rulerMode_ = 0;
    int32_t copyMovesFormat_ = 0;
    int32_t userToolBar_ = -1;
    E_FRAME_FORMAT frameFormat_ = E_FRAME_FORMAT::png;
    bool started_ = false;
    bool bundledMissing_ = false; // the bundled collection failed to open
};
