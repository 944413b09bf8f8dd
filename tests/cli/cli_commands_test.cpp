/*
 * Runs the command-line verbs levels, transform, replay, best, path and help through RunTool, then
 * checks the exit status, standard output and error text that come back in an r_Run. Level files
 * are either fixtures found under DREVALON_FIXTURES or small boards written into a TempFolder just
 * for the test. Each verb prints one JSON object per line, built with JsonString and c_JsonLine,
 * so tests compare whole lines or search them for substrings. Exit status 0 means all went well, 1
 * means a level or solution failed, and 2 means a usage error or an unreadable file. Case tables
 * run in loops under SCOPED_TRACE so that a failure names its case.
 */
#include "cli/cli_commands.h"
#include "cli/cli_test_run.h"
#include "cli/json_line.h"
#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Joins the compile-time DREVALON_FIXTURES folder with "/collections/" and the given name; nothing
// checks that the file exists.
std::string Fixture(std::string_view name) {
    return std::string(DREVALON_FIXTURES) + "/collections/" + std::string(name);
}

TEST(CliJson, EscapesControlCharactersAndKeepsWellFormedUtf8) {
    // The NUL case needs the length constructor with 13 (3+1+3+1+4+1), because building from the
    // bare literal would stop at the embedded NUL.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
        {"tab\tline\nreturn\rfeed\fback\b", "\"tab\\tline\\nreturn\\rfeed\\fback\\b\""},
        {std::string("nul\0one\x01unit\x1F", 13), "\"nul\\u0000one\\u0001unit\\u001f\""},
        {"del\x7F", "\"del\x7F\""},
        {"Caf\xC3\xA9 \xE2\x98\xBA \xF0\x9D\x84\x9E",
         "\"Caf\xC3\xA9 \xE2\x98\xBA \xF0\x9D\x84\x9E\""},
        {"Caf\xE9!", "\"Caf\\ufffd!\""},
        {"cut \xE2\x80", "\"cut \\ufffd\\ufffd\""},
        {"overlong \xC0\xAF", "\"overlong \\ufffd\\ufffd\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \\ufffd\\ufffd\\ufffd\""},
        {"beyond \xF4\x90\x80\x80", "\"beyond \\ufffd\\ufffd\\ufffd\\ufffd\""},
        {"lines\xE2\x80\xA8paragraphs\xE2\x80\xA9", "\"lines\\u2028paragraphs\\u2029\""},
    };
    for (const auto& [text, json] : cases) {
        // Traces by the expected JSON, since several inputs hold unprintable bytes.
        SCOPED_TRACE(json);
        EXPECT_EQ(JsonString(text), json);
    }
}

TEST(CliJson, WritesMembersInOrder) {
    // Members come out in call order, separated by commas. Numbers keep their sign and booleans
    // are lowercase. A builder with no members finishes as "{}".
    EXPECT_EQ(c_JsonLine().Text("a", "x").Number("b", -3).Boolean("c", true).Finished(),
              "{\"a\":\"x\",\"b\":-3,\"c\":true}");
    EXPECT_EQ(c_JsonLine().Finished(), "{}");
}

