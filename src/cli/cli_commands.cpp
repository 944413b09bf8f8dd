/*
 * Runs the drevalon-cli verbs. RunCli takes the first word as the verb and passes the remaining
 * words to ListLevels, Replay, FindPath, TransformLevel, BestSolutions or RunDbCommand. Apart from
 * levels, each verb sorts its words with SplitVerbWords and refuses through Usage when they do not
 * fit. It then reads one collection with ReadCollectionFile, checks the chosen level with
 * ValidateLevel and writes one c_JsonLine per result on out; transform writes level text instead.
 * Command-line level numbers count from 1 and index collection->levels at number - 1. The exit
 * status is CLI_USAGE_ERROR for arguments or unreadable files, and CLI_LEVEL_FAILED for unplayable
 * levels, unsolved replays or paths not found.
 */
#include "cli/cli_commands.h"

#include "cli/cli_support.h"
#include "cli/db_commands.h"
#include "cli/json_line.h"
#include "cli/move_replay.h"
#include "core/corner_shapes.h"
#include "core/level_validation.h"
#include "core/level_writer.h"
#include "core/normalised_level.h"
#include "core/path_search.h"
#include "core/run_length.h"
#include "core/solution_store.h"
#include "core/symmetry.h"
#include "storage/collection.h"
#include "storage/collection_reader.h"
#include "storage/stream.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>

namespace {

// Written after every problem by Usage, and alone on out for help or --help.
constexpr std::string_view USAGE =
    "usage: drevalon-cli levels FILE...\n"
    "       drevalon-cli replay FILE [--level N] [--moves TEXT | --moves-file PATH] [--clean]\n"
    "       drevalon-cli path FILE [--level N] [--moves TEXT] [--through-boxes]\n"
    "                         [--box COL,ROW] --to COL,ROW\n"
    "       drevalon-cli transform FILE [--level N] --t T\n"
    "       drevalon-cli best FILE [--level N] [--keep P,M,I,C,S]\n"
    "       drevalon-cli db add PLAYERFILE FILE [--level N] [--keep P,M,I,C,S]\n"
    "       drevalon-cli db list PLAYERFILE\n"
    "       drevalon-cli db check PLAYERFILE\n";

// Move files beyond this size cannot hold a history the game keeps, even with spaces.
constexpr uint32_t MAX_MOVES_FILE = 512u << 20;

// ReadMovesFile strips this mark when a moves file starts with it, so the replay sees only move
// characters.
constexpr std::string_view UTF8_MARK = "\xEF\xBB\xBF";

// The short word written as "status" by the levels verb; an enumerator outside the six cases falls
// through to "unknown".
std::string_view StatusName(E_LEVEL_CHECK check) {
    switch (check) {
    case LEVEL_PLAYABLE:
        return "ok";
    case LEVEL_TOO_LARGE:
        return "toolarge";
    case LEVEL_NO_PERSON:
        return "noman";
    case LEVEL_TOO_MANY_PERSONS:
        return "menmany";
    case LEVEL_BOXES_NOT_TARGETS:
        return "boxtarget";
    case LEVEL_NOT_CLOSED:
        return "notclosed";
    }
    return "unknown";
}

} // namespace

// Returns CLI_USAGE_ERROR so that a verb can return the call directly as its exit status.
int Usage(std::ostream& err, std::string_view problem) {
    err << "drevalon-cli: " << problem << "\n" << USAGE;
    return CLI_USAGE_ERROR;
}

// Adds the ": reason" part only when a reason is given; Replay leaves it out for a moves file it
// cannot read.
void CannotOpen(std::ostream& err, std::string_view path, std::string_view reason) {
    err << "drevalon-cli: Can not open file <" << path << ">";
    if (!reason.empty()) {
        err << ": " << reason;
    }
    err << "\n";
}

