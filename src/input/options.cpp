/*
 * Defines the tables that describe every numbered option: its number, its name in the settings
 * store and its default, with integer entries optionally naming how the default is found. Lookups
 * by number index the arrays directly. Reverse name lookups go through keyword tables built once
 * on first use.
 */
#include "input/options.h"

namespace TrovaskOptions {

// The array has kLastIntOption + 1 entries so that an option number indexes it directly, which
// requires entry i to describe option i; entry 0 stands for no option. The mouse defaults are
// indexes into MouseActionList: 0 on the left list is selectMove, and 4 and 2 on the other list
// are redo and pushableAlways, the same actions DefaultAction falls back to.
const std::array<r_IntOption, kLastIntOption + 1> kIntOptionTable = {{
    {ioNone, nullptr, 0, defNone},
    {ioShowPushHints, "ShowPushHints", 0},
    {ioAutoSelectPushable, "AutoSelectPushable", 2},
    {ioLeftMouse, "LeftMouse", 0},
    {ioMiddleMouse, "MiddleMouse", 4},
    {ioRightMouse, "RightMouse", 2},
    {ioAutoSave, "AutoSave", 1, defOnlyInRegistry},
    {ioPushAddsMove, "pushAddsMove", 1},
    {ioWheelUndo, "WheelUndo", 1},
    {ioWheelRedo, "WheelRedo", 1},
    {ioMouseSupport, "MouseSupport", 1},
    {ioBoxHint, "BoxHint", 0},
    {ioKeepTransformation, "KeepTransformation", 0},
    {ioShrinkAfterXform, "ShrinkAfterXform", 0},
    {ioUseUpArrowAsVmirror, "UseUpArrowAsVmirror", 0},
    {ioAutoShrink, "AutoShrink", 0},
    {ioGoThroughBoxes, "GoThroughBoxes", 1},
    {ioAtLeastOnePush, "AtLeastOnePush", 1},
    {ioShowBoxChange, "ShowBoxChange", 0, defNone},
    {ioShowLineChange, "ShowLineChange", 1},
    {ioShowLevelSize, "ShowLevelSize", 0},
    {ioWeightPush, "weightPush", 0},
    {ioWeightMove, "weightMove", 100},
    {ioWeightInline, "weightInline", 0},
    {ioWeightUse, "weightUse", 0},
    {ioWeightPushAddsMove, "weightPushAddsMove", 0, defAsPushAddsMove},
    {ioNo1BoxSave, "No1BoxSave", 1},
    {ioRLEunderscore, "RLEunderscore", 0},
    {ioNoIncorrectSave, "NoIncorrectSave", 1},
    {ioStayOnTop, "StayOnTop", 0},
    {ioSolutionAlone, "SolutionAlone", 1},
    {ioOneLineSolution, "OneLineSolution", 0},
    {ioSavePasted, "SavePasted", 0},
    {ioAutoEnlarge, "AutoEnlarge", 1},
    {ioFollowMan, "FollowMan", 1},
    {ioExportLevelNo, "ExportLevelNo", 2},
    {ioUse4Export, "Use4Export", 0},
    {ioShowNet, "ShowNet", 1},
    {ioNoSkinOutside, "NoSkinOutside", 0},
    {ioSkin, "skin", 0, defNone},
    {ioBestPushN, "BestPushN", 10},
    {ioBestMoveN, "BestMoveN", 10},
    {ioBestInlnN, "BestInlnN", 10},
    {ioBestChngN, "BestChngN", 10},
    {ioBestStepN, "BestStepN", 10},
    {ioBoxesEQtargets, "boxesEQtargets", 0},
    {ioResizableF3, "resizableF3", 3},
    {ioResizableF4, "resizableF4", 3},
    {ioResizableF5, "resizableF5", 3},
    {ioResizableF6, "resizableF6", 3},
    {ioResizableF7, "resizableF7", 3},
    {ioResizableF8, "resizableF8", 1}, // the default skin slot follows the window
    {ioResizableDRAG, "resizableDRAG", 3},
    {ioGlobalSkinKey, "GlobalSkinKey", 0},
    {ioAnimateFinish, "AnimateFinish", 1},
    {ioTimerScale, "TimerScale", 50},
    {ioFilterUnsolvable, "FilterUnsolvable", 0},
    {ioLargeSpinButtons, "largeSpinButtons", 0},
    {ioExportBestOnly, "exportBestOnly", 0},
    {ioShowCellCoord, "showCellCoord", 0},
    {ioNextNonSolved, "nextNonSolved", 0},
    {ioSingleStepUndo, "singleStepUndo", 0},
    {ioIMtogglesSStep, "IMtogglesSStep", 0},
    {ioInstantUndo, "instantUndo", 0},
    {ioInstantRedo, "instantRedo", 0},
    {ioAutoShowUntouched, "autoShowUntouched", 0},
    {ioPixelNet, "pixelNet", 1},
    {ioIMstate, "IMstate", 0},
    {ioReserved68, nullptr, 0},
    {ioReserved69, nullptr, 0},
    {ioUseMinusExport, "UseMinusExport", 0},
    {ioFullMode, "fullMode", 0},
    {ioRecordMode, "recordMode", 0},
    {ioNoAnimMoves, nullptr, 0},
    {ioPlaySolutionOnDblClick, nullptr, 1},
    {ioSavePastedToOneFile, nullptr, 0},
    {ioSavePastedToDir, nullptr, 0},
    {ioWarnLoadLevelProgress, "WarnLoadLevelProgress", 0},
    {ioUseOutsideImage, "useOutsideImage", 0},
    {ioShowUnreachableOutside, "showUnreachableOutside", 0},
    {ioTimerScalePlay, "timerScalePlay", 50},
    {ioShowUserTB, "showUserTB", -1},
    {ioShowRuler, "showRuler", 0, defNone},
    {ioUseGlobalKeys, "useGlobalKeys", 0},
    {ioTranslateCmd, "translateCmd", 1},
}};

// String entry 0 and the reserved slots have no name, so StrOptionNames skips them; a null default
// reads back as empty through defaultOf.
const std::array<r_StrOption, kLastStrOption + 1> kStrOptionTable = {{
    {soNone, nullptr, nullptr},
    {soSkinFname1, "skinFname1", "decolight.png"},
    {soSkinFname2, "skinFname2", "decorated.png"},
    {soSkinFname3, "skinFname3", "skin.png"},
    {soSkinFname4, "skinFname4", "decolight.png"},
    {soSkinFname5, "skinFname5", "decorated.png"},
    {soSkinFname6, "skinFname6", "skin.png"},
    {soSkinFname7, "skinFname7", nullptr},
    {soReserved8, nullptr, nullptr},
    {soReserved9, nullptr, nullptr},
    {soLevelSizeString, "LevelSizeString", " [%cx%r]"},
    {soBgFname, "bgFname", nullptr},
}};

const r_IntOption* IntOptionInfo(int32_t number) {
    // Number 0 is rejected along with out-of-range numbers, so the placeholder entry for no option
    // is never returned. The entry is taken by position, without checking its number field.
    if (number < 1 || number > kLastIntOption) {
        return nullptr;
    }
    return &kIntOptionTable[static_cast<size_t>(number)];
}

const r_StrOption* StrOptionInfo(int32_t number) {
    if (number < 1 || number > kLastStrOption) {
        return nullptr;
    }
    return &kStrOptionTable[static_cast<size_t>(number)];
}

namespace {

// Builds a case-sensitive table, starting at capacity 1 and growing as entries are added, from
// every entry with a name. add refuses a duplicate name, so if two entries shared a name only the
// first would be kept.
template <typename E, typename Table> t_KeyWords<E> NamesOf(const Table& table) {
    t_KeyWords<E> names(false, 1);
    for (const auto& option : table) {
        if (option.name != nullptr) {
            names.add(option.name, option.number);
        }
    }
    return names;
}

} // namespace

const t_KeyWords<IntOptions>& IntOptionNames() {
    // A function-local static is built once, on the first call, and only read afterwards; its
    // reverse index is filled lazily on the first nameOf.
    static const t_KeyWords<IntOptions> names = NamesOf<IntOptions>(kIntOptionTable);
    return names;
}

const t_KeyWords<StrOptions>& StrOptionNames() {
    static const t_KeyWords<StrOptions> names = NamesOf<StrOptions>(kStrOptionTable);
    return names;
}

} // namespace TrovaskOptions