TEST(CliLevels, ListsEverySlotWithItsStatus) {
    TempFolder folder;
    const std::string path =
        folder.WriteFile("mixed.xsb", "Title: Mixed\n#####\n#@$.#\n#####\nTitle: Good\n\n"
                                      "#####\n#.$ #\n#####\nAuthor: Nobody\n\n"
                                      "#####\n#@$.#\n#@  #\n#####\n\n#####\n#@$.\n#####\n");
    const r_Run run = RunTool({"levels", path});
    // One bad level is enough for status 1, even though the file itself was read.
    EXPECT_EQ(run.status, CLI_LEVEL_FAILED);
    const std::string file = "{\"file\":" + JsonString(path);
    // Each slot gets a line with 1-based index and first/last line numbers. Size, box and target
    // counts are reported even for failed levels. Only the level with status ok carries hash and
    // checksum.
    EXPECT_EQ(run.out,
              file +
                  ",\"index\":1,\"first\":2,\"last\":4,\"status\":\"ok\",\"cols\":5,\"rows\":3,"
                  "\"boxes\":1,\"targets\":1,\"title\":\"Good\",\"author\":\"\","
                  // The forced push solves it: the canonical board is the man alone.
                  "\"hash\":\"fsi6r5t\",\"checksum\":524526}\n" +
                  file +
                  ",\"index\":2,\"first\":7,\"last\":9,\"status\":\"noman\",\"cols\":5,\"rows\":3,"
                  "\"boxes\":1,\"targets\":1,\"title\":\"\",\"author\":\"Nobody\"}\n" +
                  file +
                  ",\"index\":3,\"first\":12,\"last\":15,\"status\":\"menmany\",\"cols\":5,"
                  "\"rows\":4,\"boxes\":1,\"targets\":1,\"title\":\"\",\"author\":\"\"}\n" +
                  file +
                  ",\"index\":4,\"first\":17,\"last\":19,\"status\":\"notclosed\",\"cols\":5,"
                  "\"rows\":3,\"boxes\":1,\"targets\":1,\"title\":\"\",\"author\":\"\"}\n");
    // Level faults go into the status field, never into the error stream.
    EXPECT_EQ(run.err, "");
}

TEST(CliLevels, ExitStatusFollowsTheWorstFile) {
    TempFolder folder;
    // Writing an empty file gives a path inside the temp folder, and the "-missing" suffix turns
    // it into a path that does not exist.
    const std::string missing = folder.WriteFile("x", "") + "-missing";
    const std::string words = folder.WriteFile("words.txt", "no levels in here\n");
    // The rows are more than a thousand cells wide, far past any board the tool accepts. The top
    // row has 1001 walls and the middle row 1002 characters.
    const std::string huge =
        folder.WriteFile("huge.xsb", std::string(1001, '#') + "\n#@$." + std::string(997, ' ') +
                                         "#\n" + std::string(1001, '#') + "\n");
    struct r_Case {
        std::string_view name;
        std::vector<std::string> words;
        int status;
        size_t lines;
        std::string err;
    };
    // The line counts show that only readable levels produce lines: the two fixtures together give
    // four lines, while the words file and the missing file each add an error message and no line.
    // A missing file is the worst case and wins with status 2 over the level failures, which give
    // 1.
    const r_Case cases[] = {
        {"all well", {"levels", Fixture("cafe_cp1252.xsb"), Fixture("mixed_floor.xsb")}, 0, 4, ""},
        {"a file without levels",
         {"levels", words, Fixture("cafe_cp1252.xsb")},
         1,
         1,
         "drevalon-cli: " + words + ": Invalid file with trovask levels!\n"},
        {"a level too large", {"levels", huge}, 1, 1, ""},
        {"a file that cannot be read",
         {"levels", missing, Fixture("cafe_cp1252.xsb")},
         2,
         1,
         "drevalon-cli: Can not open file <" + missing + ">\n"},
    };
    for (const r_Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const r_Run run = RunTool(testCase.words);
        EXPECT_EQ(run.status, testCase.status);
        EXPECT_EQ(static_cast<size_t>(std::count(run.out.begin(), run.out.end(), '\n')),
                  testCase.lines);
        EXPECT_EQ(run.err, testCase.err);
    }
    // A level rejected as too large reports cols and rows as 0 rather than its measured size.
    EXPECT_NE(RunTool({"levels", huge}).out.find("\"status\":\"toolarge\",\"cols\":0,\"rows\":0"),
              std::string::npos);
    EXPECT_NE(
        RunTool({"levels", Fixture("cafe_cp1252.xsb")}).out.find("\"title\":\"Cr\xC3\xA8me\""),
        std::string::npos);
}