// Any result other than read gives null after the message. Only tooLarge adds a reason; every
// other failure is reported without one. The caller owns the returned collection.
std::unique_ptr<c_TrovaskCollection>
ReadCollectionFile(std::string_view path, const r_LevelTextOptions& options, std::ostream& err) {
    auto collection = std::make_unique<c_TrovaskCollection>();
    const E_COLLECTION_FILE result =
        ReadCollectionFromFile(*collection, std::string(path), options);
    if (result == E_COLLECTION_FILE::read) {
        return collection;
    }
    CannotOpen(err, path,
               result == E_COLLECTION_FILE::tooLarge ? COLLECTION_TOO_LARGE_TEXT
                                                     : std::string_view{});
    return nullptr;
}

namespace {

// True after writing the message when the collection has no levels. ListLevels goes on to the next
// file, while Replay stops with CLI_LEVEL_FAILED.
bool ReportIfEmpty(const c_TrovaskCollection& collection, std::string_view path,
                   std::ostream& err) {
    if (!collection.levels.empty()) {
        return false;
    }
    err << "drevalon-cli: " << path << ": Invalid file with trovask levels!\n";
    return true;
}

// Board size without the frame; a board refused as too large has none.
int32_t InnerSize(int32_t size) {
    // For example, a width of 12 gives 10 columns, and a size of 0 or 1 gives 0 rather than a
    // negative count.
    return std::max(size - 2, 0);
}

// Files are handled one at a time, so an unreadable file sets CLI_USAGE_ERROR and the rest are
// still listed. Later failures use std::max, so CLI_USAGE_ERROR (2) is never lowered to
// CLI_LEVEL_FAILED (1).
int ListLevels(std::span<const std::string_view> files, std::ostream& out, std::ostream& err) {
    if (files.empty()) {
        return Usage(err, "levels needs at least one file");
    }
    int status = CLI_ALL_WELL;
    for (const std::string_view path : files) {
        const std::unique_ptr<c_TrovaskCollection> collection = ReadCollectionFile(path, {}, err);
        if (!collection) {
            status = CLI_USAGE_ERROR;
            continue;
        }
        if (ReportIfEmpty(*collection, path, err)) {
            status = std::max(status, CLI_LEVEL_FAILED);
        }
        // Encoded once per file and added as ready JSON to each level line of that file.
        const std::string pathJson = JsonString(path);
        // The written "index" is index + 1, the same 1-based number the other verbs accept as
        // --level.
        for (int32_t index = 0; index < collection->SlotCount(); ++index) {
            c_SqrTrovaskLevel& level = *collection->levels[static_cast<size_t>(index)];
            const r_LevelValidation validation = ValidateLevel(level, false);
            if (!validation.Playable()) {
                status = std::max(status, CLI_LEVEL_FAILED);
            }
            c_JsonLine json;
            json.Json("file", pathJson)
                .Number("index", index + 1)
                .Number("first", level.firstLine)
                .Number("last", level.lastLine)
                .Text("status", StatusName(validation.check))
                .Number("cols", InnerSize(level.width))
                .Number("rows", InnerSize(level.height))
                .Number("boxes", level.boxes)
                .Number("targets", level.targets)
                .Text("title", level.title)
                .Text("author", level.author);
            // Only a playable level is given a hash and a checksum.
            if (validation.Playable()) {
                json.Text("hash", LevelHashCode(level)).Number("checksum", LevelChecksum(level));
            }
            out << json.Finished() << '\n';
        }
    }
    return status;
}

// An absent level means level 1 for --moves or --moves-file, and every level when stored solutions
// are replayed. ParseReplay refuses moves and movesFile given together.
struct r_ReplayArguments {
    std::string_view file;
    std::optional<int32_t> level;
    std::optional<std::string_view> moves;
    std::optional<std::string_view> movesFile;
    bool clean = false;
};

} // namespace

// Accepts the text only when from_chars reads all of it. For example, with bounds 1 and 10, "7"
// gives 7, while "7x" (text left over), "" (parse error), "0" and "11" (out of range) give none. A
// value too large for int32_t is an error rather than a wrapped number.
std::optional<int32_t> NumberInRange(std::string_view text, int32_t lowest, int32_t highest) {
    int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < lowest ||
        number > highest) {
        return std::nullopt;
    }
    return number;
}

