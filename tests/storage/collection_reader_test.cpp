/*
 * Tests the reader that turns collection text into levels: how it splits text into boards, where
 * keyword lines go, how encodings are detected and converted, what recognised text it echoes, and
 * how it reads solution lines. Most cases build text from the two small rooms below and read it
 * with ReadCollectionFromText. Disk fixtures are read through ReadCollection. Results are compared
 * as Summary lines of the form "first-last colsxrows [title]", where the sizes have the two-cell
 * margin of the stored level removed. The last tests check how a collection gives out and destroys
 * its levels.
 */
#include "collection_test_support.h"
#include "storage/collection.h"
#include "storage/collection_reader.h"
#include "storage/stream.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using collection_test::FixturePath;
using collection_test::Summary;
using collection_test::SummaryOfText;

namespace {

// A 5x3 walled room with one man, one box and one target, so each copy makes a level of its own.
constexpr std::string_view ROOM = "#####\n#@$.#\n#####\n";
// The same size as ROOM but a different layout, used where two boards must stay apart or be
// merged.
constexpr std::string_view OTHER_ROOM = "#####\n#.$@#\n#####\n";

// One splitting case: the name labels failures, and levels holds the expected Summary line of each
// level in order.
struct r_SplitCase {
    std::string_view name;
    std::string text;
    std::vector<std::string> levels;
};

TEST(CollectionReaderSplit, FindsBoardsRowsAndLineRanges) {
    const std::string room(ROOM);
    const std::string other(OTHER_ROOM);
    // The rules these cases pin down: a board needs three rows, or only two when a man stands in
    // it. Floor rows of "-" or "_" at a board's end are dropped but still count towards its three
    // rows. Empty, blank or "=" lines end a board, while any other text line ends it and is
    // skipped. Line numbers start at 1, so "1-3" is the first three lines. A one-line text, ended
    // or not, holds no level, but a row followed by an empty line gives a 5x1 level.
    const r_SplitCase cases[] = {
        {"title after the board", room + "Title: After\n", {"1-3 5x3 [After]"}},
        {"comment between boards", room + "plain comment\n" + other, {"1-3 5x3", "5-7 5x3"}},
        {"boards without a line between are one", room + other, {"1-6 5x6"}},
        {"two rows without a man are a drawing", "####\n#  #\nnote\n" + room, {"4-6 5x3"}},
        {"two rows with a man are a level", "####\n#@.#\nnote\n", {"1-2 4x2"}},
        {"three rows without a man are a level", "#####\n#.$ #\n#####\nnote\n", {"1-3 5x3"}},
        {"floor rows before the end of the text are dropped", room + "-----\n__\n", {"1-3 5x3"}},
        {"floor rows before a keyword line are dropped",
         room + "----\n----\nTitle: x\n",
         {"1-3 5x3 [x]"}},
        {"floor rows count towards the three rows of a board",
         "####\n#  #\n----\n----\nnote\n",
         {"1-2 4x2"}},
        {"a fragment with a floor row keeps the title after it",
         room + "note\n####\n#  #\n----\nTitle: X\n",
         {"1-3 5x3", "5-6 4x2 [X]"}},
        {"a text of one line holds no level", "#@$.#", {}},
        {"a text of one ended line holds no level", "#@$.#\r\n", {}},
        {"a text of two lines may hold a level", "#@$.#\n\n", {"1-1 5x1"}},
        {"floor rows inside a board stay", "#####\n#@$.#\n-----\n#.$ #\n#####\n", {"1-5 5x5"}},
        {"an empty line ends a board", room + "\n" + other, {"1-3 5x3", "5-7 5x3"}},
        {"spaces alone end a board",
         "#####\n#@$.#\n   \n#####\n#.$ #\n#####\n",
         {"1-2 5x2", "4-6 5x3"}},
        {"equals signs alone end a board", "#####\n#@$.#\n=====\n" + other, {"1-2 5x2", "4-6 5x3"}},
        {"a last row after a closed board is one more level",
         room + "Title: a\n#####",
         {"1-3 5x3 [a]", "5-5 5x1"}},
        {"a last row with a line end is one more level",
         room + "Title: a\n#####\n",
         {"1-3 5x3 [a]", "5-5 5x1"}},
        {"rows may be indented", "Title: ####\n   #####\n   #@$.#\n   #####\n", {"2-4 5x3"}},
        {"tabs indent like spaces", "\t#####\n\t#@$.#\n\t#####\n", {"1-3 5x3"}},
        {"a row may start with a box on a target", "*####\n#@$.#\n#####\n", {"1-3 5x3"}},
        {"a row may not start with a box", room + "$$$$$\n", {"1-3 5x3"}},
        {"a foreign character makes a line text", room + "#####  z\n", {"1-3 5x3"}},
        {"text without a board holds no level", "just words\nTitle: x\n", {}},
        {"an empty text holds no level", "", {}},
    };
    for (const r_SplitCase& testCase : cases) {
        // Labels every failing expectation with the case name. EXPECT_EQ lets the loop go on, so
        // one run reports every failing case.
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(SummaryOfText(testCase.text), testCase.levels);
    }
}

TEST(CollectionReaderSplit, StoresRowsWithoutTrailingFloor) {
    c_TrovaskCollection collection;
    // Both rows of floor characters are dropped, and so are the trailing floor marks on each row.
    // The two-column indent goes too, which leaves four rows of five columns. The "--" inside
    // "#--.#" stays as floor.
    ReadCollectionFromText(collection, "  #####  \n  #@$.#--\n  #--.#__\n  #####\n----\n");
    ASSERT_EQ(collection.levels.size(), 1u);
    const c_SqrTrovaskLevel& level = *collection.levels[0];
    // 5 columns plus the margin of 2 gives 7; the four board rows plus 2 give a height of 6.
    EXPECT_EQ(level.width, 7);
    EXPECT_EQ(level.height, 6);
    EXPECT_EQ(level.men, 1);
    EXPECT_EQ(level.boxes, 1);
    // One target stands in each of the two middle rows, so the count is 2.
    EXPECT_EQ(level.targets, 2);
    EXPECT_EQ(level.kind, LEVEL_KIND_SQUARE);
}

// Expected collection title and author, plus one title and one author per level in slot order.
struct r_KeywordCase {
    std::string_view name;
    std::string text;
    std::string collectionTitle;
    std::string collectionAuthor;
    std::vector<std::string> titles;
    std::vector<std::string> authors;
};

// Collects one title per slot. Unlike Summary, it has no case for an empty slot.
std::vector<std::string> Titles(const c_TrovaskCollection& collection) {
    std::vector<std::string> titles;
    for (const auto& level : collection.levels) {
        titles.push_back(level->title);
    }
    return titles;
}

std::vector<std::string> Authors(const c_TrovaskCollection& collection) {
    std::vector<std::string> authors;
    for (const auto& level : collection.levels) {
        authors.push_back(level->author);
    }
    return authors;
}

TEST(CollectionReaderKeywords, GoToTheLevelOfTheBoardBeforeThemOrToTheCollection) {
    const std::string room(ROOM);
    const std::string other(OTHER_ROOM);
    // Keyword lines before the first board name the collection. Lines after a board name that
    // board's level, and the first value given wins. After a drawing, Title and Author still go to
    // the level before it, while Collection names the collection. In the last case, "Title: late"
    // is lost because L1 already has a title.
    const r_KeywordCase cases[] = {
        {"before and after the first board",
         "Title: Set\nAuthor: Me\n" + room + "Title: L1\nAuthor: A1\n",
         "Set",
         "Me",
         {"L1"},
         {"A1"}},
        {"titles written before their boards belong to the board before them",
         "Title: A\n\n" + room + "\nTitle: B\n\n" + other,
         "A",
         "",
         {"B", ""},
         {"", ""}},
        {"the first occurrence wins",
         room + "Title: one\nTitle: two\nAuthor: x\nauthor: y\n",
         "",
         "",
         {"one"},
         {"x"}},
        {"a collection line names the collection before the first board",
         "Collection: Box Set\nTitle: Other\n" + room,
         "Box Set",
         "",
         {""},
         {""}},
        {"after a drawing, titles go to the level before and names to the collection",
         room + "Title: L1\nnote\n####\n#  #\nnote\nTitle: late\nAuthor: late author\n" +
             "Collection: Named Late\n" + other,
         "Named Late",
         "",
         {"L1", ""},
         {"late author", ""}},
        {"keys ignore case and spaces",
         "TITLE :  Spaced  \n\tauthor\t:\tTabbed\n" + room,
         "Spaced",
         "Tabbed",
         {""},
         {""}},
        {"unknown keys and comment blocks are ignored",
         ":::::::\nWhatever: x\n:::::::\n" + room + "Difficulty: 3\n",
         "",
         "",
         {""},
         {""}},
    };
    for (const r_KeywordCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        c_TrovaskCollection collection;
        ReadCollectionFromText(collection, testCase.text);
        EXPECT_EQ(collection.title, testCase.collectionTitle);
        EXPECT_EQ(collection.author, testCase.collectionAuthor);
        EXPECT_EQ(Titles(collection), testCase.titles);
        EXPECT_EQ(Authors(collection), testCase.authors);
    }
}

TEST(CollectionReaderKeywords, CollectionNameAfterABoardNamesThatLevel) {
    c_TrovaskCollection collection;
    // Two Collection lines follow the board, and the second has no line end. The first line names
    // the level, and the collection's own title stays empty.
    ReadCollectionFromText(collection, std::string(ROOM) + "Collection: First\nCollection: Second");
    ASSERT_EQ(collection.levels.size(), 1u);
    EXPECT_EQ(collection.levels[0]->collection, "First");
    EXPECT_EQ(collection.title, "");
}

TEST(CollectionReaderKeywords, MouseLinesOverwriteAndLevelsTakeTheCollectionDefault) {
    const std::string room(ROOM);
    // Traced by level: "off" then "on" before the first board leaves the collection on. Level 0
    // has no Mouse line after it, so it takes that default. Level 1 is followed by "on" and then
    // "OFF", and the later line overwrites. Level 2 has only the value "sideways", which is not
    // taken, so it keeps the default on.
    const std::string text = "Mouse: off\nMouse: on\n" + room + "note\n" + room +
                             "Mouse: on\nMouse: OFF\n" + room + "Mouse: sideways\n";
    c_TrovaskCollection collection;
    ReadCollectionFromText(collection, text);
    ASSERT_EQ(collection.levels.size(), 3u);
    EXPECT_EQ(collection.mouse, MOUSE_ON);
    EXPECT_EQ(collection.levels[0]->mouse, MOUSE_ON);
    EXPECT_EQ(collection.levels[1]->mouse, MOUSE_OFF);
    EXPECT_EQ(collection.levels[2]->mouse, MOUSE_ON);
}

// Like the keyword cases, but the text comes from a fixture file named by file.
struct r_FixtureCase {
    std::string_view file;
    std::string collectionTitle;
    std::string collectionAuthor;
    std::vector<std::string> levels;
    std::vector<std::string> authors;
};

// Collections as other programs write them: floor as blanks, "-" or "_", comment blocks,
// CRLF, LF or CR line ends, UTF-16 in both byte orders and Windows-1252 texts.
TEST(CollectionReaderFixtures, ReadAsWritten) {
    // Expected values are UTF-8 bytes. The reader converts both UTF-16 byte orders and the code
    // page text to UTF-8, which is why the two harbour files share one expectation.
    const r_FixtureCase cases[] = {
        {"mixed_floor.xsb",
         "Lantern Yard",
         "Mira Okonkwo",
         {"6-8 5x3 [First Push]", "11-15 9x5 [Two Lamps]", "19-23 9x5 [Underscore Alley]"},
         {"", "Tomas Vell", ""}},
        {"quarry_crlf.txt",
         "Quarry Steps",
         "Ines Baptiste",
         {"8-12 7x5 [Side Step]", "17-21 7x5 [Twin Crates]", "26-30 7x5 [Open Floor]"},
         {"", "Ines & Rui", ""}},
        {"old_desk_cr.xsb", "Old Desk", "", {"2-4 5x3 [Cr One]", "7-9 7x3 [Cr Two]"}, {"", ""}},
        {"harbour_utf16le.xsb",
         "\xC3\x86r\xC3\xB8 Harbour",
         "Bj\xC3\xB8rk \xC3\x9E\xC3\xB3rsd\xC3\xB3ttir",
         {"4-6 5x3 [Quay \xE2\x80\x93 North]", "9-13 6x5 [Net Loft \xE2\x98\xBA]"},
         {"", ""}},
        {"harbour_utf16be.xsb",
         "\xC3\x86r\xC3\xB8 Harbour",
         "Bj\xC3\xB8rk \xC3\x9E\xC3\xB3rsd\xC3\xB3ttir",
         {"4-6 5x3 [Quay \xE2\x80\x93 North]", "9-13 6x5 [Net Loft \xE2\x98\xBA]"},
         {"", ""}},
        {"cafe_cp1252.xsb",
         "Caf\xC3\xA9 Noir",
         "S\xC3\xB8ren Dal\xC3\xA9n",
         {"4-6 5x3 [Cr\xC3\xA8me]"},
         {""}},
    };
    for (const r_FixtureCase& testCase : cases) {
        SCOPED_TRACE(testCase.file);
        c_DiskFile file;
        // ASSERT inside the loop ends the whole test at the first fixture that fails to open.
        ASSERT_TRUE(file.Open(FixturePath(testCase.file), OPEN_READ));
        c_TrovaskCollection collection;
        ReadCollection(collection, file);
        EXPECT_EQ(collection.title, testCase.collectionTitle);
        EXPECT_EQ(collection.author, testCase.collectionAuthor);
        EXPECT_EQ(Summary(collection), testCase.levels);
        EXPECT_EQ(Authors(collection), testCase.authors);
    }
}

// Level settings from the same fixture: an explicit Mouse off, a level that keeps MOUSE_NOT_GIVEN
// rather than a default, and a Collection line that names only the third level.
TEST(CollectionReaderFixtures, KeepsLevelSettingsOfTheQuarry) {
    c_DiskFile file;
    ASSERT_TRUE(file.Open(FixturePath("quarry_crlf.txt"), OPEN_READ));
    c_TrovaskCollection collection;
    ReadCollection(collection, file);
    ASSERT_EQ(collection.levels.size(), 3u);
    EXPECT_EQ(collection.levels[0]->mouse, MOUSE_OFF);
    EXPECT_EQ(collection.levels[1]->mouse, MOUSE_NOT_GIVEN);
    EXPECT_EQ(collection.levels[2]->collection, "Quarry Extras");
}

// The return value of ReadCollectionFromText is the encoding it decided on. Plain UTF-8 with no
// byte-order mark stays ENC_UNDECIDED. A mark gives ENC_UTF8. A byte that is not valid UTF-8 gives
// ENC_CODEPAGE and is converted. A stray code page byte in a marked text is still converted, value
// by value, while ENC_UTF8 is reported.
TEST(CollectionReaderEncoding, ReportsTheEncodingAndConvertsEachValue) {
    struct r_Case {
        std::string_view name;
        std::string text;
        int32_t encoding;
        std::string title;
    };
    const r_Case cases[] = {
        {"UTF-8 without mark", "Title: Caf\xC3\xA9\n", ENC_UNDECIDED, "Caf\xC3\xA9"},
        {"UTF-8 with mark", "\xEF\xBB\xBFTitle: Caf\xC3\xA9\n", ENC_UTF8, "Caf\xC3\xA9"},
        {"code page", "Title: Caf\xE9\n", ENC_CODEPAGE, "Caf\xC3\xA9"},
        {"code page in a text marked UTF-8", "\xEF\xBB\xBFTitle: Caf\xE9\n", ENC_UTF8,
         "Caf\xC3\xA9"},
        {"no-break space and a full-width colon", "Title\xEF\xBC\x9A\xC2\xA0Wide\n", ENC_UNDECIDED,
         "Wide"},
    };
    for (const r_Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        c_TrovaskCollection collection;
        // ROOM goes after the keyword line so that the title stands before the first board and
        // names the collection.
        const std::string text = testCase.text + std::string(ROOM);
        EXPECT_EQ(ReadCollectionFromText(collection, text), testCase.encoding);
        EXPECT_EQ(collection.title, testCase.title);
    }
}

TEST(CollectionReaderRecognisedText, KeepsRowsAndRecognisedKeywordLines) {
    // The recognised output writes keyword lines as "Key:value" with spaces trimmed and turns CRLF
    // into LF. It keeps the row indent but drops trailing spaces. The floor row after the board
    // shrinks to "-". Unknown keywords and the unreadable Mouse value leave nothing. The note
    // before the first board vanishes, while the line "end" after the drawing shows as an empty
    // line.
    const std::string text = "Title: Set\r\nAuthor:  Me \r\nnote line\r\n  #####  \r\n"
                             "  #@$.#\r\n  #####\r\n----\r\nTitle: One\r\nMouse: maybe\r\n"
                             "Whatever: x\r\n####\r\n#  #\r\nend\r\n";
    c_TrovaskCollection collection;
    std::string recognised;
    ReadCollectionFromText(collection, text, &recognised);
    EXPECT_EQ(recognised, "Title:Set\nAuthor:Me\n  #####\n  #@$.#\n  #####\n-\nTitle:One\n"
                          "####\n#  #\n\n");

    c_TrovaskCollection again;
    ReadCollectionFromText(again, recognised);
    EXPECT_EQ(Summary(again), std::vector<std::string>{"3-5 5x3 [One]"});
    EXPECT_EQ(again.title, "Set");
    EXPECT_EQ(again.author, "Me");
}

// The recognised text is what a pasted collection is stored as; read again it must hold the
// same levels, also when only a comment line parted two boards.
TEST(CollectionReaderRecognisedText, KeepsBoardsApartThatACommentParted) {
    // The comment line is the only thing between the first two boards. Without some separator
    // there, ROOM and OTHER_ROOM would merge into one 5x6 board.
    const std::string text = std::string(ROOM) + "a comment\n" + std::string(OTHER_ROOM) +
                             "Title: Second\n" + std::string(ROOM);
    c_TrovaskCollection collection;
    std::string recognised;
    ReadCollectionFromText(collection, text, &recognised);
    // The comment is echoed as an empty line, which still ends the board.
    EXPECT_EQ(recognised, std::string(ROOM) + "\n" + std::string(OTHER_ROOM) + "Title:Second\n" +
                              std::string(ROOM));
    EXPECT_EQ(SummaryOfText(recognised),
              (std::vector<std::string>{"1-3 5x3", "5-7 5x3 [Second]", "9-11 5x3"}));
}

TEST(CollectionReaderSolutions, ReadsSolutionLinesAndContinuationsOnlyWhenWanted) {
    struct r_Case {
        std::string_view name;
        // The options are given by position: the first turns on reading solution lines, and the
        // second also accepts run-length lines.
        r_LevelTextOptions options;
        std::vector<std::string> texts;
        std::vector<int32_t> lines;
    };
    const r_Case cases[] = {
        {"not wanted", {false, false}, {}, {}},
        {"plain letters", {true, false}, {"RurrdLLL"}, {16}},
        {"run lengths", {true, true}, {"RurrdLLL", "r2ul3d", "Ru2r"}, {16, 18, 19}},
    };
    for (const r_Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        c_DiskFile file;
        ASSERT_TRUE(file.Open(FixturePath("replays.txt"), OPEN_READ));
        c_TrovaskCollection collection;
        ReadCollection(collection, file, nullptr, testCase.options);
        ASSERT_EQ(collection.levels.size(), 4u);
        // levels[1] is the second of the four levels in replays.txt. Its solutionTexts and
        // solutionLines pair up by index, giving each text and the fixture line it was read from.
        EXPECT_EQ(collection.levels[1]->solutionTexts, testCase.texts);
        EXPECT_EQ(collection.levels[1]->solutionLines, testCase.lines);
    }
}

TEST(CollectionReaderSolutions, ReadsManPositionsAndEchoesMoveLines) {
    // "x" adds no position. The line "llrr" after "Solution: R" continues that solution, so the
    // stored text is "Rllrr".
    const std::string text = std::string(ROOM) + "ManPositions: 12, 30,x\nSolution: R\nllrr\n";
    c_TrovaskCollection collection;
    std::string recognised;
    ReadCollectionFromText(collection, text, &recognised, {true, false});
    ASSERT_EQ(collection.levels.size(), 1u);
    EXPECT_EQ(collection.levels[0]->manPositions, (std::vector<int32_t>{12, 30}));
    EXPECT_EQ(collection.levels[0]->solutionTexts, std::vector<std::string>{"Rllrr"});
    // The ManPositions value is echoed as written after the colon, including ",x". Only the space
    // after the colon goes.
    EXPECT_EQ(recognised, std::string(ROOM) + "ManPositions:12, 30,x\nSolution:R\nllrr\n");
}

// The level reader also reads the single level of a saved state, whose extra lines stand before
// and after the board and go to the level itself.
TEST(LevelTextReader, HandsUnknownKeywordsToTheLevelBeingRead) {
    // Traced by line: 1 file, 2 level, 3 empty, 4-6 board, 7 empty, 8 moves. That gives firstLine
    // 4 and lastLine 6, and LineNumber ends at 8 even though the last line has no line end.
    const std::string text =
        "file:Quarry.xsb\r\nlevel: 3\r\n\r\n" + std::string(ROOM) + "\r\nmoves: rrLL";
    c_MemoryFile stream(text);
    // Default options: no solution reading is asked for.
    c_LevelTextReader reader(stream, {});
    c_SqrTrovaskLevelStatus level;
    ASSERT_TRUE(reader.ReadLevel(level, nullptr));
    EXPECT_EQ(level.fileName, "Quarry.xsb");
    EXPECT_EQ(level.levelNumber, 3);
    EXPECT_EQ(level.moves, "rrLL");
    EXPECT_EQ(level.firstLine, 4);
    EXPECT_EQ(level.lastLine, 6);
    EXPECT_TRUE(reader.Finished());
    EXPECT_EQ(reader.LineNumber(), 8);
}

// Levels that record their own destruction, to see the order in which a collection drops them.
class c_LoggedLevel : public c_SqrTrovaskLevel {
public:
    // Keeps a reference to the log, so the log must outlive every such level.
    c_LoggedLevel(std::vector<int>& log, int number) : log_(log), number_(number) {}
    // Records the level's number when it is destroyed, whoever destroys it.
    ~c_LoggedLevel() override { log_.push_back(number_); }

private:
    std::vector<int>& log_;
    int number_;
};

TEST(TrovaskCollection, DestroysLevelsFromTheLastToTheFirst) {
    // Declared outside the inner scope so the log outlives the collection and can be checked after
    // it.
    std::vector<int> log;
    {
        c_TrovaskCollection collection;
        for (int number = 1; number <= 4; ++number) {
            collection.levels.push_back(std::make_unique<c_LoggedLevel>(log, number));
        }
        // Destroys level 3 early. Its entry is then cleared, so the log holds only what the
        // collection destroys at the end of the scope.
        collection.levels[2].reset();
        log.clear();
    }
    // The collection destroys the levels from last to first and skips the emptied slot.
    EXPECT_EQ(log, (std::vector<int>{4, 2, 1}));
}

TEST(TrovaskCollection, GivesNullForEmptySlotsAndIndexesOutside) {
    c_TrovaskCollection collection;
    // The empty line keeps the two boards apart, so there are exactly two slots.
    ReadCollectionFromText(collection, std::string(ROOM) + "\n" + std::string(OTHER_ROOM));
    collection.levels[0].reset();
    // Level gives null both for a slot whose level was reset and for indexes past either end,
    // including negative ones.
    EXPECT_EQ(collection.Level(0), nullptr);
    EXPECT_EQ(collection.Level(1), collection.levels[1].get());
    EXPECT_EQ(collection.Level(2), nullptr);
    EXPECT_EQ(collection.Level(-1), nullptr);
}

} // namespace