// Every orientation written by transform reads back as a level with the hash code of the
// original, and the orientation 6 is the level turned right.
TEST(CliTransform, WritesTheLevelInEveryOrientation) {
    TempFolder folder;
    const std::string path = folder.WriteFile(
        "turn.xsb", "####\n# .####\n#@$   #\n#######\nTitle: Turn\n\n#####\n#@$.#\n#####\n");
    // This hash belongs to the first level in the file, which is the default level for both levels
    // and transform.
    const std::string hash = "\"hash\":\"fsit88x\"";
    // ASSERT stops the test here, since every loop check would fail anyway if the base hash
    // differed.
    ASSERT_NE(RunTool({"levels", path}).out.find(hash), std::string::npos);
    for (int t = 0; t < 8; ++t) {
        SCOPED_TRACE(t);
        const r_Run run = RunTool({"transform", path, "--t", std::to_string(t)});
        EXPECT_EQ(run.status, CLI_ALL_WELL);
        EXPECT_EQ(run.err, "");
        // Each pass overwrites turned.xsb, so each check reads only that pass's output.
        const std::string turned = folder.WriteFile("turned.xsb", run.out);
        EXPECT_NE(RunTool({"levels", turned}).out.find(hash), std::string::npos) << run.out;
    }
    // Output uses CRLF line ends. Turned rows shorter than the widest one are padded with spaces,
    // as in "# # ". The level's title is written after its board.
    EXPECT_EQ(RunTool({"transform", path, "--t", "6"}).out,
              "####\r\n#@ #\r\n#$.#\r\n# ##\r\n# # \r\n# # \r\n### \r\nTitle: Turn\r\n");
    // With --level 2 only that level is written, and no Title line appears because it has none.
    EXPECT_EQ(RunTool({"transform", path, "--level", "2", "--t", "1"}).out,
              "#####\r\n#@$.#\r\n#####\r\n");
}

TEST(CliReplay, ReplaysEveryStoredSolutionWithItsLine) {
    // Replays every stored solution. Each result line carries the level number and the 1-based
    // line of the solution in the file.
    const r_Run run = RunTool({"replay", Fixture("replays.txt")});
    EXPECT_EQ(run.status, CLI_LEVEL_FAILED);
    // A solution with an illegal step stops there: the counts cover only the steps played before
    // it, and the error names the 1-based step and its letter. A legal but unsolved solution has
    // no error field. Level 4 fails on its first step, so all its counts stay 0.
    EXPECT_EQ(run.out,
              "{\"level\":1,\"line\":8,\"solved\":true,\"pushes\":1,\"moves\":0,\"inlines\":1,"
              "\"changes\":1,\"sessions\":1}\n"
              "{\"level\":2,\"line\":16,\"solved\":true,\"pushes\":4,\"moves\":4,\"inlines\":2,"
              "\"changes\":1,\"sessions\":2}\n"
              "{\"level\":2,\"line\":18,\"solved\":false,\"pushes\":1,\"moves\":1,\"inlines\":1,"
              "\"changes\":1,\"sessions\":1,\"error\":\"illegal step 3 'u'\"}\n"
              "{\"level\":2,\"line\":19,\"solved\":false,\"pushes\":1,\"moves\":3,\"inlines\":1,"
              "\"changes\":1,\"sessions\":1}\n"
              "{\"level\":3,\"line\":25,\"solved\":true,\"pushes\":1,\"moves\":0,\"inlines\":1,"
              "\"changes\":1,\"sessions\":1}\n"
              "{\"level\":4,\"line\":31,\"solved\":false,\"pushes\":0,\"moves\":0,\"inlines\":0,"
              "\"changes\":0,\"sessions\":0,\"error\":\"illegal step 1 'L'\"}\n");
}

