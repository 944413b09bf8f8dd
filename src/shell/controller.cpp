/*
 * Dispatches the main controller's commands and implements the small ones itself: display flags,
 * the ruler, the copy-moves format, the status row, skin state and help. Execute first decides
 * whether the command takes the play out of autofill, then hands the parameter to its handler.
 * Flag commands go through SwitchFlag and repaint or tell the platform only when the flag really
 * changed.
 */
#include "shell/controller.h"

#include "storage/collection.h"

#include <array>
#include <fstream>

using namespace TrovaskOptions;

namespace {

constexpr std::string_view HELP_FOLDER = "DrevalonDocs/";
constexpr std::string_view ENGLISH_HELP = "en";
constexpr std::string_view MAIN_HELP_TOPIC = "Drevalon";
constexpr std::string_view SHOW_HELP_ERRORS = "ShowHelpErrors";
constexpr std::string_view NO_HELP_CAPTION = "No help found!";
constexpr std::string_view NO_HELP_INSTALLED = "No help is installed.";

// Ruler modes.
constexpr int32_t RULER_OFF = 0;
// Ruler modes run 0..2, and parameter 3 cycles through them.
constexpr int32_t RULER_COUNT = 3;

// The copy format a parameter chooses by its low two bits; bit 2 adds COPY_FORMAT_HIGH.
constexpr std::array<int32_t, 4> COPY_FORMAT_BY_BITS = {0, 2, 3, 1};
constexpr int32_t COPY_FORMAT_HIGH = 8;

bool FileReadable(const std::string& path) {
    // Opening for reading is the only test; the stream closes the file when it goes out of scope.
    std::ifstream file(path, std::ios::binary);
    return file.is_open();
}

} // namespace

c_MainController::c_MainController(c_Platform& platform) : platform_(platform) {}

c_MainController::~c_MainController() = default;

namespace {

// Commands that take the play out of autofill's hands.
bool EndsAutofill(E_COMMAND command, int16_t parameter) {
    using enum E_COMMAND;
    switch (command) {
    case loadLevel:
        // Only a relative level step ends autofill; parameter 0 reloads the level and leaves
        // autofill as it was.
        return parameter != 0;
    case paste:
    case record:
    case undo:
    case redo:
    case move:
    case playMacro:
    case jumpEnd:
    case replaySolution:
        return true;
    default:
        return false;
    }
}

} // namespace

void c_MainController::Execute(E_COMMAND command, int16_t parameter) {
    using enum E_COMMAND;
    if (EndsAutofill(command, parameter)) {
        // This happens before the handler runs, even when the handler then does nothing, such as
        // without a collection.
        flags_.autofill = false;
    }
    switch (command) {
    case setBookmark:
        SetBookmark(parameter);
        break;
    case gotoBookmark:
        GotoBookmark(parameter);
        break;
    case firstLevel:
        LoadLevel(0);
        break;
    case lastLevel:
        if (collection_) {
            LoadLevel(collection_->SlotCount() - 1);
        }
        break;
    case loadLevel:
        if (parameter == 0) {
            Reload();
        } else if (collection_) {
            // The parameter is a step from the 1-based shown level number. At level 5, parameter 1
            // gives index 5 (level 6) and -1 gives index 3 (level 4). An out-of-range step loads
            // nothing, but the solution field is still refreshed.
            const int32_t target = CurrentLevelNumber() + parameter - 1;
            if (target >= 0 && target < collection_->SlotCount()) {
                LoadLevel(target);
            }
            RefreshSolutionField();
        }
        break;
    case reloadLevel:
        Reload();
        break;
    case loadUnsolvedLevel:
        StepToLevelKind('s', parameter);
        break;
    case loadErrorLevel:
        StepToLevelKind('e', parameter);
        break;
    case loadOkLevel:
        StepToLevelKind('k', parameter);
        break;
    case showReachable:
        if (SwitchFlag(flags_.pushHints, parameter)) {
            platform_.InvalidateBoard();
        }
        break;
    case showMovable:
        if (SwitchFlag(flags_.movableOverlay, parameter)) {
            platform_.InvalidateBoard();
        }
        break;
    case showNotMoved:
        if (SwitchFlag(flags_.untouchedMarking, parameter)) {
            // Switching the permanent marking either way also ends any temporary marking.
            flags_.untouchedTemporary = false;
            platform_.InvalidateBoard();
        }
        break;
    case copyMovesFormat:
        ChooseCopyMovesFormat(parameter);
        break;
    case ruler:
        Ruler(parameter);
        break;
    case undo:
        Undo(parameter);
        break;
    case redo:
        Redo(parameter);
        break;
    case help:
        OpenHelp(MAIN_HELP_TOPIC, false);
        break;
    case dumpFile:
        DumpToFile();
        break;
    case move:
        Move(parameter);
        break;
    case transform:
        Transform(parameter);
        break;
    case jumpEnd:
        JumpEnd(parameter);
        break;
    case reloadAndMark:
        ReloadAndMark(parameter);
        break;
    case replaySolution:
        ReplaySolution(parameter);
        break;
    case fullscreen:
        // Full screen only records the flag; nothing here redraws or resizes the window.
        SwitchFlag(flags_.fullScreen, parameter);
        break;
    case statusbar:
        ShowStatusRow(parameter);
        break;
    case autofill:
        SwitchAutofill(parameter);
        break;
    default:
        // Commands whose handlers the controller does not have do nothing.
        break;
    }
}

