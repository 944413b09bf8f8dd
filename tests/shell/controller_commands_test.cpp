/*
 * Checks how the controller answers single commands: display switches, ruler and copy-format
 * modes, move keys, help and the state dump. SetUp starts each test on the test collection with
 * its first action run to the end. Most tests loop over a table. Each case sets a starting state
 * with a command, runs the command under test and reads the result back through controller
 * accessors or from what platform recorded, such as messages, file dialogs and opened addresses.
 * The dump test parses the written file with ReadUInt32 and ReadCounted.
 */
#include "shell_test_support.h"

#include <filesystem>

namespace {

using enum E_COMMAND;

class ControllerCommands : public ShellTest {
protected:
    void SetUp() override {
        StartOnTestCollection();
        RunAction();
    }
};

TEST_F(ControllerCommands, SwitchesToggleOnOrOffByTheSignOfTheParameter) {
    struct r_Case {
        E_COMMAND command;
        bool r_DisplayFlags::*flag;
        bool initial;
    };
    const r_Case cases[] = {
        {showReachable, &r_DisplayFlags::pushHints, false},
        {showMovable, &r_DisplayFlags::movableOverlay, false},
        {showNotMoved, &r_DisplayFlags::untouchedMarking, false},
        {fullscreen, &r_DisplayFlags::fullScreen, false},
        {statusbar, &r_DisplayFlags::statusRow, true},
    };
    // Parameters in turn and the state each leaves, starting from the initial state.
    const int16_t parameters[] = {0, 0, 1, 1, -1, -5, 7};
    for (const r_Case& item : cases) {
        SCOPED_TRACE(static_cast<int>(item.command));
        bool expected = item.initial;
        EXPECT_EQ(controller->Flags().*item.flag, expected);
        for (const int16_t parameter : parameters) {
            // 0 toggles, any positive parameter turns the switch on and any negative one turns it
            // off: -5 gives off, 7 gives on.
            expected = parameter == 0 ? !expected : parameter > 0;
            Execute(item.command, parameter);
            EXPECT_EQ(controller->Flags().*item.flag, expected) << parameter;
        }
    }
    // The status row starts shown and the last parameter, 7, leaves it on, so only statusbar -1
    // hides it on the platform.
    EXPECT_TRUE(platform.statusRowShown);
    Execute(statusbar, -1);
    EXPECT_FALSE(platform.statusRowShown);
}

TEST_F(ControllerCommands, MovableOverlayRaisesTheBoxHintLevel) {
    SetInt("BoxHint", 1);
    EXPECT_EQ(controller->BoxHintLevel(), 1);
    Execute(showMovable, 1);
    // Turning the movable overlay on raises a stored BoxHint of 1 to level 3.
    EXPECT_EQ(controller->BoxHintLevel(), 3);
}

TEST_F(ControllerCommands, ChangingTheUntouchedMarkingClearsTheTemporaryOne) {
    Execute(jumpEnd, 1);
    EXPECT_TRUE(controller->Flags().untouchedTemporary);
    Execute(showNotMoved, -1);
    // showNotMoved clears the temporary marking only when it changes the setting, and the marking
    // is already off here.
    EXPECT_TRUE(controller->Flags().untouchedTemporary) << "no change, nothing cleared";
    Execute(showNotMoved, 1);
    EXPECT_FALSE(controller->Flags().untouchedTemporary);
}

TEST_F(ControllerCommands, JumpEndTogglesTheTemporaryMarking) {
    struct r_Case {
        int16_t parameter;
        bool before;
        bool after;
    };
    // Parameter 1 sets the temporary marking, 2 toggles it and 0 leaves it as it was.
    const r_Case cases[] = {
        {1, false, true}, {1, true, true}, {2, false, true},
        {2, true, false}, {0, true, true}, {0, false, false},
    };
    for (const r_Case& item : cases) {
        SCOPED_TRACE(testing::Message() << item.parameter << " " << item.before);
        // jumpEnd 1, then jumpEnd 2 when the case starts off, builds the starting state whatever
        // the previous case left.
        Execute(jumpEnd, 1);
        if (!item.before) {
            Execute(jumpEnd, 2);
        }
        ASSERT_EQ(controller->Flags().untouchedTemporary, item.before);
        Execute(jumpEnd, item.parameter);
        EXPECT_EQ(controller->Flags().untouchedTemporary, item.after);
    }
}

TEST_F(ControllerCommands, RulerModes) {
    struct r_Case {
        int32_t from;
        int16_t parameter;
        int32_t to;
    };
    // A negative parameter sets mode -p and 0 sets mode 0. 1 and 2 turn that mode on, or back to 0
    // when it is already on. 3 steps 0, 1, 2 in turn. 4 and -3 leave the mode unchanged.
    const r_Case cases[] = {
        {2, 0, 0}, {0, 1, 1}, {1, 1, 0},  {2, 1, 1},  {0, 2, 2},  {2, 2, 0}, {0, 3, 1},
        {1, 3, 2}, {2, 3, 0}, {0, -1, 1}, {1, -1, 1}, {0, -2, 2}, {1, 4, 1}, {2, -3, 2},
    };
    for (const r_Case& item : cases) {
        SCOPED_TRACE(testing::Message() << item.from << " " << item.parameter);
        // Negating the start mode sets it: -2 sets mode 2, and -0 is 0, which also gives mode 0.
        Execute(ruler, static_cast<int16_t>(-item.from));
        ASSERT_EQ(controller->RulerMode(), item.from);
        Execute(ruler, item.parameter);
        EXPECT_EQ(controller->RulerMode(), item.to);
    }
}

TEST_F(ControllerCommands, CopyMovesFormatIsSetFromTheParameterOrCleared) {
    struct r_Case {
        int16_t parameter;
        int32_t format;
    };
    // Each case starts from format 0, since the previous case was cleared. For example 3 gives 1,
    // and both 7 and -1 give 9.
    const r_Case cases[] = {{0, 0}, {1, 2}, {2, 3}, {3, 1}, {4, 8}, {5, 10}, {7, 9}, {-1, 9}};
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.parameter);
        Execute(copyMovesFormat, item.parameter);
        EXPECT_EQ(controller->CopyMovesFormat(), item.format);
        if (item.format != 0) {
            // Parameter 1 on a set format clears it instead of choosing 2.
            Execute(copyMovesFormat, 1);
            EXPECT_EQ(controller->CopyMovesFormat(), 0) << "a set format is cleared";
        }
    }
}

