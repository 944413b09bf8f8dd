// The player's key map kept in the player file as its differences from the default bindings.

#include "input/key_codes.h"
#include "input/options.h"
#include "storage/trovask_player.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using t_Records = std::map<uint32_t, std::pair<uint8_t, uint32_t>>;

// The second test shows that DefaultKeyMap(false) binds this key to the transform command with
// parameter 11, and that DefaultKeyMap(true) binds it differently.
constexpr uint32_t SHIFT_UP = KEY_SHIFT | VK_UP;
constexpr uint32_t CTRL_Q = KEY_CTRL | 'Q';
// KEY_CHAR with lower-case 'q' gives a key code distinct from CTRL_Q, so both can be bound in the
// same map.
constexpr uint32_t CHARACTER_Q = KEY_CHAR | 'q';

class PlayerKeyMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.File("keys.TrovInfo");
        // Every test starts from a newly created player file in its own temporary folder.
        ASSERT_EQ(player.Create(path), TROV_OPEN_OK);
    }

    // Reads the raw difference records straight from the file's key command table, keyed by key
    // code, so the tests can see exactly what was stored. The expectation fails if ForEachMapping
    // returns false.
    t_Records StoredRecords() {
        t_Records records;
        EXPECT_TRUE(player.File()->KeyCommands().ForEachMapping(
            [&](uint32_t key, uint8_t command, uint32_t parameter) {
                records[key] = {command, parameter};
            }));
        return records;
    }

    // The map a fresh player object builds from the file.
    c_KeyMap ReopenedMap() {
        // A separate player object opens the same path, so the result reflects what reached the
        // file and not what `player` still holds in memory.
        c_TrovaskPlayer reopened(counts);
        EXPECT_EQ(reopened.Open(path, TROV_OPEN), TROV_OPEN_OK);
        return reopened.keyMap;
    }

    TempFolder folder;
    std::string path;
    r_RetentionCounts counts;
    c_TrovaskPlayer player{counts};
};

TEST_F(PlayerKeyMapTest, APlayerWhoChangedNothingStoresNoRecords) {
    EXPECT_TRUE(player.SaveKeyMap(DefaultKeyMap(false)));
    EXPECT_TRUE(StoredRecords().empty());
    EXPECT_EQ(ReopenedMap(), DefaultKeyMap(false));
}

TEST_F(PlayerKeyMapTest, TheDefaultsFollowThePlayersShiftUpChoice) {
    // The option is written with WriteInt, which returns 0 here. Set to 1, it makes
    // DefaultKeyMap(true) the baseline, so saving that map stores nothing. Saving
    // DefaultKeyMap(false) then stores only the one binding where the two defaults differ.
    ASSERT_EQ(player.File()->IntOptions().WriteInt(TrovaskOptions::ioUseUpArrowAsVmirror, 1), 0);
    EXPECT_TRUE(player.SaveKeyMap(DefaultKeyMap(true)));
    EXPECT_TRUE(StoredRecords().empty());

    EXPECT_TRUE(player.SaveKeyMap(DefaultKeyMap(false)));
    const uint8_t transform = static_cast<uint8_t>(E_COMMAND::transform);
    EXPECT_EQ(StoredRecords(), (t_Records{{SHIFT_UP, {transform, 11}}}));
    // Reading back still gives DefaultKeyMap(false), because the stored record overrides the
    // baseline that the option chooses.
    EXPECT_EQ(ReopenedMap(), DefaultKeyMap(false));
}

TEST_F(PlayerKeyMapTest, RemovingADefaultBindingStoresOneRecordOfTheCommandNone) {
    c_KeyMap map = DefaultKeyMap(false);
    ASSERT_TRUE(map.remove(VK_BACK));
    EXPECT_TRUE(player.SaveKeyMap(map));
    // A removed default is stored as command 0 with parameter 0, which marks the key as unbound
    // rather than leaving it out of the differences.
    EXPECT_EQ(StoredRecords(), (t_Records{{VK_BACK, {0, 0}}}));
    EXPECT_EQ(player.keyMap, map);
    EXPECT_EQ(ReopenedMap(), map);
}

TEST_F(PlayerKeyMapTest, ChangedBindingsReadBackAndOnlyTheLatestDifferencesStayStored) {
    c_KeyMap map = DefaultKeyMap(false);
    map.add(CTRL_Q, E_COMMAND::zoom, -3);                 // a new key, negative parameter
    map.add(VK_SPACE, E_COMMAND::redo, 2);                // a default key with a new parameter
    map.add(CHARACTER_Q, E_COMMAND::gotoBookmark, 32767); // a character key
    map.remove(VK_HOME);
    EXPECT_TRUE(player.SaveKeyMap(map));
    // The four records are Ctrl+Q added, Space changed, q added and Home removed.
    EXPECT_EQ(StoredRecords().size(), 4u);
    EXPECT_EQ(ReopenedMap(), map);

    // Back to the default Space and Home and without Ctrl+Q: their records go.
    c_KeyMap changed = DefaultKeyMap(false);
    changed.add(CHARACTER_Q, E_COMMAND::gotoBookmark, 32767);
    changed.add(KEY_CTRL | VK_SPACE, E_COMMAND::undo, -32768);
    EXPECT_TRUE(player.SaveKeyMap(changed));
    const t_Records records = StoredRecords();
    EXPECT_EQ(records.size(), 2u);
    EXPECT_TRUE(records.contains(CHARACTER_Q));
    EXPECT_TRUE(records.contains(KEY_CTRL | VK_SPACE));
    EXPECT_EQ(ReopenedMap(), changed);
}

TEST_F(PlayerKeyMapTest, WithoutAFileTheMapIsHeldButSavingFails) {
    // After Close the player has no file. SaveKeyMap then returns false, yet the map it was given
    // still becomes player.keyMap.
    player.Close();
    c_KeyMap map;
    map.add(CTRL_Q, E_COMMAND::undo, 0);
    EXPECT_FALSE(player.SaveKeyMap(map));
    EXPECT_EQ(player.keyMap, map);
}

} // namespace