int32_t c_MainController::BoxHintLevel() {
    constexpr int32_t MOVABLE_OVERLAY_LEVEL = 2;
    // With BoxHint option 1 and the overlay on, the level is 3.
    return Option(ioBoxHint) + (flags_.movableOverlay ? MOVABLE_OVERLAY_LEVEL : 0);
}

bool c_MainController::SwitchInstantMove(int16_t parameter) {
    return SwitchFlag(flags_.instantMove, parameter);
}

void c_MainController::SwitchStayOnTop(int16_t parameter) {
    if (SwitchFlag(flags_.stayOnTop, parameter)) {
        platform_.SetTopMost(flags_.stayOnTop);
    }
}

void c_MainController::SetSkinState(int32_t slot, int32_t skinIndex, const t_SkinSlotFiles& files) {
    skinIndex_ = skinIndex;
    // A skin that failed to load leaves the one shown before, and its slot and files, current.
    if (slot < 1 || slot > static_cast<int32_t>(SKIN_SLOT_COUNT)) {
        return;
    }
    skinSlot_ = slot;
    skinFiles_ = files;
}

// p = 0 toggles, a positive p switches on, a negative one off. True when the flag changed.
bool c_MainController::SwitchFlag(bool& flag, int16_t parameter) {
    // Example: with the flag true, parameter 0 sets it false and returns true, while parameter 5
    // keeps it true and returns false.
    const bool wanted = parameter == 0 ? !flag : parameter > 0;
    const bool changed = wanted != flag;
    flag = wanted;
    return changed;
}

void c_MainController::Ruler(int16_t parameter) {
    int32_t mode = rulerMode_;
    switch (parameter) {
    case 0:
        mode = RULER_OFF;
        break;
    case 1:
    case 2:
        // Choosing the mode already on turns the ruler off: with mode 2, parameter 2 gives 0.
        mode = rulerMode_ == parameter ? RULER_OFF : parameter;
        break;
    case 3:
        mode = (rulerMode_ + 1) % RULER_COUNT;
        break;
    case -1:
    case -2:
        // Negative parameters set mode 1 or 2 without toggling; any other value is ignored.
        mode = -parameter;
        break;
    default:
        return;
    }
    if (mode != rulerMode_) {
        rulerMode_ = mode;
        platform_.InvalidateBoard();
    }
}

void c_MainController::ChooseCopyMovesFormat(int16_t parameter) {
    // A second call with any parameter resets the format to 0 instead of choosing a new one.
    if (copyMovesFormat_ != 0) {
        copyMovesFormat_ = 0;
        return;
    }
    const auto bits = static_cast<uint16_t>(parameter);
    // Example: parameter 6 (binary 110) has low bits 2, which map to 3, plus 8 for bit 2, giving
    // format 11. Parameter 0 gives 0, the same as off.
    copyMovesFormat_ = COPY_FORMAT_BY_BITS[bits & 3] + ((bits & 4) != 0 ? COPY_FORMAT_HIGH : 0);
}

void c_MainController::ShowStatusRow(int16_t parameter) {
    if (SwitchFlag(flags_.statusRow, parameter)) {
        platform_.ShowStatusRow(flags_.statusRow);
    }
}

// Without a language the help lies in the English folder; a missing page is reported with its
// path (when asked for by the settings) and then looked for once more in English. When that is
// missing too the player learns that no help is installed, rather than nothing happening.
void c_MainController::OpenHelp(std::string_view topic, bool englishFallback) {
    std::string path = programFolder_;
    // The page path is the program folder, then DrevalonDocs/en/<topic>.html; no separator is
    // added after the program folder.
    path.append(HELP_FOLDER).append(ENGLISH_HELP).append("/").append(topic).append(".html");
    if (FileReadable(path)) {
        platform_.OpenAddress("file://" + path);
        return;
    }
    // The ShowHelpErrors setting, 0 when missing, chooses between showing each missing path and
    // showing the final notice.
    const bool showErrors = store_.readInt(SHOW_HELP_ERRORS).value_or(0) != 0;
    if (englishFallback) {
        if (!showErrors) {
            platform_.MessageBox(NO_HELP_INSTALLED, NO_HELP_CAPTION, c_Platform::E_BUTTONS::ok,
                                 c_Platform::E_ICON::information);
        }
        return;
    }
    if (showErrors) {
        platform_.MessageBox(path, NO_HELP_CAPTION, c_Platform::E_BUTTONS::ok,
                             c_Platform::E_ICON::information);
    }
    // The recursion is one level deep: the retry checks the same English path. It opens the page
    // if it is readable by then, else it ends with the no-help notice when errors are not shown.
    OpenHelp(topic, true);
}

std::string c_MainController::Text(int32_t textId, std::string_view defaultText) {
    return user_.Text(textId, defaultText);
}

int32_t c_MainController::Option(IntOptions option) {
    return options_.readOption(option);
}

bool c_MainController::OptionOn(IntOptions option) {
    return options_.readOption(option) != 0;
}
