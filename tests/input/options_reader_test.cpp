/*
 * Tests c_OptionReader. A read looks in the current player's options first, then in the global
 * c_SettingsStore under the option's name, then falls back to a default. In these cases a player
 * with an empty tree copies a global value into its own tree when first read, while a player that
 * already holds other options never consults the store. Writes go to the player when one is set
 * and to the store otherwise, and an unchanged value is not written. Options without a name skip
 * the store entirely.
 */
#include "input/option_reader.h"
#include "input/settings_store.h"
#include "input/settings_test_support.h"

#include <gtest/gtest.h>

using namespace TrovaskOptions;

namespace {

// Counts writes, to show which reads copy values and which writes are skipped.
class CountingPlayerOptions : public c_MemoryPlayerOptions {
public:
    // Counts each call before passing it on, so the tests can tell whether a read copied a value
    // and whether an unchanged write reached the player.
    bool WriteInt(int32_t number, int32_t value) override {
        ++writes;
        return c_MemoryPlayerOptions::WriteInt(number, value);
    }
    bool WriteString(int32_t number, std::string_view text) override {
        ++writes;
        return c_MemoryPlayerOptions::WriteString(number, text);
    }
    int writes = 0;
};

struct ReaderFixture : ::testing::Test {
    // A store in registry mode over the in-memory registry; fileMode puts a settings file first.
    void openStore(bool fileMode = false) {
        if (fileMode) {
            WriteBytes(folder / "Drevalon.ini", "");
        }
        ASSERT_TRUE(store.Open(MakeBackend(registry), folder.path()));
    }

    TempFolder folder;
    std::shared_ptr<MemorySettingsBackend::Registry> registry =
        std::make_shared<MemorySettingsBackend::Registry>();
    c_SettingsStore store;
    c_OptionReader reader{store};
};

using OptionReader = ReaderFixture;

TEST_F(OptionReader, PlayerThenGlobalStoreThenDefault) {
    enum PlayerKind { NoPlayer, NewPlayer, PlayerWithOtherOptions };
    struct Case {
        const char* label;
        PlayerKind player;
        std::optional<int32_t> own;    // the player's value of WheelUndo
        std::optional<int32_t> global; // the store's value of "WheelUndo"
        int32_t expected;
        bool copied; // the value landed in the player's tree
    };
    const Case cases[] = {
        {"no player, global value", NoPlayer, std::nullopt, 0, 0, false},
        {"no player, nothing stored", NoPlayer, std::nullopt, std::nullopt, 7, false},
        {"player's own value wins", PlayerWithOtherOptions, 5, 0, 5, false},
        {"known player without it", PlayerWithOtherOptions, std::nullopt, 0, 7, false},
        {"new player takes the global value", NewPlayer, std::nullopt, 0, 0, true},
        {"new player, nothing stored", NewPlayer, std::nullopt, std::nullopt, 7, false},
    };
    openStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared each case so the previous case's global value cannot leak in.
        registry->ints.clear();
        if (c.global) {
            registry->ints["WheelUndo"] = *c.global;
        }
        CountingPlayerOptions player;
        if (c.player == PlayerWithOtherOptions) {
            player.ints[ioTimerScale] = 10;
        }
        if (c.own) {
            player.ints[ioWheelUndo] = *c.own;
        }
        reader.SetPlayer(c.player == NoPlayer ? nullptr : &player);

        // The 7 passed here is returned only when neither the player nor the store has a value.
        EXPECT_EQ(reader.readOption(ioWheelUndo, 7), c.expected);
        // Only the empty player with a global value gets exactly one write. An empty player with
        // nothing stored copies nothing, so the default is never written into its tree.
        EXPECT_EQ(player.writes, c.copied ? 1 : 0);
        if (c.copied) {
            EXPECT_EQ(player.ReadInt(ioWheelUndo), c.global);
        }
    }
}

TEST_F(OptionReader, OptionsWithoutANameLiveOnlyWithThePlayer) {
    openStore();
    // A value stored under the number as text is not found: an unnamed option has no key in the
    // store, so the read returns the default 0.
    registry->ints["73"] = 1;
    EXPECT_EQ(reader.readOption(ioNoAnimMoves, 0), 0);
    c_MemoryPlayerOptions player;
    reader.SetPlayer(&player);
    EXPECT_EQ(reader.readOption(ioNoAnimMoves, 0), 0);
    // Writing an unnamed option succeeds only with a player, which then holds it alone.
    EXPECT_TRUE(reader.writeOption(ioNoAnimMoves, 1));
    EXPECT_EQ(reader.readOption(ioNoAnimMoves, 0), 1);
    EXPECT_EQ(player.ints.at(ioNoAnimMoves), 1);
}