namespace {

// A number from 1 to INT32_MAX; this is the check behind every --level and COL,ROW part.
std::optional<int32_t> PositiveNumber(std::string_view text) {
    return NumberInRange(text, 1, std::numeric_limits<int32_t>::max());
}

// The words after a verb: its one file, the options given with their values, and the switches.
struct r_VerbWords {
    std::string_view file;
    std::map<std::string_view, std::string_view> values;
    std::set<std::string_view> switches;
    std::string problem; // empty when the words fit the verb
};

// Sorts the words after a verb. A problem when an option lacks its value, a word is unknown, more
// than one file or none is named, or "--level" is no level number from 1 on.
r_VerbWords SplitVerbWords(std::span<const std::string_view> words, std::string_view verb,
                           std::initializer_list<std::string_view> valueOptions,
                           std::initializer_list<std::string_view> switchOptions = {}) {
    // Only the first problem is kept, because the loop stops once problem is set. Each verb can
    // then report one message.
    r_VerbWords split;
    auto listed = [](std::initializer_list<std::string_view> list, std::string_view word) {
        return std::find(list.begin(), list.end(), word) != list.end();
    };
    for (size_t index = 0; index < words.size() && split.problem.empty(); ++index) {
        const std::string_view word = words[index];
        // A value option given as the last word has nothing to take as its value.
        if (listed(valueOptions, word) && index + 1 == words.size()) {
            split.problem = std::string(word) + " needs a value";
        } else if (listed(valueOptions, word)) {
            // The following word is taken as the value even when it starts with "--". A repeated
            // option keeps its last value.
            split.values[word] = words[++index];
        } else if (listed(switchOptions, word)) {
            split.switches.insert(word);
        } else if (word.starts_with("--") || !split.file.empty()) {
            split.problem = "unexpected argument " + std::string(word);
        } else {
            split.file = word;
        }
    }
    const auto level = split.values.find("--level");
    if (!split.problem.empty()) {
        return split;
    }
    // The level text is checked here, so the verbs that later read --level with value_or get a
    // default only when no --level was given.
    if (level != split.values.end() && !PositiveNumber(level->second)) {
        split.problem = "--level needs a level number from 1 on";
    } else if (split.file.empty()) {
        split.problem = std::string(verb) + " needs a file";
    }
    return split;
}

// None when the option was not given. The view points into the caller's argument words.
std::optional<std::string_view> OptionValue(const r_VerbWords& split, std::string_view option) {
    const auto found = split.values.find(option);
    return found == split.values.end() ? std::nullopt : std::optional(found->second);
}

// The parsed arguments, or the problem with them.
struct r_ParsedReplay {
    r_ReplayArguments arguments;
    std::string problem;
};

// The arguments are filled in even when split reports a problem. Replay looks at problem first.
r_ParsedReplay ParseReplay(std::span<const std::string_view> words) {
    const r_VerbWords split =
        SplitVerbWords(words, "replay", {"--level", "--moves", "--moves-file"}, {"--clean"});
    r_ParsedReplay parsed{{}, split.problem};
    r_ReplayArguments& arguments = parsed.arguments;
    arguments.file = split.file;
    if (const auto level = OptionValue(split, "--level")) {
        arguments.level = PositiveNumber(*level);
    }
    arguments.moves = OptionValue(split, "--moves");
    arguments.movesFile = OptionValue(split, "--moves-file");
    arguments.clean = split.switches.contains("--clean");
    // Giving both move sources is reported only when there is no earlier problem.
    if (parsed.problem.empty() && arguments.moves && arguments.movesFile) {
        parsed.problem = "give either --moves or --moves-file";
    }
    return parsed;
}

// None when the file cannot be opened, is larger than MAX_MOVES_FILE (512 << 20 = 536870912
// bytes), or reads back fewer bytes than its size.
std::optional<std::string> ReadMovesFile(std::string_view path) {
    c_DiskFile file;
    if (!file.Open(std::string(path), OPEN_READ) || file.Size() > MAX_MOVES_FILE) {
        return std::nullopt;
    }
    // The buffer is sized from file.Size(), and the size check above keeps that within uint32_t
    // for the Read cast.
    std::string text(file.Size(), '\0');
    if (file.Read(text.data(), static_cast<uint32_t>(text.size())) != text.size()) {
        return std::nullopt;
    }
    if (text.starts_with(UTF8_MARK)) {
        text.erase(0, UTF8_MARK.size());
    }
    return text;
}

// Replays moves on a level slot, refusing a level that cannot be played.
r_ReplayResult ReplayOnLevel(c_SqrTrovaskLevel& level, int32_t number, std::string_view moves,
                             bool withClean) {
    // An unplayable level gets a result that carries only the formatted message with the level
    // number and its line span. Its moves are not replayed.
    const r_LevelValidation validation = ValidateLevel(level, false);
    if (!validation.Playable()) {
        r_ReplayResult refused;
        refused.error =
            FormatLevelMessage(validation.text, number, level.firstLine, level.lastLine);
        return refused;
    }
    return ReplayMoves(level, moves, withClean);
}

// "line" is written only for stored solutions, "error" only when there is one, and "clean" only
// with --clean, so the output lines differ in their keys.
void WriteReplay(std::ostream& out, int32_t level, std::optional<int32_t> line,
                 const r_ReplayResult& result, bool withClean) {
    c_JsonLine json;
    json.Number("level", level);
    if (line) {
        json.Number("line", *line);
    }
    json.Boolean("solved", result.solved)
        .Number("pushes", result.counters.pushes)
        .Number("moves", result.counters.moves)
        .Number("inlines", result.counters.inlines)
        .Number("changes", result.counters.changes)
        .Number("sessions", result.counters.sessions);
    if (!result.error.empty()) {
        json.Text("error", result.error);
    }
    if (withClean) {
        json.Text("clean", result.clean);
    }
    out << json.Finished() << '\n';
}

// The level number must already be checked against SlotCount by the caller. It is used as number -
// 1 into levels.
int ReplayGivenMoves(c_TrovaskCollection& collection, int32_t number, std::string_view moves,
                     bool withClean, std::ostream& out) {
    const r_ReplayResult result = ReplayOnLevel(*collection.levels[static_cast<size_t>(number - 1)],
                                                number, moves, withClean);
    WriteReplay(out, number, std::nullopt, result, withClean);
    return result.solved ? CLI_ALL_WELL : CLI_LEVEL_FAILED;
}

// Writes one line for each stored solution text, with the source line it came from. Any unsolved
// text makes the status CLI_LEVEL_FAILED. When no chosen level has a solution, the verb fails with
// a message, even though nothing else went wrong.
int ReplayStoredSolutions(c_TrovaskCollection& collection, std::optional<int32_t> onlyLevel,
                          std::string_view path, bool withClean, std::ostream& out,
                          std::ostream& err) {
    int status = CLI_ALL_WELL;
    bool anySolution = false;
    for (int32_t number = 1; number <= collection.SlotCount(); ++number) {
        if (onlyLevel && number != *onlyLevel) {
            continue;
        }
        c_SqrTrovaskLevel& level = *collection.levels[static_cast<size_t>(number - 1)];
        for (size_t solution = 0; solution < level.solutionTexts.size(); ++solution) {
            anySolution = true;
            const r_ReplayResult result =
                ReplayOnLevel(level, number, level.solutionTexts[solution], withClean);
            WriteReplay(out, number, level.solutionLines[solution], result, withClean);
            if (!result.solved) {
                status = CLI_LEVEL_FAILED;
            }
        }
    }
    if (!anySolution) {
        err << "drevalon-cli: " << path << ": no solution to replay\n";
        return CLI_LEVEL_FAILED;
    }
    return status;
}

// The moves file is read before the collection, so a bad moves path is reported without parsing
// the level file. Range checks come after the empty check, so SlotCount refers to a collection
// that has levels.
int Replay(std::span<const std::string_view> words, std::ostream& out, std::ostream& err) {
    const r_ParsedReplay parsed = ParseReplay(words);
    if (!parsed.problem.empty()) {
        return Usage(err, parsed.problem);
    }
    const r_ReplayArguments& arguments = parsed.arguments;
    std::optional<std::string> movesFromFile;
    if (arguments.movesFile) {
        movesFromFile = ReadMovesFile(*arguments.movesFile);
        if (!movesFromFile) {
            CannotOpen(err, *arguments.movesFile);
            return CLI_USAGE_ERROR;
        }
    }
    const std::unique_ptr<c_TrovaskCollection> collection =
        ReadCollectionFile(arguments.file, {true, true}, err);
    if (!collection) {
        return CLI_USAGE_ERROR;
    }
    if (ReportIfEmpty(*collection, arguments.file, err)) {
        return CLI_LEVEL_FAILED;
    }
    // SplitVerbWords already made sure the level is at least 1; only the upper bound is left to
    // check here.
    if (arguments.level && *arguments.level > collection->SlotCount()) {
        err << "drevalon-cli: " << arguments.file << " has no level " << *arguments.level << "\n";
        return CLI_USAGE_ERROR;
    }
    // ParseReplay refuses both move sources at once, so at most one of these two branches applies.
    // With neither, the stored solutions are replayed.
    if (movesFromFile) {
        return ReplayGivenMoves(*collection, arguments.level.value_or(1), *movesFromFile,
                                arguments.clean, out);
    }
    if (arguments.moves) {
        return ReplayGivenMoves(*collection, arguments.level.value_or(1), *arguments.moves,
                                arguments.clean, out);
    }
    return ReplayStoredSolutions(*collection, arguments.level, arguments.file, arguments.clean, out,
                                 err);
}

// level defaults to 1 and moves to empty text, which searches from the starting position. Leaving
// out box asks for a walk instead of a push.
struct r_PathArguments {
    std::string_view file;
    int32_t level = 1;
    std::string_view moves;
    bool throughBoxes = false;
    std::optional<std::string_view> box;
    std::optional<std::string_view> to;
};

struct r_ParsedPath {
    r_PathArguments arguments;
    std::string problem;
};

// ParseReplay allows all of its options to be absent, but here --to is required. Its absence is
// reported only when the words had no earlier problem.
r_ParsedPath ParsePath(std::span<const std::string_view> words) {
    const r_VerbWords split =
        SplitVerbWords(words, "path", {"--level", "--moves", "--box", "--to"}, {"--through-boxes"});
    r_ParsedPath parsed{{}, split.problem};
    r_PathArguments& arguments = parsed.arguments;
    arguments.file = split.file;
    if (const auto level = OptionValue(split, "--level")) {
        arguments.level = PositiveNumber(*level).value_or(0);
    }
    arguments.moves = OptionValue(split, "--moves").value_or("");
    arguments.box = OptionValue(split, "--box");
    arguments.to = OptionValue(split, "--to");
    arguments.throughBoxes = split.switches.contains("--through-boxes");
    if (parsed.problem.empty() && !arguments.to) {
        parsed.problem = "path needs --to COL,ROW";
    }
    return parsed;
}

// The grid cell of "COL,ROW", counted from 1 at the first character of the first board line;
// none when the text is no such pair or the cell lies outside the board.
std::optional<int32_t> BoardCell(const c_TrovaskLevel& level, std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int32_t> column = PositiveNumber(text.substr(0, comma));
    const std::optional<int32_t> row = PositiveNumber(text.substr(comma + 1));
    if (!column || !row || *column > InnerSize(level.width) || *row > InnerSize(level.height)) {
        return std::nullopt;
    }
    return *row * level.width + *column;
}

// The inverse of BoardCell: cell 27 on width 12 gives "3,2", so the output uses the same COL,ROW
// form as the input.
std::string CellText(const c_TrovaskLevel& level, int32_t cell) {
    return std::to_string(cell % level.width) + "," + std::to_string(cell / level.width);
}

// Asks the game's walk or push search on the position after the given moves.
int FindPath(std::span<const std::string_view> words, std::ostream& out, std::ostream& err) {
    const r_ParsedPath parsed = ParsePath(words);
    if (!parsed.problem.empty()) {
        return Usage(err, parsed.problem);
    }
    const r_PathArguments& arguments = parsed.arguments;
    const std::unique_ptr<c_TrovaskCollection> collection =
        ReadCollectionFile(arguments.file, {}, err);
    if (!collection) {
        return CLI_USAGE_ERROR;
    }
    if (arguments.level > collection->SlotCount()) {
        err << "drevalon-cli: " << arguments.file << " has no level " << arguments.level << "\n";
        return CLI_USAGE_ERROR;
    }
    c_SqrTrovaskLevel& level = *collection->levels[static_cast<size_t>(arguments.level - 1)];
    const r_LevelValidation validation = ValidateLevel(level, false);
    if (!validation.Playable()) {
        err << "drevalon-cli: "
            << FormatLevelMessage(validation.text, arguments.level, level.firstLine, level.lastLine)
            << "\n";
        return CLI_LEVEL_FAILED;
    }
    const std::optional<int32_t> to = BoardCell(level, *arguments.to);
    // -1 marks walk mode. BoardCell never returns it, since its smallest result is width + 1.
    const std::optional<int32_t> box =
        arguments.box ? BoardCell(level, *arguments.box) : std::optional<int32_t>(-1);
    if (!to || !box) {
        return Usage(err, "COL,ROW must name a cell of the board");
    }
    c_PlayState play;
    play.Reset(level.MakePlayCopy(SHAPE_VARIANT_NO_SPLIT));
    // A move text that fails still produces one JSON line, with found false and the error, rather
    // than a usage message.
    const std::string error = PlayMoveText(play, arguments.moves);
    if (!error.empty()) {
        out << c_JsonLine().Boolean("found", false).Text("error", error).Finished() << '\n';
        return CLI_LEVEL_FAILED;
    }
    const c_SqrTrovaskLevel& board = *play.Level();
    c_PathSearch search;
    std::string moves;
    c_JsonLine json;
    int32_t count = 0;
    // PushBox returns a negative count when no push path exists. "pushes" is clamped to 0 in that
    // case, while "found" keeps the outcome.
    if (*box >= 0) {
        count = search.PushBox(board.cells, board.width, board.man, *box, *to, moves,
                               arguments.throughBoxes);
        json.Text("from", CellText(board, board.man))
            .Text("box", CellText(board, *box))
            .Text("to", CellText(board, *to))
            .Boolean("found", count >= 0)
            .Number("pushes", std::max(count, 0));
    } else {
        count = search.WalkTo(board.cells, board.width, board.man, *to, moves,
                              arguments.throughBoxes ? WALK_THROUGH_BOXES : 0);
        json.Text("from", CellText(board, board.man))
            .Text("to", CellText(board, *to))
            .Boolean("found", count >= 0)
            .Number("steps", static_cast<int64_t>(moves.size()));
    }
    out << json.Text("moves", moves).Finished() << '\n';
    return count >= 0 ? CLI_ALL_WELL : CLI_LEVEL_FAILED;
}

// The level of a file written in orientation T as level text.
int TransformLevel(std::span<const std::string_view> words, std::ostream& out, std::ostream& err) {
    const r_VerbWords split = SplitVerbWords(words, "transform", {"--level", "--t"});
    if (!split.problem.empty()) {
        return Usage(err, split.problem);
    }
    // --level was checked by SplitVerbWords, so value_or(1) applies only when the option is
    // absent.
    const int32_t number = PositiveNumber(OptionValue(split, "--level").value_or("1")).value_or(1);
    const std::optional<std::string_view> t = OptionValue(split, "--t");
    if (!t) {
        return Usage(err, "transform needs --t");
    }
    // The transformation number must lie between 0 and TRANSFORMATION_COUNT - 1.
    const std::optional<int32_t> transformation = NumberInRange(*t, 0, TRANSFORMATION_COUNT - 1);
    if (!transformation) {
        return Usage(err, "--t needs a transformation from 0 to 7");
    }
    const std::unique_ptr<c_TrovaskCollection> collection = ReadCollectionFile(split.file, {}, err);
    if (!collection) {
        return CLI_USAGE_ERROR;
    }
    if (number > collection->SlotCount()) {
        err << "drevalon-cli: " << split.file << " has no level " << number << "\n";
        return CLI_USAGE_ERROR;
    }
    const c_SqrTrovaskLevel& level = *collection->levels[static_cast<size_t>(number - 1)];
    // The level is not validated here, so any level that has cells can be transformed. A slot
    // without cells is refused because there is nothing to turn.
    if (level.cells.empty()) {
        err << "drevalon-cli: " << split.file << ": level " << number << " has no board\n";
        return CLI_LEVEL_FAILED;
    }
    // The turned board carries its own width and height, which WriteText uses instead of the
    // level's. The text goes to out as level text, not as a JSON line.
    const r_Board turned = TransformBoard(level.cells, level.width, level.height,
                                          static_cast<uint8_t>(*transformation));
    c_StringFile text;
    level.WriteText(text, turned.cells, turned.width, turned.height, WRITE_KEYWORDS);
    out << text.text;
    return CLI_ALL_WELL;
}

} // namespace

