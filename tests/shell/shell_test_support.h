#pragma once

#include "core/move_letters.h"
#include "fake_platform.h"
#include "shell/controller.h"
#include "shell/player_file_options.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

// Five level slots: a corridor solved by three steps right, a level with two boxes, a level
// without a man (its slot stays empty), a level with more boxes than targets, and a short one.
inline constexpr std::string_view TEST_COLLECTION = "Title: Shell test set\r\n"
                                                    "Author: Tester\r\n"
                                                    "\r\n"
                                                    "#######\r\n"
                                                    "#@ $ .#\r\n"
                                                    "#######\r\n"
                                                    "Title: Corridor\r\n"
                                                    "Author: Ann\r\n"
                                                    "\r\n"
                                                    "######\r\n"
                                                    "#.  .#\r\n"
                                                    "# $$ #\r\n"
                                                    "#  @ #\r\n"
                                                    "######\r\n"
                                                    "Title: Pair\r\n"
                                                    "\r\n"
                                                    "#####\r\n"
                                                    "# $.#\r\n"
                                                    "#####\r\n"
                                                    "\r\n"
                                                    "######\r\n"
                                                    "#@$$.#\r\n"
                                                    "######\r\n"
                                                    "\r\n"
                                                    "#####\r\n"
                                                    "#@$.#\r\n"
                                                    "#####\r\n"
                                                    "Title: Step\r\n";

inline constexpr std::string_view TEST_COLLECTION_FILE = "set.xsb";

// The history as the user would read it: plain letters, separators kept.
inline std::string ShownHistory(std::string_view history) {
    std::string shown;
    for (const char c : history) {
        shown += c == ' ' || c == '\t' ? c : PlainMoveLetter(c);
    }
    return shown;
}

// A controller on the fake window, with its program folder in a fresh temporary folder.
class ShellTest : public ::testing::Test {
protected:
    std::string ProgramFolder() const { return folder.path().string() + "/"; }
    void WriteProgramFile(std::string_view name, std::string_view text) const {
        WriteBytes(folder / name, text);
    }
    void Start(std::string_view commandLine = "") {
        controller->Start(ProgramFolder(), commandLine);
    }
    void StartOnTestCollection() {
        WriteProgramFile(TEST_COLLECTION_FILE, TEST_COLLECTION);
        Start(TEST_COLLECTION_FILE);
    }
    // A controller of a new session on the same settings.
    void Restart(std::string_view commandLine = "") {
        controller->Shutdown();
        controller = std::make_unique<c_MainController>(platform);
        Start(commandLine);
    }

    // A new controller on the same settings whose default player is new, so that its first start
    // takes the options of the global store.
    void NewControllerWithNewPlayer() {
        controller.reset();
        std::filesystem::remove(folder / "default.TrovInfo");
        controller = std::make_unique<c_MainController>(platform);
    }
    // An integer option as the current player's file holds it.
    std::optional<int32_t> PlayerInt(TrovaskOptions::IntOptions option) {
        c_TrovaskPlayer* player = controller->Player();
        if (player == nullptr || player->File() == nullptr) {
            return std::nullopt;
        }
        return c_TrovFileOptions(*player->File()).ReadInt(option);
    }

    void Execute(E_COMMAND command, int16_t parameter = 0) {
        controller->Execute(command, parameter);
    }
    // Ticks until the action ends (idle or finish), then gives the idle ticks a chance to look
    // the level up and find it solved. Returns the ticks the action took.
    int RunAction(int limit = 100000) {
        int ticks = 0;
        while (ticks < limit && controller->ActionState() != ACTION_IDLE &&
               controller->ActionState() != ACTION_FINISH) {
            controller->Tick();
            ++ticks;
        }
        for (int idle = 0; idle < 2 && controller->ActionState() == ACTION_IDLE; ++idle) {
            controller->Tick();
        }
        return ticks;
    }

    void SetInt(const std::string& name, int32_t value) {
        platform.registry->strings.erase(name);
        platform.registry->ints[name] = value;
    }
    void SetString(const std::string& name, const std::string& text) {
        platform.registry->ints.erase(name);
        platform.registry->strings[name] = text;
    }
    std::optional<int32_t> StoredInt(const std::string& name) const {
        const auto found = platform.registry->ints.find(name);
        return found == platform.registry->ints.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<std::string> StoredString(const std::string& name) const {
        const auto found = platform.registry->strings.find(name);
        return found == platform.registry->strings.end() ? std::nullopt
                                                         : std::optional(found->second);
    }

    std::string Field(c_Platform::E_FIELD field) const { return platform.Field(field); }
    std::string History() const { return ShownHistory(controller->Play().History()); }

    TempFolder folder;
    c_FakePlatform platform;
    std::unique_ptr<c_MainController> controller = std::make_unique<c_MainController>(platform);
};