TEST(CliReplay, PlaysGivenMovesInEveryNotation) {
    // Every notation below must give exactly these counts for level 2. In "RurrdLLL" the four
    // capitals are pushes and the four lowercase letters are moves.
    const std::string solved = "\"solved\":true,\"pushes\":4,\"moves\":4,\"inlines\":2,"
                               "\"changes\":1,\"sessions\":2}\n";
    struct r_Case {
        std::string_view name;
        std::vector<std::string> extra;
        int status;
        std::string out;
    };
    // These cases show that lowercase steps into a box still push, and that a count applies to the
    // next letter or parenthesised group. The error position counts characters from 1: in "R2(ur"
    // the unclosed "(" is character 3.
    const r_Case cases[] = {
        {"plain letters", {"--moves", "RurrdLLL"}, 0, "{\"level\":2," + solved},
        {"walk letters push into boxes", {"--moves", "rurrdlll"}, 0, "{\"level\":2," + solved},
        {"second letter set", {"--moves", "swsszaaa"}, 0, "{\"level\":2," + solved},
        {"third letter set", {"--moves", "KIKKMJJJ"}, 0, "{\"level\":2," + solved},
        {"fourth letter set", {"--moves", "gtggvfff"}, 0, "{\"level\":2," + solved},
        {"run lengths with spaces", {"--moves", "R u2r d 3L"}, 0, "{\"level\":2," + solved},
        {"nested groups", {"--moves", "Ru2(r)d3(L)"}, 0, "{\"level\":2," + solved},
        {"letters after the solving push are dropped",
         {"--moves", "RurrdLLLrrrr"},
         0,
         "{\"level\":2," + solved},
        {"unsolved",
         {"--moves", "Ru"},
         1,
         "{\"level\":2,\"solved\":false,\"pushes\":1,\"moves\":1,\"inlines\":1,\"changes\":1,"
         "\"sessions\":1}\n"},
        {"broken run length",
         {"--moves", "R2(ur"},
         1,
         "{\"level\":2,\"solved\":false,\"pushes\":0,\"moves\":0,\"inlines\":0,\"changes\":0,"
         "\"sessions\":0,\"error\":\"move text, character 3: group opened with \\\"(\\\" is not "
         "closed\"}\n"},
    };
    for (const r_Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Level 2 is chosen explicitly; the given moves take the place of the stored solutions.
        std::vector<std::string> words = {"replay", Fixture("replays.txt"), "--level", "2"};
        words.insert(words.end(), testCase.extra.begin(), testCase.extra.end());
        const r_Run run = RunTool(words);
        EXPECT_EQ(run.status, testCase.status);
        EXPECT_EQ(run.out, testCase.out);
    }
}

TEST(CliReplay, SolvesALevelWithMoreBoxesThanTargets) {
    // The stored solution and "RRRR" both report one push, because letters after the solving push
    // are dropped. Level 3 counts as solved even with boxes left over.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"replay", Fixture("replays.txt"), "--level", "3"},
          std::vector<std::string>{"replay", Fixture("replays.txt"), "--level", "3", "--moves",
                                   "RRRR"}}) {
        const r_Run run = RunTool(words);
        EXPECT_EQ(run.status, CLI_ALL_WELL);
        EXPECT_NE(run.out.find("\"solved\":true,\"pushes\":1,"), std::string::npos) << run.out;
    }
}

TEST(CliReplay, ReadsMovesFromAFileAndRefusesUnplayableLevels) {
    TempFolder folder;
    // The byte-order mark and the CRLF break are skipped and the two lines are joined into one
    // move text.
    const std::string moves = folder.WriteFile("moves.txt", "\xEF\xBB\xBFRurr\r\ndLLL\r\n");
    // Wrapping the first literal in std::string makes + mean string concatenation. The first board
    // has no man, so level 1 can never be played.
    const std::string levels = folder.WriteFile(
        "levels.xsb", "#####\n#.$ #\n#####\n\n" + std::string("#####\n#@$.#\n#####\n"));
    struct r_Case {
        std::string_view name;
        std::vector<std::string> words;
        int status;
        std::string out;
    };
    const r_Case cases[] = {
        {"moves file",
         {"replay", Fixture("replays.txt"), "--level", "2", "--moves-file", moves},
         0,
         "{\"level\":2,\"solved\":true,\"pushes\":4,\"moves\":4,\"inlines\":2,\"changes\":1,"
         "\"sessions\":2}\n"},
        {"the first level by default",
         {"replay", levels, "--moves", "R"},
         1,
         "{\"level\":1,\"solved\":false,\"pushes\":0,\"moves\":0,\"inlines\":0,\"changes\":0,"
         "\"sessions\":0,\"error\":\"Invalid trovask level 1 (lines 1 - 3) no person!\"}\n"},
        {"a playable level",
         {"replay", levels, "--level", "2", "--moves", "R"},
         0,
         "{\"level\":2,\"solved\":true,\"pushes\":1,\"moves\":0,\"inlines\":1,\"changes\":1,"
         "\"sessions\":1}\n"},
    };
    for (const r_Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const r_Run run = RunTool(testCase.words);
        EXPECT_EQ(run.status, testCase.status);
        EXPECT_EQ(run.out, testCase.out);
    }
    // With no --moves and no stored solutions there is nothing to play: the message goes to the
    // error stream and the status is 1.
    const r_Run none = RunTool({"replay", levels});
    EXPECT_EQ(none.status, CLI_LEVEL_FAILED);
    EXPECT_EQ(none.err, "drevalon-cli: " + levels + ": no solution to replay\n");
}