// "P,M,I,C,S": how many solutions to preserve for each measure.
std::optional<r_RetentionCounts> ParseKeep(std::string_view text) {
    r_RetentionCounts counts;
    for (size_t measure = 0; measure < counts.preserved.size(); ++measure) {
        const size_t comma = text.find(',');
        const bool last = measure + 1 == counts.preserved.size();
        if ((comma == std::string_view::npos) != last) {
            return std::nullopt;
        }
        const std::optional<int32_t> count =
            NumberInRange(text.substr(0, comma), 0, MAX_PRESERVED_SOLUTIONS);
        if (!count) {
            return std::nullopt;
        }
        counts.preserved[measure] = *count;
        text.remove_prefix(last ? text.size() : comma + 1);
    }
    return counts;
}

namespace {

// Stores every solution of a level in its store; returns the number that failed.
int32_t StoreLevelSolutions(c_SqrTrovaskLevel& level, int32_t number,
                            const r_RetentionCounts& counts, std::ostream& err) {
    int32_t failed = 0;
    for (size_t index = 0; index < level.solutionTexts.size(); ++index) {
        const std::string where = "drevalon-cli: level " + std::to_string(number) + ", line " +
                                  std::to_string(level.solutionLines[index]) + ": ";
        const r_RunLengthResult expanded = ExpandRunLength(level.solutionTexts[index]);
        auto record = std::make_shared<c_TrovaskSolution>();
        // Numbered from 1 by its position in solutionTexts; BestSolutionJson relies on this to
        // find the source line again.
        record->number = static_cast<int32_t>(index) + 1;
        const auto report = [&](std::string_view message) {
            std::string text(message);
            // Keeps a multi-line message on the single err line that carries the prefix.
            std::replace(text.begin(), text.end(), '\n', ' ');
            err << where << text << "\n";
        };
        if (!expanded.Ok()) {
            err << where << RunLengthErrorText(expanded.error) << "\n";
            ++failed;
        } else if (!StoreMovesIntoSolution(level, *record, expanded.moves, nullptr, true, report)) {
            ++failed;
        } else {
            AddToStore(level, record, counts);
        }
    }
    return failed;
}

// Looks up the source line with best.number - 1, so it needs a record numbered by
// StoreLevelSolutions for this same level.
c_JsonLine BestSolutionJson(const c_TrovaskSolution& best, const c_TrovaskLevel& level) {
    c_JsonLine json;
    json.Number("index", best.number)
        .Number("line", level.solutionLines[static_cast<size_t>(best.number - 1)]);
    for (int measure = 0; measure < MEASURE_COUNT; ++measure) {
        json.Number(MEASURE_NAMES[static_cast<size_t>(measure)],
                    best.counters.Measure(static_cast<E_MEASURE>(measure)));
    }
    return json;
}

// The best stored solutions of each level by the five measures.
int BestSolutions(std::span<const std::string_view> words, std::ostream& out, std::ostream& err) {
    const r_VerbWords split = SplitVerbWords(words, "best", {"--level", "--keep"});
    if (!split.problem.empty()) {
        return Usage(err, split.problem);
    }
    const std::string_view file = split.file;
    const std::optional<std::string_view> levelText = OptionValue(split, "--level");
    const std::optional<int32_t> onlyLevel =
        levelText ? PositiveNumber(*levelText) : std::optional<int32_t>();
    r_RetentionCounts counts;
    if (const auto keepText = OptionValue(split, "--keep")) {
        const std::optional<r_RetentionCounts> keep = ParseKeep(*keepText);
        if (!keep) {
            return Usage(err, "--keep needs five counts from 0 to 10000: P,M,I,C,S");
        }
        counts = *keep;
    }
    const std::unique_ptr<c_TrovaskCollection> collection =
        ReadCollectionFile(file, {true, true}, err);
    if (!collection) {
        return CLI_USAGE_ERROR;
    }
    if (onlyLevel && *onlyLevel > collection->SlotCount()) {
        err << "drevalon-cli: " << file << " has no level " << *onlyLevel << "\n";
        return CLI_USAGE_ERROR;
    }
    int status = CLI_ALL_WELL;
    for (int32_t number = 1; number <= collection->SlotCount(); ++number) {
        if (onlyLevel && number != *onlyLevel) {
            continue;
        }
        c_SqrTrovaskLevel& level = *collection->levels[static_cast<size_t>(number - 1)];
        c_JsonLine json;
        json.Number("level", number)
            .Number("solutions", static_cast<int64_t>(level.solutionTexts.size()));
        const r_LevelValidation validation = ValidateLevel(level, false);
        // An unplayable level still gets a line, with its number, solution count and the formatted
        // error, and the remaining levels continue.
        if (!validation.Playable()) {
            status = CLI_LEVEL_FAILED;
            out << json.Text("error", FormatLevelMessage(validation.text, number, level.firstLine,
                                                         level.lastLine))
                       .Finished()
                << '\n';
            continue;
        }
        const int32_t failed = StoreLevelSolutions(level, number, counts, err);
        if (failed > 0) {
            status = CLI_LEVEL_FAILED;
        }
        json.Number("failed", failed);
        for (int measure = 0; measure < MEASURE_COUNT; ++measure) {
            const t_SolutionList& best =
                level.SolutionStore().Best(static_cast<E_MEASURE>(measure));
            // A measure with no stored solution is left out of the line rather than written as
            // empty.
            if (!best.empty()) {
                json.Object(MEASURE_NAMES[static_cast<size_t>(measure)],
                            BestSolutionJson(*best.front(), level));
            }
        }
        out << json.Finished() << '\n';
    }
    return status;
}

} // namespace

// With no words at all, the verb is missing. Only help writes the usage text to out with
// CLI_ALL_WELL; an unknown verb writes it to err.
int RunCli(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) {
        return Usage(err, "a verb is needed");
    }
    const std::string_view verb = arguments.front();
    const std::span<const std::string_view> rest = arguments.subspan(1);
    if (verb == "levels") {
        return ListLevels(rest, out, err);
    }
    if (verb == "replay") {
        return Replay(rest, out, err);
    }
    if (verb == "path") {
        return FindPath(rest, out, err);
    }
    if (verb == "transform") {
        return TransformLevel(rest, out, err);
    }
    if (verb == "db") {
        return RunDbCommand(rest, out, err);
    }
    if (verb == "best") {
        return BestSolutions(rest, out, err);
    }
    if (verb == "help" || verb == "--help") {
        out << USAGE;
        return CLI_ALL_WELL;
    }
    return Usage(err, "unknown verb " + std::string(verb));
}