TEST_F(ControllerCommands, MoveTakesOnlyTheFourDirections) {
    struct r_Case {
        int16_t parameter;
        std::string_view queued;
    };
    // Direction numbers 1 and 3 queue j and i, and the letters k and m queue as they are. Anything
    // else, such as 5, x, 0 or -1, queues nothing and leaves the controller idle.
    const r_Case cases[] = {{1, "j"}, {'k', "k"}, {3, "i"}, {'m', "m"},
                            {5, ""},  {'x', ""},  {0, ""},  {-1, ""}};
    for (const r_Case& item : cases) {
        SCOPED_TRACE(item.parameter);
        // Each case reloads level 1 first, as the queue checked must hold only this case's key.
        controller->LoadLevel(1);
        Execute(move, item.parameter);
        EXPECT_EQ(controller->KeyQueue(), item.queued);
        EXPECT_EQ(controller->ActionState(), item.queued.empty() ? ACTION_IDLE : ACTION_KEYS);
    }
}

TEST_F(ControllerCommands, HelpOpensTheBundledPageOrSaysThatNoneIsInstalled) {
    const std::string page = ProgramFolder() + "DrevalonDocs/en/Drevalon.html";
    const size_t before = platform.messages.size();
    Execute(help);
    EXPECT_TRUE(platform.openedAddresses.empty());
    ASSERT_EQ(platform.messages.size(), before + 1) << "F1 without help says so";
    EXPECT_EQ(platform.messages.back().text, "No help is installed.");
    EXPECT_EQ(platform.messages.back().caption, "No help found!");

    SetInt("ShowHelpErrors", 1);
    Execute(help);
    ASSERT_EQ(platform.messages.size(), before + 2);
    EXPECT_EQ(platform.messages.back().text, page);
    EXPECT_EQ(platform.messages.back().caption, "No help found!");

    std::filesystem::copy(std::filesystem::path(DREVALON_DATA) / "DrevalonDocs",
                          folder / "DrevalonDocs", std::filesystem::copy_options::recursive);
    Execute(help);
    EXPECT_EQ(platform.openedAddresses, std::vector<std::string>{"file://" + page});
}

} // namespace

namespace {

// Reads four bytes at position, lowest first, and moves position past them. at() throws when fewer
// than four bytes remain.
uint32_t ReadUInt32(std::string_view bytes, size_t& position) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes.at(position++))) << (8 * i);
    }
    return value;
}

// A four-byte length followed by that many bytes. substr shortens the text when fewer bytes
// remain, but position still moves on by the full length.
std::string ReadCounted(std::string_view bytes, size_t& position) {
    const uint32_t size = ReadUInt32(bytes, position);
    const std::string text(bytes.substr(position, size));
    position += size;
    return text;
}

TEST_F(ControllerCommands, DumpFileHoldsTheStateAndTheMoveBuffers) {
    Execute(move, 2);
    Execute(move, 2);
    RunAction();
    // The single-step undo takes back the second move, leaving one move played and one on the redo
    // side for the dump.
    Execute(undo, 0);
    RunAction();

    // With no file chosen, the first dump only opens the save dialog.
    Execute(dumpFile);
    ASSERT_EQ(platform.fileDialogs.size(), 1u);
    EXPECT_TRUE(platform.fileDialogs[0].save);
    EXPECT_EQ(platform.fileDialogs[0].title, "Select file to dump to");

    platform.chosenFiles.push_back(ProgramFolder() + "state");
    Execute(dumpFile);
    // The dump extension is added to the chosen name.
    const std::string bytes = ReadBytes(folder / "state.drevadmp");
    size_t position = 0;
    // The file holds a 22-byte header string with its NUL, then counted blocks in order: the state
    // snapshot, an empty reference solution, the redo moves R, the played moves r, and a final
    // zero count.
    ASSERT_EQ(bytes.substr(0, 22), std::string("Drevalon_1_851_0_2849") + '\0');
    position = 22;
    const std::string snapshot = ReadCounted(bytes, position);
    EXPECT_NE(snapshot.find("actionState=0\n"), std::string::npos);
    EXPECT_NE(snapshot.find("moves=1\n"), std::string::npos);
    EXPECT_EQ(ReadCounted(bytes, position), "") << "no reference solution";
    EXPECT_EQ(ShownHistory(ReadCounted(bytes, position)), "R");
    EXPECT_EQ(ShownHistory(ReadCounted(bytes, position)), "r");
    EXPECT_EQ(ReadUInt32(bytes, position), 0u);
    EXPECT_EQ(position, bytes.size());

    // A path inside a folder that does not exist makes the write fail, and one message names the
    // full path.
    platform.chosenFiles.push_back(ProgramFolder() + "no/such/folder/state.drevadmp");
    platform.messages.clear();
    Execute(dumpFile);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text,
              "Can not write file <" + ProgramFolder() + "no/such/folder/state.drevadmp>");
}

} // namespace