TEST(CliReplay, CleanGivesTheMovesAsTheyWouldBeStored) {
    // --clean adds the move text as it would be stored.
    const r_Run run = RunTool(
        {"replay", Fixture("replays.txt"), "--level", "2", "--moves", "lrRurrlrdLLLrr", "--clean"});
    EXPECT_EQ(run.status, CLI_ALL_WELL);
    // The walk after the first push is measured by its shortest form, the two steps before it as
    // they are; the clean text also loses the reversals and what follows the solving push.
    EXPECT_EQ(run.out, "{\"level\":2,\"solved\":true,\"pushes\":4,\"moves\":6,\"inlines\":2,"
                       "\"changes\":1,\"sessions\":2,\"clean\":\"RurrdLLL\"}\n");
}

// A level and its solutions: the two first are mirror images on a symmetric board and store the
// same record, the third is the first with detours, the fourth runs a box into the wall.
constexpr std::string_view BEST_LEVELS = "  #####\n"
                                         "###   #\n"
                                         "#.@$  #\n"
                                         "###   #\n"
                                         "  #####\n"
                                         "Solution: RdrruLLL\n"
                                         "Solution: RurrdLLL\n"
                                         "Solution: RullrrrrdLLL\n"
                                         "Solution: RRRR\n"
                                         "\n"
                                         "####\n"
                                         "#@ #\n"
                                         "####\n";

TEST(CliBest, PrintsTheBestStoredSolutionOfEachMeasureWithItsIndex) {
    TempFolder folder;
    const std::string file = folder.WriteFile("best.xsb", BEST_LEVELS);
    // Status 1 comes from the RRRR solution, which fails.
    const r_Run run = RunTool({"best", file});
    EXPECT_EQ(run.status, CLI_LEVEL_FAILED);
    // Solutions 1 and 2 tie on every measure and the earlier index is reported. Solution 3's
    // detours and solution 4's failure keep them out of every best.
    const std::string first = "{\"index\":1,\"line\":6,\"pushes\":4,\"moves\":5,\"inlines\":2,"
                              "\"changes\":1,\"sessions\":2}";
    // Level 2 has no solutions, so its line holds only the three counts and no measure objects.
    EXPECT_EQ(run.out, "{\"level\":1,\"solutions\":4,\"failed\":1,\"pushes\":" + first +
                           ",\"moves\":" + first + ",\"inlines\":" + first +
                           ",\"changes\":" + first + ",\"sessions\":" + first +
                           "}\n"
                           "{\"level\":2,\"solutions\":0,\"failed\":0}\n");
    // The failed solution is reported on the error stream by its line in the file.
    EXPECT_NE(run.err.find("line 9: Internal error during optimize! Please report to author!"),
              std::string::npos)
        << run.err;

    // The five --keep counts are in the order P,M,I,C,S. A 0 drops that measure from the line, so
    // only moves remains here.
    const r_Run none = RunTool({"best", file, "--level", "1", "--keep", "0,1,0,0,0"});
    EXPECT_EQ(none.out, "{\"level\":1,\"solutions\":4,\"failed\":1,\"moves\":" + first + "}\n");
}

