/*
 * Tests the static option tables kIntOptionTable and kStrOptionTable and the lookups built on
 * them. IntOptionNames and StrOptionNames map names to numbers and back. IntOptionInfo and
 * StrOptionInfo return an entry with its default value and default kind. The tests check three
 * things: entries sit at the index equal to their number, names are case-sensitive and unique
 * across both kinds, and the listed unnumbered options are exactly the ones without a name. The
 * sample cases pin the names and defaults that the reader and exchange tests rely on.
 */
#include "input/options.h"

#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace TrovaskOptions;

namespace {

TEST(OptionTables, EveryEntrySitsAtItsOwnNumber) {
    // Entry 0 is included, so indexing a table by an option number lands on that option's entry.
    for (size_t i = 0; i < kIntOptionTable.size(); ++i) {
        EXPECT_EQ(kIntOptionTable[i].number, static_cast<int32_t>(i));
    }
    for (size_t i = 0; i < kStrOptionTable.size(); ++i) {
        EXPECT_EQ(kStrOptionTable[i].number, static_cast<int32_t>(i));
    }
}

TEST(OptionTables, OnlyTheDatabaseOnlyOptionsLackAName) {
    // These are exactly the options that, as the reader tests show, never reach the global store
    // because they have no key there.
    const std::set<int32_t> unnamedInts = {68, 69, 73, 74, 75, 76};
    for (int32_t number = 1; number <= kLastIntOption; ++number) {
        SCOPED_TRACE(number);
        // nameOf gives an empty string, not a failure, for an unnamed option.
        EXPECT_EQ(IntOptionNames().nameOf(static_cast<IntOptions>(number)).empty(),
                  unnamedInts.count(number) == 1);
    }
    const std::set<int32_t> unnamedStrings = {8, 9};
    for (int32_t number = 1; number <= kLastStrOption; ++number) {
        SCOPED_TRACE(number);
        EXPECT_EQ(StrOptionNames().nameOf(static_cast<StrOptions>(number)).empty(),
                  unnamedStrings.count(number) == 1);
    }
}

TEST(OptionTables, EveryNameFindsItsOwnNumberAndCaseMatters) {
    for (const r_IntOption& option : kIntOptionTable) {
        if (option.name == nullptr) {
            continue;
        }
        SCOPED_TRACE(option.name);
        EXPECT_EQ(IntOptionNames().find(option.name), option.number);
        EXPECT_EQ(IntOptionNames().nameOf(option.number), option.name);
        // Upper-casing the name must not find the option. The check runs only when it changes the
        // name, since an all-caps name would match itself.
        std::string upper = option.name;
        for (char& ch : upper) {
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        if (upper != option.name) {
            EXPECT_EQ(IntOptionNames().find(upper), ioNone);
        }
        // An integer name never finds a string option, and the loop below checks the reverse, so a
        // name in an exchange file decides its kind alone.
        EXPECT_EQ(StrOptionNames().find(option.name), soNone);
    }
    for (const r_StrOption& option : kStrOptionTable) {
        if (option.name == nullptr) {
            continue;
        }
        SCOPED_TRACE(option.name);
        EXPECT_EQ(StrOptionNames().find(option.name), option.number);
        EXPECT_EQ(IntOptionNames().find(option.name), ioNone);
    }
}

TEST(OptionTables, NamesAndDefaultsOfSampleOptions) {
    struct Case {
        IntOptions number;
        const char* name;
        int32_t defaultValue;
        E_OPTION_DEFAULT kind;
    };
    // The kinds select how a default is derived. defOnlyInRegistry depends on the store's mode,
    // defAsPushAddsMove copies pushAddsMove, and defFixed is used as given.
    const Case cases[] = {
        {ioShowPushHints, "ShowPushHints", 0, defFixed},
        {ioAutoSelectPushable, "AutoSelectPushable", 2, defFixed},
        {ioMiddleMouse, "MiddleMouse", 4, defFixed},
        {ioAutoSave, "AutoSave", 1, defOnlyInRegistry},
        {ioPushAddsMove, "pushAddsMove", 1, defFixed},
        {ioShowBoxChange, "ShowBoxChange", 0, defNone},
        {ioWeightMove, "weightMove", 100, defFixed},
        {ioWeightPushAddsMove, "weightPushAddsMove", 0, defAsPushAddsMove},
        {ioExportLevelNo, "ExportLevelNo", 2, defFixed},
        {ioSkin, "skin", 0, defNone},
        {ioBestInlnN, "BestInlnN", 10, defFixed},
        {ioBoxesEQtargets, "boxesEQtargets", 0, defFixed},
        {ioResizableDRAG, "resizableDRAG", 3, defFixed},
        {ioTimerScale, "TimerScale", 50, defFixed},
        {ioIMtogglesSStep, "IMtogglesSStep", 0, defFixed},
        {ioPlaySolutionOnDblClick, nullptr, 1, defFixed},
        {ioWarnLoadLevelProgress, "WarnLoadLevelProgress", 0, defFixed},
        {ioTimerScalePlay, "timerScalePlay", 50, defFixed},
        {ioShowUserTB, "showUserTB", -1, defFixed},
        {ioShowRuler, "showRuler", 0, defNone},
        {ioTranslateCmd, "translateCmd", 1, defFixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const r_IntOption* option = IntOptionInfo(c.number);
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(IntOptionNames().nameOf(c.number), c.name ? c.name : "");
        EXPECT_EQ(option->defaultValue, c.defaultValue);
        EXPECT_EQ(option->defaultKind, c.kind);
    }
    // Neither number has an entry, so the lookup gives nullptr instead of indexing out of the
    // table.
    EXPECT_EQ(IntOptionInfo(0), nullptr);
    EXPECT_EQ(IntOptionInfo(85), nullptr);
}

TEST(OptionTables, StringOptionNamesAndDefaults) {
    struct Case {
        StrOptions number;
        const char* name;
        const char* defaultValue;
    };
    const Case cases[] = {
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const r_StrOption* option = StrOptionInfo(c.number);
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(StrOptionNames().nameOf(c.number), c.name ? c.name : "");
        // A missing default is mapped to "(none)" so that it stays distinct from an empty string.
        EXPECT_EQ(std::string(option->defaultValue ? option->defaultValue : "(none)"),
                  c.defaultValue ? c.defaultValue : "(none)");
    }
    EXPECT_EQ(StrOptionInfo(12), nullptr);
}

} // namespace
