#include "core/move_letters.h"
#include "shell/controller.h"
#include "shell/player_selection.h"
#include "shell/setting_names.h"
#include "shell/window_placement.h"
#include "storage/collection.h"

#include <algorithm>

using namespace TrovaskOptions;

namespace {

constexpr int32_t DEFAULT_MIN_RESIZABLE_SKIN = 8;
constexpr int32_t LOWEST_MIN_RESIZABLE_SKIN = 4;
constexpr int32_t DEFAULT_SKIN_SLOT = 6;

constexpr std::string_view DEFAULT_COLLECTION = "OriginalRemixed.xsb";
constexpr std::string_view DEFAULT_PASTE_FOLDER = "PastedSolutionsDir";
constexpr std::string_view DEFAULT_PASTE_FILE = "PastedSolutions.txt";

constexpr c_Platform::r_Rect DEFAULT_WINDOW = {10, 10, 630, 470};

// Counter labels: text identifiers and built-in texts.
constexpr int32_t TEXT_FIRST_COUNTER_LABEL = 108;
constexpr std::array<std::string_view, COUNTER_COUNT> COUNTER_LABELS = {
    "Pushes", "Moves", "Inlines", "Changes", "Sessions"};

// The special entries that follow the recent entries of the two combos.
constexpr int32_t TEXT_SELECT_ENTRY = 23;
constexpr int32_t TEXT_VALIDATE_ENTRY = 24;
constexpr int32_t TEXT_SORT_ENTRY = 25;

} // namespace

bool c_MainController::Start(std::string_view programFolder, std::string_view commandLine) {
    programFolder_ = FolderWithSeparator(programFolder);
    store_.Open(platform_.CreateSettingsBackend(), programFolder_);
    opener_ = std::make_unique<c_CollectionOpener>(user_, collectionSettings_, programFolder_);

    ReadSkinSettings();
    for (size_t i = 0; i < COUNTER_COUNT; ++i) {
        counterLabels_[i] =
            Text(TEXT_FIRST_COUNTER_LABEL + static_cast<int32_t>(i), COUNTER_LABELS[i]);
    }
    ReadHistoryLists();
    FillCombos();
    OpenStartPlayer();
    ApplyPlayerOptions();
    ShowStoredStatusRow();
    ReadTickOptions();
    ReadRetentionCounts();
    SetSpeedIndex(SPEED_REDO, true);
    PlaceWindow();

    const r_CommandLine line = ParseCommandLine(commandLine);
    ApplyCommandLineOptions(line);
    bool opened = false;
    if (!line.collectionFile.empty()) {
        r_OpenCollectionRequest request;
        request.path = line.collectionFile;
        opened = OpenCollection(std::move(request));
        if (opened) {
            store_.deleteString(SETTING_LEVEL_PASTE);
        }
    }

    bmpPath_ = store_.readString(SETTING_SCREENSHOT_FOLDER, "");
    ReadPasteDestinations();
    const bool pastedUsed = !opened && OpenLastCollection();

    if (collection_) {
        RestoreAutoSavedMoves(!opened);
        if (!pastedUsed) {
            store_.deleteString(SETTING_LEVEL_PASTE);
        }
    } else {
        LeadToCollectionSelection();
    }

    if (flags_.stayOnTop) {
        platform_.SetTopMost(true);
    }
    RefreshTitle();
    RefreshCounters(true);
    started_ = true;
    return true;
}

void c_MainController::ReadSkinSettings() {
    minResizableSkin_ =
        std::max(store_.readInt(SETTING_MIN_RESIZABLE_SKIN).value_or(DEFAULT_MIN_RESIZABLE_SKIN),
                 LOWEST_MIN_RESIZABLE_SKIN);
    skinFiles_ = ReadSkinSlotFiles(store_, programFolder_);
    skinIndex_ = store_.readInt(SETTING_SKIN_INDEX).value_or(-1);
}

void c_MainController::ShowStoredStatusRow() {
    flags_.statusRow = store_.readInt(SETTING_STATUS_ROW).value_or(1) != 0;
    platform_.ShowStatusRow(flags_.statusRow);
}