TEST(CliUsage, RefusesBadArgumentsWithStatusTwo) {
    const std::string file = Fixture("replays.txt");
    struct r_Case {
        std::vector<std::string> words;
        std::string firstErrLine;
    };
    // --level rejects 0 and trailing text like "2x". --keep needs exactly five counts, each at
    // most 10000, and a trailing comma is refused.
    const r_Case cases[] = {
        {{}, "drevalon-cli: a verb is needed"},
        {{"solve", file}, "drevalon-cli: unknown verb solve"},
        {{"levels"}, "drevalon-cli: levels needs at least one file"},
        {{"replay"}, "drevalon-cli: replay needs a file"},
        {{"replay", file, "--level"}, "drevalon-cli: --level needs a value"},
        {{"replay", file, "--level", "0"}, "drevalon-cli: --level needs a level number from 1 on"},
        {{"replay", file, "--level", "2x"}, "drevalon-cli: --level needs a level number from 1 on"},
        {{"replay", file, "--moves", "R", "--moves-file", file},
         "drevalon-cli: give either --moves or --moves-file"},
        {{"replay", file, file}, "drevalon-cli: unexpected argument " + file},
        {{"replay", file, "--fast"}, "drevalon-cli: unexpected argument --fast"},
        {{"replay", file, "--level", "5", "--moves", "R"},
         "drevalon-cli: " + file + " has no level 5"},
        {{"replay", file + "-missing"}, "drevalon-cli: Can not open file <" + file + "-missing>"},
        {{"replay", file, "--moves-file", file + "-missing"},
         "drevalon-cli: Can not open file <" + file + "-missing>"},
        {{"transform", file}, "drevalon-cli: transform needs --t"},
        {{"transform", "--t", "1"}, "drevalon-cli: transform needs a file"},
        {{"transform", file, "--t", "8"}, "drevalon-cli: --t needs a transformation from 0 to 7"},
        {{"transform", file, "--t", "-1"}, "drevalon-cli: --t needs a transformation from 0 to 7"},
        {{"transform", file, "--t"}, "drevalon-cli: --t needs a value"},
        {{"transform", file, "--level", "9", "--t", "0"},
         "drevalon-cli: " + file + " has no level 9"},
        {{"best"}, "drevalon-cli: best needs a file"},
        {{"best", file, "--keep", "1,1,1,1"},
         "drevalon-cli: --keep needs five counts from 0 to 10000: P,M,I,C,S"},
        {{"best", file, "--keep", "1,1,1,1,10001"},
         "drevalon-cli: --keep needs five counts from 0 to 10000: P,M,I,C,S"},
        {{"best", file, "--keep", "1,1,1,1,1,"},
         "drevalon-cli: --keep needs five counts from 0 to 10000: P,M,I,C,S"},
        {{"best", file, "--level", "7"}, "drevalon-cli: " + file + " has no level 7"},
    };
    for (const r_Case& testCase : cases) {
        SCOPED_TRACE(testCase.firstErrLine);
        const r_Run run = RunTool(testCase.words);
        // Every refusal gives status 2 with nothing on standard output, and only the first error
        // line is compared.
        EXPECT_EQ(run.status, CLI_USAGE_ERROR);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), testCase.firstErrLine);
    }
    // help is not a usage error: it prints the usage text to standard output and returns 0.
    const r_Run help = RunTool({"help"});
    EXPECT_EQ(help.status, CLI_ALL_WELL);
    EXPECT_TRUE(help.out.starts_with("usage: drevalon-cli levels FILE..."));
}

