#pragma once

#include "input/keywords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The player's options: integer options 1..84 and string options 1..11, each declared once in the
// tables below (number, name, default). The window class aliases these enumerations as
// CTrovaskDlg::IntOptions and CTrovaskDlg::StrOptions.
namespace TrovaskOptions {

enum IntOptions : int32_t {
    ioNone = 0,
    ioShowPushHints = 1,
    ioAutoSelectPushable = 2,
    ioLeftMouse = 3,
    ioMiddleMouse = 4,
    ioRightMouse = 5,
    ioAutoSave = 6,
    ioPushAddsMove = 7,
    ioWheelUndo = 8,
    ioWheelRedo = 9,
    ioMouseSupport = 10,
    ioBoxHint = 11,
    ioKeepTransformation = 12,
    ioShrinkAfterXform = 13,
    ioUseUpArrowAsVmirror = 14,
    ioAutoShrink = 15,
    ioGoThroughBoxes = 16,
    ioAtLeastOnePush = 17,
    ioShowBoxChange = 18,
    ioShowLineChange = 19,
    ioShowLevelSize = 20,
    ioWeightPush = 21,
    ioWeightMove = 22,
    ioWeightInline = 23,
    ioWeightUse = 24,
    ioWeightPushAddsMove = 25,
    ioNo1BoxSave = 26,
    ioRLEunderscore = 27,
    ioNoIncorrectSave = 28,
    ioStayOnTop = 29,
    ioSolutionAlone = 30,
    ioOneLineSolution = 31,
    ioSavePasted = 32,
    ioAutoEnlarge = 33,
    ioFollowMan = 34,
    ioExportLevelNo = 35,
    ioUse4Export = 36,
    ioShowNet = 37,
    ioNoSkinOutside = 38,
    ioSkin = 39,
    ioBestPushN = 40,
    ioBestMoveN = 41,
    ioBestInlnN = 42,
    ioBestChngN = 43,
    ioBestStepN = 44,
    ioBoxesEQtargets = 45,
    ioResizableF3 = 46,
    ioResizableF4 = 47,
    ioResizableF5 = 48,
    ioResizableF6 = 49,
    ioResizableF7 = 50,
    ioResizableF8 = 51,
    ioResizableDRAG = 52,
    ioGlobalSkinKey = 53,
    ioAnimateFinish = 54,
    ioTimerScale = 55,
    ioFilterUnsolvable = 56,
    ioLargeSpinButtons = 57,
    ioExportBestOnly = 58,
    ioShowCellCoord = 59,
    ioNextNonSolved = 60,
    ioSingleStepUndo = 61,
    ioIMtogglesSStep = 62,
    ioInstantUndo = 63,
    ioInstantRedo = 64,
    ioAutoShowUntouched = 65,
    ioPixelNet = 66,
    ioIMstate = 67,
    ioReserved68 = 68,
    ioReserved69 = 69,
    ioUseMinusExport = 70,
    ioFullMode = 71,
    ioRecordMode = 72,
    ioNoAnimMoves = 73,
    ioPlaySolutionOnDblClick = 74,
    ioSavePastedToOneFile = 75,
    ioSavePastedToDir = 76,
    ioWarnLoadLevelProgress = 77,
    ioUseOutsideImage = 78,
    ioShowUnreachableOutside = 79,
    ioTimerScalePlay = 80,
    ioShowUserTB = 81,
    ioShowRuler = 82,
    ioUseGlobalKeys = 83,
    ioTranslateCmd = 84,
};

enum StrOptions : int32_t {
    soNone = 0,
    soSkinFname1 = 1,
    soSkinFname2 = 2,
    soSkinFname3 = 3,
    soSkinFname4 = 4,
    soSkinFname5 = 5,
    soSkinFname6 = 6,
    soSkinFname7 = 7,
    soReserved8 = 8,
    soReserved9 = 9,
    soLevelSizeString = 10,
    soBgFname = 11,
};

inline constexpr int32_t kLastIntOption = ioTranslateCmd;
inline constexpr int32_t kLastStrOption = soBgFname;

// How an integer option's default is found when neither the player nor the global store has it.
enum E_OPTION_DEFAULT : uint8_t {
    defFixed,          // the value in the table
    defNone,           // read where it acts, with the caller's default
    defOnlyInRegistry, // the table value in registry mode, 0 in file mode
    defAsPushAddsMove, // whatever pushAddsMove reads as
};

struct r_IntOption {
    IntOptions number;
    const char* name; // nullptr: kept only in the player's database
    int32_t defaultValue;
    E_OPTION_DEFAULT defaultKind = defFixed;
};

struct r_StrOption {
    StrOptions number;
    const char* name;         // nullptr: kept only in the player's database
    const char* defaultValue; // nullptr: no default of its own
};

// Indexed by option number; entry 0 is the unused number 0.
extern const std::array<r_IntOption, kLastIntOption + 1> kIntOptionTable;
extern const std::array<r_StrOption, kLastStrOption + 1> kStrOptionTable;

// The table entry of a valid number, nullptr for numbers outside 1..last.
const r_IntOption* IntOptionInfo(int32_t number);
const r_StrOption* StrOptionInfo(int32_t number);

// The option name tables (case-sensitive), filled from the tables above on first use. Options
// without a name are not in them.
const t_KeyWords<IntOptions>& IntOptionNames();
const t_KeyWords<StrOptions>& StrOptionNames();

} // namespace TrovaskOptions