void c_MainController::ReadHistoryLists() {
    recentCollections_ = ReadRecentList(store_, RECENT_COLLECTION_PREFIX, MAX_RECENT_COLLECTIONS);
    recentPlayers_ = DistinctPlayerFiles(
        WithoutRepeats(ReadRecentList(store_, RECENT_PLAYER_PREFIX, MAX_RECENT_PLAYERS)),
        PlayerFolder());
}

void c_MainController::FillCombos() {
    FillCollectionCombo();
    FillPlayerCombo();
}

void c_MainController::FillPlayerCombo() {
    std::vector<std::string> players = recentPlayers_;
    players.insert(players.end(), {Text(TEXT_SELECT_ENTRY, "*** select ***"),
                                   Text(TEXT_VALIDATE_ENTRY, "*** validate ***")});
    platform_.FillCombo(c_Platform::E_COMBO::player, players);
    ShowCurrentPlayerEntry();
}

void c_MainController::FillCollectionCombo() {
    std::vector<std::string> collections = recentCollections_;
    collections.insert(collections.end(), {Text(TEXT_SELECT_ENTRY, "*** select ***"),
                                           Text(TEXT_VALIDATE_ENTRY, "*** validate ***"),
                                           Text(TEXT_SORT_ENTRY, "*** sort ***")});
    platform_.FillCombo(c_Platform::E_COMBO::collection, collections);
}

// The window states kept among the player's options (read from the global store while no
// player is open).
void c_MainController::ApplyPlayerOptions() {
    flags_.instantMove = OptionOn(ioIMstate);
    flags_.fullMode = OptionOn(ioFullMode);
    flags_.recordMode = OptionOn(ioRecordMode);
    flags_.pushHints = OptionOn(ioShowPushHints);
    flags_.stayOnTop = OptionOn(ioStayOnTop);
    userToolBar_ = Option(ioShowUserTB);
    const int32_t ruler = Option(ioShowRuler);
    rulerMode_ = ruler == 1 || ruler == 2 ? ruler : 0;
    skinSlot_ = options_.readOption(ioSkin, DEFAULT_SKIN_SLOT);
    if (skinSlot_ < 1 || skinSlot_ > static_cast<int32_t>(SKIN_SLOT_COUNT)) {
        skinSlot_ = DEFAULT_SKIN_SLOT;
    }
}

void c_MainController::PlaceWindow() {
    const c_Platform::r_Rect stored = {
        store_.readInt(SETTING_WINDOW_LEFT).value_or(DEFAULT_WINDOW.left),
        store_.readInt(SETTING_WINDOW_TOP).value_or(DEFAULT_WINDOW.top),
        store_.readInt(SETTING_WINDOW_RIGHT).value_or(DEFAULT_WINDOW.right),
        store_.readInt(SETTING_WINDOW_BOTTOM).value_or(DEFAULT_WINDOW.bottom)};
    const std::optional<c_Platform::r_Rect> work = platform_.WorkArea(stored);
    c_Platform::r_Placement placement;
    placement.normal = work ? FitToWorkArea(stored, *work) : DEFAULT_WINDOW;
    placement.maximised = store_.readInt(SETTING_MAXIMISED).value_or(0) != 0;
    platform_.SetWindowPlacement(placement);
}

void c_MainController::ApplyCommandLineOptions(const r_CommandLine& line) {
    if (line.recordMode) {
        flags_.recordMode = *line.recordMode;
    }
    if (line.frameFormat) {
        frameFormat_ = *line.frameFormat;
    }
    if (line.fullMode) {
        flags_.fullMode = *line.fullMode;
    }
}

void c_MainController::ReadPasteDestinations() {
    pastedDir_ =
        MovedPathSetting(SETTING_OLD_PASTE_FOLDER, SETTING_PASTE_FOLDER, DEFAULT_PASTE_FOLDER);
    pastedFile_ = MovedPathSetting(SETTING_OLD_PASTE_FILE, SETTING_PASTE_FILE, DEFAULT_PASTE_FILE);
}

// A value stored under its older name moves to the new name, made absolute on the way. These
// are files the program writes, so they lie in the store's folder for written files, never in
// an installed program's own folder.
std::string c_MainController::MovedPathSetting(std::string_view oldName, std::string_view name,
                                               std::string_view defaultFile) {
    const std::string filesFolder = FolderWithSeparator(store_.FilesFolder().string());
    if (std::optional<std::string> old = store_.readString(oldName)) {
        store_.deleteString(oldName);
        std::string path = AbsolutePath(filesFolder, *old);
        store_.writeString(name, path);
        return path;
    }
    return store_.readString(name, filesFolder + std::string(defaultFile));
}

