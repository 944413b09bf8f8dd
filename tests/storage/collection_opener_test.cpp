/*
 * Tests c_CollectionOpener, which opens a file or pasted text into the shared current collection.
 * The tests check which settings it writes, which messages it shows with which icon and buttons,
 * how the user's answers stop further reports, what file dialog it requests, and how it words the
 * level counter. Free helpers are tested too: LevelCounterText, CollectionNameOfPath, UnquotedPath
 * and RememberedPath. c_ScriptedUser records every message and answers from a queue, and
 * c_MemorySettings keeps settings in a map so a test can compare them all at once. HoldCurrent
 * gives the refusal tests a collection that must survive.
 */
#include "collection_test_support.h"
#include "storage/collection.h"
#include "storage/collection_opener.h"
#include "stream_test_files.h"

#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using collection_test::Summary;

namespace {

struct r_ShownMessage {
    std::string text;
    E_MessageIcon icon;
    E_MessageButtons buttons;

    // Defaulted equality lets EXPECT_EQ compare whole vectors of shown messages.
    bool operator==(const r_ShownMessage&) const = default;
};

// Lets gtest print a mismatched message, with the icon and buttons shown as numbers.
std::ostream& operator<<(std::ostream& out, const r_ShownMessage& message) {
    return out << "{" << message.text << ", icon " << static_cast<int>(message.icon) << ", buttons "
               << static_cast<int>(message.buttons) << "}";
}

// Records what the opener shows and answers from a script: OK once the script runs out.
class c_ScriptedUser : public c_CollectionUser {
public:
    // Answers from the front of the queue and returns Ok once it is empty, so a test scripts only
    // the answers that matter.
    E_MessageAnswer ShowMessage(std::string_view text, E_MessageIcon icon,
                                E_MessageButtons buttons) override {
        messages.push_back({std::string(text), icon, buttons});
        if (answers.empty()) {
            return E_MessageAnswer::Ok;
        }
        const E_MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Records the request and returns chosenFile; an empty optional acts as a declined dialog.
    std::optional<std::string> AskForFile(const r_FileDialogRequest& request) override {
        dialogs.push_back(request);
        return chosenFile;
    }

    std::vector<r_ShownMessage> messages;
    std::deque<E_MessageAnswer> answers;
    std::vector<r_FileDialogRequest> dialogs;
    std::optional<std::string> chosenFile;
};

class c_GermanUser : public c_ScriptedUser {
public:
    // Translates only TEXT_OF and keeps every other text in its default wording.
    std::string Text(int32_t textId, std::string_view defaultText) override {
        return textId == TEXT_OF ? "von" : std::string(defaultText);
    }
};

class c_MemorySettings : public c_CollectionSettings {
public:
    void WriteString(std::string_view name, std::string_view text) override {
        values[std::string(name)] = text;
    }
    void DeleteString(std::string_view name) override { values.erase(std::string(name)); }