TEST(CliPath, AnswersWithTheGamesOwnWalkAndPushSearch) {
    TempFolder folder;
    // Cells are written as column,row counting from 1 and including the wall, so the man starts at
    // 2,2. The box is at 3,4 and the target at 4,5.
    const std::string file = folder.WriteFile("room.xsb", "Title: One\n"
                                                          "#####\n"
                                                          "#@  #\n"
                                                          "#   #\n"
                                                          "# $ #\n"
                                                          "#  .#\n"
                                                          "#####\n"
                                                          "\n"
                                                          "Title: Two\n"
                                                          "  #####\n"
                                                          "  #@$.#\n"
                                                          "  #####\n");
    struct Case {
        std::vector<std::string> words;
        int status;
        const char* out;
    };
    // "drr" reaches 4,3 in three steps. With --moves the man first walks to 4,2 and the path
    // starts from there. 3,4 holds the box, so a plain walk cannot end on it. Box paths count only
    // pushes: in "ddRurD" R and D are the two pushes.
    const Case cases[] = {
        {{"--to", "4,3"},
         CLI_ALL_WELL,
         R"({"from":"2,2","to":"4,3","found":true,"steps":3,"moves":"drr"})"},
        {{"--moves", "rr", "--to", "2,2"},
         CLI_ALL_WELL,
         R"({"from":"4,2","to":"2,2","found":true,"steps":2,"moves":"ll"})"},
        {{"--to", "3,4"},
         CLI_LEVEL_FAILED,
         R"({"from":"2,2","to":"3,4","found":false,"steps":0,"moves":""})"},
        {{"--box", "3,4", "--to", "4,5"},
         CLI_ALL_WELL,
         R"({"from":"2,2","box":"3,4","to":"4,5","found":true,"pushes":2,"moves":"ddRurD"})"},
        {{"--box", "3,4", "--to", "2,4"},
         CLI_ALL_WELL,
         R"({"from":"2,2","box":"3,4","to":"2,4","found":true,"pushes":1,"moves":"rrddL"})"},
        // The common indent of the board lines is not counted.
        {{"--level", "2", "--box", "3,2", "--to", "4,2"},
         CLI_ALL_WELL,
         R"({"from":"2,2","box":"3,2","to":"4,2","found":true,"pushes":1,"moves":"R"})"},
        {{"--level", "2", "--box", "3,2", "--to", "2,2"},
         CLI_LEVEL_FAILED,
         R"({"from":"2,2","box":"3,2","to":"2,2","found":false,"pushes":0,"moves":""})"},
        {{"--moves", "ldd", "--to", "2,2"},
         CLI_LEVEL_FAILED,
         R"({"found":false,"error":"illegal step 1 'l'"})"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words{"path", file};
        words.insert(words.end(), c.words.begin(), c.words.end());
        SCOPED_TRACE(::testing::PrintToString(words));
        const r_Run run = RunTool(words);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, std::string(c.out) + "\n");
    }
}

TEST(CliPath, RefusesCellsOffTheBoardAndMissingArguments) {
    TempFolder folder;
    // The board is 5 columns by 3 rows and holds one level.
    const std::string file = folder.WriteFile("room.xsb", "#####\n#@  #\n#####\n");
    // Refused in turn: no --to; no file; column 6 past the right edge; column 0, since cells count
    // from 1; a single number; a non-numeric row; a box off the board; an absent level 2; and --to
    // with no value.
    const std::vector<std::string> bad[] = {
        {"path", file},
        {"path", "--to", "2,2"},
        {"path", file, "--to", "6,2"},
        {"path", file, "--to", "0,2"},
        {"path", file, "--to", "2"},
        {"path", file, "--to", "2,x"},
        {"path", file, "--box", "9,9", "--to", "2,2"},
        {"path", file, "--level", "2", "--to", "2,2"},
        {"path", file, "--to"},
    };
    for (const std::vector<std::string>& words : bad) {
        SCOPED_TRACE(::testing::PrintToString(words));
        const r_Run run = RunTool(words);
        EXPECT_EQ(run.status, CLI_USAGE_ERROR);
        // Every refused call writes to the error stream but leaves standard output empty.
        EXPECT_TRUE(run.out.empty());
        EXPECT_FALSE(run.err.empty());
    }
}

} // namespace