bool c_MainController::OpenLastCollection() {
    const std::optional<std::string> file = store_.readString(SETTING_COLLECTION_FILE);
    const int32_t levelIndex = store_.readInt(SETTING_LEVEL_NUMBER).value_or(1) - 1;
    if (!file) {
        OpenBundledCollection(levelIndex);
        return false;
    }
    if (file->empty()) {
        return OpenPastedCollection(levelIndex);
    }
    r_OpenCollectionRequest request;
    request.path = *file;
    request.levelIndex = levelIndex;
    OpenCollection(std::move(request));
    return false;
}

// The collection that comes with the program, for a first start and after the player gave up
// looking for a lost one.
bool c_MainController::OpenBundledCollection(int32_t levelIndex) {
    r_OpenCollectionRequest request;
    request.path = DEFAULT_COLLECTION;
    request.levelIndex = levelIndex;
    const bool opened = OpenCollection(std::move(request));
    bundledMissing_ = !opened;
    return opened;
}

// The pasted text of the last session is read under a guard: a start that does not come back
// from reading it leaves "normalLoad" at 0, and the next start skips the text once.
bool c_MainController::OpenPastedCollection(int32_t levelIndex) {
    if (store_.readInt(SETTING_NORMAL_LOAD) == 0) {
        store_.writeInt(SETTING_NORMAL_LOAD, 1);
        return false;
    }
    store_.writeInt(SETTING_NORMAL_LOAD, 0);
    // The guard only works when it reaches the disk before the text is read.
    store_.Flush();
    bool opened = false;
    if (std::optional<std::string> text = store_.readString(SETTING_LEVEL_PASTE)) {
        r_OpenCollectionRequest request;
        request.pastedText = std::move(*text);
        request.levelIndex = levelIndex;
        opened = OpenCollection(std::move(request));
    }
    store_.writeInt(SETTING_NORMAL_LOAD, 1);
    return opened;
}

// Autosaved moves are replayed only on the level they were made on; for any other level they
// stay stored for a later start. Moves stored without their level belong to the collection and
// level of the last session.
void c_MainController::RestoreAutoSavedMoves(bool lastSessionsLevel) {
    const std::optional<std::string> saved = store_.readString(SETTING_AUTOSAVED);
    if (!saved) {
        return;
    }
    const std::optional<int32_t> level = store_.readInt(SETTING_AUTOSAVED_LEVEL);
    const std::optional<std::string> file = store_.readString(SETTING_AUTOSAVED_COLLECTION);
    const bool ownLevel = level && file ? *level == loadedIndex_ + 1 && IsCurrentCollection(*file)
                                        : lastSessionsLevel;
    if (!ownLevel) {
        return;
    }
    ForgetAutoSavedMoves();
    if (saved->empty() || saved->size() > MAX_HISTORY_MOVES || play_.Level() == nullptr) {
        return;
    }
    play_.RedoStack().assign(saved->rbegin(), saved->rend());
    replayLevelTag_ = -1;
    SetActionState(ACTION_REPLAY);
    actionSpeedIndex_ = SPEED_REDO;
}

void c_MainController::ForgetAutoSavedMoves() {
    store_.deleteString(SETTING_AUTOSAVED);
    store_.deleteInt(SETTING_AUTOSAVED_LEVEL);
    store_.deleteString(SETTING_AUTOSAVED_COLLECTION);
}

// Without a collection the user is asked for one. The values that named the failed collection
// go first, so that a collection chosen now is the one remembered; the combo then shows it. A
// player who cancels gets the bundled collection, as on a first start.
void c_MainController::LeadToCollectionSelection() {
    ForgetAutoSavedMoves();
    store_.deleteString(SETTING_LEVEL_PASTE);
    store_.deleteString(SETTING_COLLECTION_FILE);
    platform_.SelectComboEntry(c_Platform::E_COMBO::collection,
                               static_cast<int32_t>(recentCollections_.size()));
    if (OpenCollection({})) {
        return;
    }
    if (bundledMissing_ || !OpenBundledCollection(0)) {
        platform_.SelectComboEntry(c_Platform::E_COMBO::collection, -1);
    }
}