    std::map<std::string, std::string> values;
};

// A 5 by 3 level with one person, one box and one target; OTHER_ROOM is its mirror image.
const std::string ROOM = "#####\n#@$.#\n#####\n";
const std::string OTHER_ROOM = "#####\n#.$@#\n#####\n";

// One usable level, then one level for each reason of refusal, then another usable level.
const std::string MIXED_LEVELS = ROOM + "a\n" + "#####\n#.$ #\n#####\n" + "b\n" +
                                 "#####\n#@$.#\n#@  #\n#####\n" + "c\n" + "#####\n#@$.\n#####\n" +
                                 "d\n" + "######\n#@$.$#\n######\n" + "e\n" + OTHER_ROOM;

// The line ranges follow MIXED_LEVELS: ROOM on 1 to 3, the level without a person on 5 to 7, two
// persons on 9 to 12, and the open right wall on 14 to 16. Two boxes and one target sit on 18 to
// 20, and OTHER_ROOM on 22 to 24, with one-letter lines between them.
const r_ShownMessage BOXES_MESSAGE{
    "Invalid trovask level 5 (lines 18 - 20)\nnumber of boxes != number targets!",
    E_MessageIcon::Error, E_MessageButtons::OkCancel};
const r_ShownMessage NOT_CLOSED_MESSAGE{"Not closed level 4 (lines 14 - 16)", E_MessageIcon::Error,
                                        E_MessageButtons::OkCancel};
const r_ShownMessage MEN_MESSAGE{"Unsupported trovask level 3 (lines 9 - 12) too many persons!",
                                 E_MessageIcon::Error, E_MessageButtons::OkCancel};
const r_ShownMessage NO_MAN_MESSAGE{"Invalid trovask level 2 (lines 5 - 7) no person!",
                                    E_MessageIcon::Error, E_MessageButtons::OkCancel};
const r_ShownMessage NOT_A_COLLECTION{"Invalid file with trovask levels!",
                                      E_MessageIcon::Exclamation, E_MessageButtons::Ok};

class CollectionOpener : public testing::Test {
protected:
    // levelIndex asks for the level to start at; the opener can correct it, as the -4 below shows.
    r_OpenedCollection OpenPath(const std::string& path, int32_t levelIndex = 0) {
        r_OpenCollectionRequest request;
        request.path = path;
        request.levelIndex = levelIndex;
        return opener.Open(request, current);
    }
    r_OpenedCollection OpenPasted(const std::string& text) {
        r_OpenCollectionRequest request;
        request.pastedText = text;
        return opener.Open(request, current);
    }
    // A collection that must survive every failed open.
    void HoldCurrent() {
        current = std::make_shared<c_TrovaskCollection>();
        current->name = "held.xsb";
        held = current;
    }