TEST_F(OptionReader, FirstStartOfANewPlayerCopiesEveryOptionOfTheGlobalStore) {
    openStore();
    std::map<int32_t, int32_t> expectedInts;
    for (const r_IntOption& option : kIntOptionTable) {
        // Every third named integer option gets the value number*100 in the store; for example,
        // option 3 gets 300.
        if (option.name != nullptr && option.number % 3 == 0) {
            registry->ints[option.name] = option.number * 100;
            expectedInts[option.number] = option.number * 100;
        }
    }
    registry->strings["skinFname2"] = "mine.png";
    // An empty string counts as a stored value and is copied, unlike a missing one.
    registry->strings["LevelSizeString"] = "";
    // levelNo is in the store but is no option, so it must not reach the player.
    registry->ints["levelNo"] = 4; // a global value, not an option

    c_MemoryPlayerOptions player;
    reader.SetPlayer(&player);
    // Reading every number, unnamed ones included, copies only the options found in the store.
    for (int32_t number = 1; number <= kLastIntOption; ++number) {
        reader.readOption(static_cast<IntOptions>(number));
    }
    for (int32_t number = 1; number <= kLastStrOption; ++number) {
        reader.readOption(static_cast<StrOptions>(number));
    }
    EXPECT_EQ(player.ints, expectedInts);
    EXPECT_EQ(player.strings, (std::map<int32_t, std::string>{{soSkinFname2, "mine.png"},
                                                              {soLevelSizeString, ""}}));
}

TEST_F(OptionReader, StringOptionsFollowTheSameRule) {
    openStore();
    registry->strings["bgFname"] = "sky.png";
    EXPECT_EQ(reader.readOption(soBgFname), "sky.png");
    // skinFname7 has no table default, so the caller's fallback is returned.
    EXPECT_EQ(reader.readOption(soSkinFname7, "fallback"), "fallback");

    c_MemoryPlayerOptions known;
    known.strings[soSkinFname1] = "own.png";
    reader.SetPlayer(&known);
    EXPECT_EQ(reader.readOption(soSkinFname1), "own.png");
    // A known player skips the store, and bgFname has no table default, so the result is empty.
    EXPECT_EQ(reader.readOption(soBgFname), "") << "a known player does not use the store";
    // The table default is used when the player lacks the option.
    EXPECT_EQ(reader.readOption(soLevelSizeString), " [%cx%r]");
}

TEST_F(OptionReader, DependentDefaults) {
    struct Case {
        const char* label;
        bool fileMode;
        std::optional<int32_t> pushAddsMove;
        int32_t autoSave;
        int32_t weightPushAddsMove;
    };
    // AutoSave defaults to 1 in registry mode but 0 in file mode. weightPushAddsMove takes
    // pushAddsMove's value as is: its default of 1 when unset, or the stored 0 or 5.
    const Case cases[] = {
        {"registry mode", false, std::nullopt, 1, 1},
        {"file mode", true, std::nullopt, 0, 1},
        {"pushAddsMove off", false, 0, 1, 0},
        {"pushAddsMove odd value", true, 5, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case needs its own folder and store, because the mode is fixed when Open runs.
        TempFolder here;
        if (c.fileMode) {
            WriteBytes(here / "Drevalon.ini", "");
        }
        auto localRegistry = std::make_shared<MemorySettingsBackend::Registry>();
        c_SettingsStore local;
        ASSERT_TRUE(local.Open(MakeBackend(localRegistry), here.path()));
        if (c.pushAddsMove) {
            ASSERT_TRUE(local.writeInt("pushAddsMove", *c.pushAddsMove));
        }
        c_OptionReader localReader(local);
        EXPECT_EQ(localReader.readOption(ioAutoSave), c.autoSave);
        EXPECT_EQ(localReader.readOption(ioWeightPushAddsMove), c.weightPushAddsMove);
    }
}

TEST_F(OptionReader, WritesGoToThePlayerOnlyWhenChanged) {
    openStore();
    // Without a player the global store keeps the option, read back from there.
    EXPECT_TRUE(reader.writeOption(ioTimerScale, 80));
    EXPECT_TRUE(reader.writeOption(ioTimerScale, 80));
    EXPECT_TRUE(reader.writeOption(soBgFname, "x.png"));
    EXPECT_FALSE(reader.writeOption(ioNoAnimMoves, 1)) << "an option without a name";
    EXPECT_EQ(registry->writes, 2);
    EXPECT_EQ(reader.readOption(ioTimerScale), 80);
    EXPECT_EQ(reader.readOption(soBgFname), "x.png");
    const int globalWrites = registry->writes;

    CountingPlayerOptions player;
    player.ints[ioTimerScale] = 80;
    reader.SetPlayer(&player);
    // The player already holds 80, so nothing is written. The later repeated bgFname write is
    // skipped the same way, leaving two player writes.
    EXPECT_TRUE(reader.writeOption(ioTimerScale, 80));
    EXPECT_EQ(player.writes, 0);
    EXPECT_TRUE(reader.writeOption(ioTimerScale, 30));
    EXPECT_TRUE(reader.writeOption(soBgFname, "x.png"));
    EXPECT_TRUE(reader.writeOption(soBgFname, "x.png"));
    EXPECT_EQ(player.writes, 2);
    EXPECT_EQ(player.ints.at(ioTimerScale), 30);
    EXPECT_EQ(player.strings.at(soBgFname), "x.png");
    EXPECT_EQ(registry->writes, globalWrites) << "a player's options stay in the player";
}

} // namespace