    TempFolder folder;
    c_ScriptedUser user;
    c_MemorySettings settings;
    // Members are built in declaration order, so folder, user and settings exist before the opener
    // takes them.
    c_CollectionOpener opener{user, settings, folder.File("")};
    std::shared_ptr<c_TrovaskCollection> current;
    std::shared_ptr<c_TrovaskCollection> held;
};

TEST_F(CollectionOpener, OpensAFileAndRemembersIt) {
    const std::string path = folder.WriteFile("Quarry Set.xsb", "Title: Quarry\n" + ROOM);
    settings.values[std::string(SETTING_LEVEL_PASTE)] = "old paste";

    // The quotes around the path are removed and the negative level index becomes 0. Only the file
    // setting remains afterward, so the old paste setting was removed.
    const r_OpenedCollection opened = OpenPath("\"" + path + "\"", -4);

    ASSERT_TRUE(opened.opened);
    EXPECT_EQ(opened.levelIndex, 0);
    EXPECT_EQ(opened.levelCounter, "of 1");
    ASSERT_TRUE(current);
    EXPECT_EQ(current->name, "Quarry Set.xsb");
    EXPECT_EQ(current->title, "Quarry");
    EXPECT_EQ(current->validCount, 1);
    EXPECT_EQ(settings.values, (std::map<std::string, std::string>{
                                   {std::string(SETTING_COLLECTION_FILE), "Quarry Set.xsb"}}));
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(CollectionOpener, OpensARelativePathInTheProgramFolder) {
    folder.WriteFile("Relative.xsb", ROOM);
    // A bare name is found in the opener's folder and remembered as given.
    ASSERT_TRUE(OpenPath("Relative.xsb", 3).opened);
    EXPECT_EQ(current->name, "Relative.xsb");
    EXPECT_EQ(settings.values[std::string(SETTING_COLLECTION_FILE)], "Relative.xsb");
}

TEST_F(CollectionOpener, ReportsAFileItCannotOpenOnlyWhenAsked) {
    HoldCurrent();
    const std::string missing = folder.File("missing.xsb");
    for (const bool report : {true, false}) {
        SCOPED_TRACE(report);
        user.messages.clear();
        r_OpenCollectionRequest request;
        request.path = missing;
        // reportUnopenable decides whether a missing file shows a message; the open is refused and
        // current is kept either way.
        request.reportUnopenable = report;
        EXPECT_FALSE(opener.Open(request, current).opened);
        const std::vector<r_ShownMessage> expected =
            report ? std::vector<r_ShownMessage>{{"Can not open file <" + missing + ">",
                                                  E_MessageIcon::Exclamation, E_MessageButtons::Ok}}
                   : std::vector<r_ShownMessage>{};
        EXPECT_EQ(user.messages, expected);
        EXPECT_EQ(current, held);
    }
    // The folder itself cannot be opened as a collection, and that open reports it.
    EXPECT_TRUE(OpenPath(folder.File("")).opened == false);
    EXPECT_EQ(user.messages.back().text, "Can not open file <" + folder.File("") + ">");
    EXPECT_TRUE(settings.values.empty());
}

TEST_F(CollectionOpener, RefusesTextWithoutAUsableLevel) {
    struct r_Case {
        std::string_view name;
        std::string text;
        std::vector<r_ShownMessage> messages;
    };
    const r_Case cases[] = {
        {"no board", "Title: Nothing here\njust words\n", {NOT_A_COLLECTION}},
        {"binary bytes", std::string("\x00\x01\xFF\xFE#\x00\r\x89PNG", 11), {NOT_A_COLLECTION}},
        {"only a drawing", "####\n#  #\nnote\n", {NOT_A_COLLECTION}},
        {"a single line", "#@$.#", {NOT_A_COLLECTION}},
        {"every level unusable",
         "#####\n#.$ #\n#####\n",
         {{"Invalid trovask level 1 (lines 1 - 3) no person!", E_MessageIcon::Error,
           E_MessageButtons::OkCancel},
          NOT_A_COLLECTION}},
    };
    for (const r_Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        HoldCurrent();
        user.messages.clear();
        const std::string path = folder.WriteFile("refused.txt", testCase.text);
        EXPECT_FALSE(OpenPath(path).opened);
        EXPECT_FALSE(OpenPasted(testCase.text).opened);
        std::vector<r_ShownMessage> twice = testCase.messages;
        // Each text is refused once as a file and once as pasted text, so the expected messages
        // appear twice, in that order.
        twice.insert(twice.end(), testCase.messages.begin(), testCase.messages.end());
        EXPECT_EQ(user.messages, twice);
        EXPECT_EQ(current, held);
        EXPECT_TRUE(settings.values.empty());
    }
}

TEST_F(CollectionOpener, DropsUnusableLevelsFromTheLastToTheFirst) {
    struct r_Case {
        std::string_view name;
        bool boxesEqualTargets;
        std::deque<E_MessageAnswer> answers;
        std::vector<r_ShownMessage> messages;
        std::vector<std::string> slots;
        int32_t valid;
    };
    // Messages come from the last unusable level back to the first, and each dropped level leaves
    // a "-" slot. Allowing boxes to differ from targets keeps level 5 as "18-20 6x3". Answering
    // Cancel to the second message silences the rest, yet the same levels are still dropped.
    const r_Case cases[] = {
        {"boxes must equal targets",
         true,
         {},
         {BOXES_MESSAGE, NOT_CLOSED_MESSAGE, MEN_MESSAGE, NO_MAN_MESSAGE},
         {"1-3 5x3", "-", "-", "-", "-", "22-24 5x3"},
         2},
        {"boxes may differ from targets",
         false,
         {},
         {NOT_CLOSED_MESSAGE, MEN_MESSAGE, NO_MAN_MESSAGE},
         {"1-3 5x3", "-", "-", "-", "18-20 6x3", "22-24 5x3"},
         3},
        {"cancel silences the rest",
         true,
         {E_MessageAnswer::Ok, E_MessageAnswer::Cancel},
         {BOXES_MESSAGE, NOT_CLOSED_MESSAGE},
         {"1-3 5x3", "-", "-", "-", "-", "22-24 5x3"},
         2},
    };
    for (const r_Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        user.messages.clear();
        user.answers = testCase.answers;
        r_OpenCollectionRequest request;
        request.pastedText = MIXED_LEVELS;
        request.boxesEqualTargets = testCase.boxesEqualTargets;
        ASSERT_TRUE(opener.Open(request, current).opened);
        EXPECT_EQ(user.messages, testCase.messages);
        EXPECT_EQ(Summary(*current), testCase.slots);
        EXPECT_EQ(current->validCount, testCase.valid);
    }
}

TEST_F(CollectionOpener, RefusesALevelTooLargeForTheBoard) {
    std::string text;
    for (int row = 0; row < MAX_BOARD_ROWS + 1; ++row) {
        text += row == 1 ? "#@$.#\n" : "#####\n";
    }
    text += "\n" + ROOM;
    ASSERT_TRUE(OpenPasted(text).opened);
    EXPECT_EQ(user.messages,
              (std::vector<r_ShownMessage>{{"Too large trovask level 1 (lines 1 - 1001)",
                                            E_MessageIcon::Error, E_MessageButtons::OkCancel}}));
    EXPECT_EQ(Summary(*current), (std::vector<std::string>{"-", "1003-1005 5x3"}));
}

TEST_F(CollectionOpener, RemembersPastedTextAsTheTextItRecognised) {
    settings.values[std::string(SETTING_COLLECTION_FILE)] = "Other.xsb";
    const r_OpenedCollection opened =
        OpenPasted("Title: Pasted\r\nsome chatter\r\n" + ROOM + "Title: One\r\n");
    ASSERT_TRUE(opened.opened);
    EXPECT_EQ(current->name, "");
    EXPECT_EQ(current->title, "Pasted");
    // Pasted text clears the remembered file. The paste setting keeps only the recognised text:
    // the chatter is dropped, line ends become LF, and the space after "Title:" is removed.
    EXPECT_EQ(settings.values,
              (std::map<std::string, std::string>{
                  {std::string(SETTING_COLLECTION_FILE), ""},
                  {std::string(SETTING_LEVEL_PASTE), "Title:Pasted\n" + ROOM + "Title:One\n"}}));
}

TEST_F(CollectionOpener, ReadsPastedTextWithAnEmptyLineAfterEveryLineAgain) {
    const std::string board = "#######\n#.$@$.#\n#  #  #\n#######\n";
    struct r_Case {
        std::string_view name;
        std::string text;
        std::vector<std::string> slots;
    };
    // Doubles every line end, so an empty line follows each line, as pasting can produce.
    auto spaced = [](std::string text, std::string_view lineEnd) {
        std::string result;
        for (const char ch : text) {
            result += ch == '\n' ? std::string(lineEnd) + std::string(lineEnd) : std::string(1, ch);
        }
        return result;
    };
    const r_Case cases[] = {
        {"carriage return and line feed", spaced(board + "Title: T\n", "\r\n"), {"1-4 7x4 [T]"}},
        {"line feed only", spaced(board + "Title: T\n", "\n"), {"1-4 7x4 [T]"}},
        {"levels apart from each other are kept as they are",
         ROOM + "\r\n\r\n" + board + "\r\n\r\n" + ROOM,
         {"1-3 5x3", "6-9 7x4", "12-14 5x3"}},
    };
    for (const r_Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ASSERT_TRUE(OpenPasted(testCase.text).opened);
        EXPECT_EQ(Summary(*current), testCase.slots);
    }
}

TEST_F(CollectionOpener, AsksForAFileWhenGivenNothing) {
    HoldCurrent();
    r_OpenCollectionRequest request;
    request.dialogFolder = "/levels";
    // With no path and no pasted text the opener asks for a file. The first dialog returns
    // nothing, so the open is refused and current is kept.
    EXPECT_FALSE(opener.Open(request, current).opened);
    EXPECT_EQ(current, held);
    ASSERT_EQ(user.dialogs.size(), 1u);
    EXPECT_EQ(user.dialogs[0].title, "Select collection");
    EXPECT_EQ(user.dialogs[0].filter,
              "Trovask collections (.xsb .txt .sok)|*.xsb;*.txt;*.sok|XTrovask files (*.xsb "
              "*.sok)|*.xsb;*.sok|Text files (*.txt)|*.txt|All Files (*.*)|*.*||");
    EXPECT_EQ(user.dialogs[0].startFolder, "/levels");

    // The second open gets a chosen file and opens it as usual.
    user.chosenFile = folder.WriteFile("chosen.sok", ROOM + "\n" + ROOM);
    ASSERT_TRUE(opener.Open(request, current).opened);
    EXPECT_EQ(current->name, "chosen.sok");
}

TEST_F(CollectionOpener, ShowsTheLevelCounterInTheUsersLanguage) {
    c_GermanUser german;
    c_CollectionOpener germanOpener(german, settings, folder.File(""));
    r_OpenCollectionRequest request;
    request.pastedText = ROOM + "\n" + OTHER_ROOM;
    // The word before the count comes from the user's Text, so the German user sees "von 2".
    EXPECT_EQ(germanOpener.Open(request, current).levelCounter, "von 2");
}

TEST(CollectionOpenerTexts, LevelCounter) {
    // Counts up to 9999 keep the word. From 10000 the word is dropped and a single leading space
    // stays.
    const std::pair<size_t, std::string> cases[] = {
        {1, "of 1"}, {9999, "of 9999"}, {10000, " 10000"}, {123456, " 123456"}};
    for (const auto& [slots, text] : cases) {
        SCOPED_TRACE(slots);
        EXPECT_EQ(LevelCounterText(slots, "of"), text);
    }
}

TEST(CollectionOpenerTexts, PathsAndNames) {
    // The name is what follows the last backslash, slash or drive colon, and a path ending in a
    // slash has an empty name.
    const std::pair<std::string, std::string> names[] = {
        {"C:\\games\\set.xsb", "set.xsb"}, {"/a/b/c.txt", "c.txt"}, {"d:set.sok", "set.sok"},
        {"plain.xsb", "plain.xsb"},        {"/folder/", ""},
    };
    for (const auto& [path, name] : names) {
        SCOPED_TRACE(path);
        EXPECT_EQ(CollectionNameOfPath(path), name);
    }
    // Quotes are removed only when they both open and close the path; a lone quote is left as it
    // is.
    const std::pair<std::string, std::string> quoted[] = {
        {"\"/a b/c.xsb\"", "/a b/c.xsb"}, {"\"", "\""}, {"/plain", "/plain"}, {"\"\"", ""}};
    for (const auto& [path, unquoted] : quoted) {
        SCOPED_TRACE(path);
        EXPECT_EQ(UnquotedPath(path), unquoted);
    }
    struct r_Remembered {
        std::string folder;
        std::string path;
        std::string remembered;
    };
    // A path is remembered relative to the folder only when it lies inside it. A trailing slash on
    // the folder is optional, the match is case-sensitive and must end at a path separator, and an
    // empty folder keeps every path absolute.
    const r_Remembered remembered[] = {
        {"/prog/dir/", "/prog/dir/levels/a.xsb", "levels/a.xsb"},
        {"/prog/dir", "/PROG/Dir/a.xsb", "/PROG/Dir/a.xsb"},
        {"/opt/Drev", "/opt/drev/x.xsb", "/opt/drev/x.xsb"},
        {"/prog/dir", "/prog/directory/a.xsb", "/prog/directory/a.xsb"},
        {"/prog/dir", "/other/a.xsb", "/other/a.xsb"},
        {"", "/other/a.xsb", "/other/a.xsb"},
    };
    for (const r_Remembered& testCase : remembered) {
        SCOPED_TRACE(testCase.path);
        EXPECT_EQ(RememberedPath(testCase.path, testCase.folder), testCase.remembered);
    }
}

} // namespace
