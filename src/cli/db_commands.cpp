/*
 * Runs the db verbs on a player file held as a c_TrovFile. add reads a collection and replays each
 * stored solution text of its levels. It offers each text that solves its level to the player file
 * through AddSolvingMoves and writes one JSON line per text. list walks the stored levels with
 * ForEachStoredLevel and writes each one with its solutions. check runs CheckTrovFile and writes a
 * single JSON line with the errors found. Usage, CannotOpen, ReadCollectionFile, NumberInRange and
 * ParseKeep come from the shared CLI support.
 */
#include "cli/db_commands.h"

#include "cli/cli_commands.h"
#include "cli/cli_support.h"
#include "cli/json_line.h"
#include "cli/move_replay.h"
#include "core/normalised_level.h"
#include "core/packed_board.h"
#include "core/run_length.h"
#include "core/solution_store.h"
#include "storage/collection.h"
#include "storage/collection_reader.h"
#include "storage/trov_file_check.h"
#include "storage/trov_solutions.h"
#include "storage/trov_stored_level.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace {

// The count kept for every measure when db add is given no --keep.
constexpr int32_t kDefaultKept = 10;

struct r_DbAddArguments {
    std::string_view playerFile;
    std::string_view collectionFile;
    std::optional<int32_t> level;
    r_RetentionCounts counts;
};

// Uses its own parser instead of SplitVerbWords because it takes two bare words: the player file
// first, then the collection. Each option is checked as soon as it is read, and the first problem
// is reported through problem. A repeated option keeps its last value.
std::optional<r_DbAddArguments> ParseAdd(std::span<const std::string_view> words,
                                         std::string& problem) {
    r_DbAddArguments arguments;
    arguments.counts.preserved.fill(kDefaultKept);
    std::vector<std::string_view> files;
    for (size_t index = 0; index < words.size(); ++index) {
        const std::string_view word = words[index];
        if ((word == "--level" || word == "--keep") && index + 1 == words.size()) {
            problem = std::string(word) + " needs a value";
            return std::nullopt;
        }
        if (word == "--level") {
            arguments.level = NumberInRange(words[++index], 1, INT32_MAX);
            if (!arguments.level) {
                problem = "--level needs a level number from 1 on";
                return std::nullopt;
            }
        } else if (word == "--keep") {
            const std::optional<r_RetentionCounts> counts = ParseKeep(words[++index]);
            if (!counts) {
                problem = "--keep needs five counts from 0 to 10000, as P,M,I,C,S";
                return std::nullopt;
            }
            arguments.counts = *counts;
        } else if (word.starts_with("--")) {
            problem = "unexpected argument " + std::string(word);
            return std::nullopt;
        } else {
            files.push_back(word);
        }
    }
    if (files.size() != 2) {
        problem = "db add needs a player file and a collection file";
        return std::nullopt;
    }
    arguments.playerFile = files[0];
    arguments.collectionFile = files[1];
    return arguments;
}

// Opens the player file (without its key map); a missing file is created when allowed.
bool OpenPlayerFile(c_TrovFile& file, std::string_view path, bool createWhenMissing,
                    std::ostream& err) {
    const std::string name(path);
    std::error_code error;
    const int result = createWhenMissing && !std::filesystem::exists(name, error)
                           ? file.Create(name)
                           : file.Open(name, TROV_OPEN_WITHOUT_KEYS);
    if (result != TROV_OPEN_OK) {
        CannotOpen(err, path);
        return false;
    }
    return true;
}

// The five measures, of a stored record or of a replay.
template <typename t_Counters> void WriteMeasures(c_JsonLine& json, const t_Counters& counters) {
    json.Number("pushes", counters.pushes)
        .Number("moves", counters.moves)
        .Number("inlines", counters.inlines)
        .Number("changes", counters.changes)
        .Number("sessions", counters.sessions);
}

// Replays one solution text of a level and, when it solves the level, adds it to the file as
// solving the level in the game does. False when the solution does not solve the level. The
// measures written are those of the stored record (counted on the normalised board, from its man
// cell), or of the replay when no record could be made.
bool AddOneSolution(c_TrovFile& file, c_SqrTrovaskLevel& level, int32_t number, int32_t line,
                    std::string_view text, const r_RetentionCounts& counts, std::ostream& out,
                    std::ostream& err) {
    const r_RunLengthResult expanded = ExpandRunLength(text);
    // A text that fails to expand is not replayed; a value-initialised result is used in its
    // place.
    const r_ReplayResult replay =
        expanded.Ok() ? ReplayMoves(level, expanded.moves) : r_ReplayResult{};
    const bool solved = replay.solved;
    const r_OfferedSolution offered =
        solved ? AddSolvingMoves(
                     file, level, counts, expanded.moves,
                     [&](std::string_view message) { err << "drevalon-cli: " << message << "\n"; })
               : r_OfferedSolution{};
    c_JsonLine json;
    json.Number("level", number).Number("line", line).Text("hash", LevelHashCode(level));
    // "stored" follows the file's answer, so a text that solves the level can still be reported as
    // not stored.
    json.Boolean("stored", offered.kept);
    if (offered.record) {
        WriteMeasures(json, offered.record->counters);
    } else {
        WriteMeasures(json, replay.counters);
    }
    out << json.Finished() << '\n';
    return solved;
}

// The collection is read before the player file is opened, so an unreadable collection never leads
// to a new player file being created. Every stored solution text of each chosen level is offered,
// and any that fails to solve makes the status CLI_LEVEL_FAILED.
int AddCollection(std::span<const std::string_view> words, std::ostream& out, std::ostream& err) {
    std::string problem;
    const std::optional<r_DbAddArguments> arguments = ParseAdd(words, problem);
    if (!arguments) {
        return Usage(err, problem);
    }
    const std::unique_ptr<c_TrovaskCollection> read =
        ReadCollectionFile(arguments->collectionFile, {true, true}, err);
    if (!read) {
        return CLI_USAGE_ERROR;
    }
    c_TrovaskCollection& collection = *read;
    c_TrovFile file;
    if (!OpenPlayerFile(file, arguments->playerFile, true, err)) {
        return CLI_USAGE_ERROR;
    }
    int status = CLI_ALL_WELL;
    for (int32_t number = 1; number <= collection.SlotCount(); ++number) {
        if (arguments->level && number != *arguments->level) {
            continue;
        }
        c_SqrTrovaskLevel& level = *collection.levels[static_cast<size_t>(number - 1)];
        for (size_t index = 0; index < level.solutionTexts.size(); ++index) {
            if (!AddOneSolution(file, level, number, level.solutionLines[index],
                                level.solutionTexts[index], arguments->counts, out, err)) {
                status = CLI_LEVEL_FAILED;
            }
        }
    }
    return status;
}

std::string SolutionsJson(c_TrovFile& file, r_StoredLevel& stored) {
    // A head offset of 0 means the level has no list, which gives "[]".
    const uint32_t head = file.ListHeadOffset(stored.offset);
    const std::optional<t_TrovListEntries> entries = head ? file.ReadList(head) : std::nullopt;
    std::string json = "[";
    for (const uint32_t entry : entries.value_or(t_TrovListEntries{})) {
        const std::optional<r_TrovSolutionRecord> record =
            entry & 1 ? std::nullopt : file.ReadSolution(entry);
        if (!record) {
            continue;
        }
        const std::optional<std::string> moves =
            stored.level ? SolvingMoveText(*stored.level, record->moves) : std::nullopt;
        // The move text takes the name "moves", so the measures go into an object of their own.
        c_JsonLine measures;
        WriteMeasures(measures, SolutionFromRecord(*record)->counters);
        c_JsonLine solution;
        solution.Object("measures", measures).Text("moves", moves.value_or(""));
        // A comma goes before every element except the first, which is found by the array still
        // being just "[".
        json += (json.size() > 1 ? "," : "") + solution.Finished();
    }
    return json + "]";
}

// The file is opened but never created. A stored level without a board is listed with 0 columns
// and rows, and its hash is computed from those zeros.
int ListPlayerFile(std::span<const std::string_view> words, std::ostream& out, std::ostream& err) {
    if (words.size() != 1) {
        return Usage(err, "db list needs one player file");
    }
    c_TrovFile file;
    if (!OpenPlayerFile(file, words[0], false, err)) {
        return CLI_USAGE_ERROR;
    }
    const bool walked = ForEachStoredLevel(file, [&](r_StoredLevel& stored) {
        const r_NormalisedForm* form = stored.level ? &NormalisedForm(*stored.level) : nullptr;
        const int32_t cols = form ? form->width : 0;
        const int32_t rows = form ? form->height : 0;
        c_JsonLine json;
        json.Number("checksum", stored.checksum)
            .Text("hash", HashCodeText(stored.checksum, cols, rows))
            .Number("cols", cols)
            .Number("rows", rows)
            .Json("solutions", SolutionsJson(file, stored));
        out << json.Finished() << '\n';
    });
    // Lines already written for the levels walked before the failure stay on out.
    if (!walked) {
        err << "drevalon-cli: " << words[0] << ": the level tree cannot be read\n";
        return CLI_LEVEL_FAILED;
    }
    return CLI_ALL_WELL;
}

// Opens with OpenForReading instead of OpenPlayerFile. An open failure becomes an entry in the
// error list, with the numeric result, rather than a usage error. This way the output is always
// exactly one JSON line, and the status is CLI_LEVEL_FAILED whenever the list is not empty.
int CheckPlayerFile(std::span<const std::string_view> words, std::ostream& out, std::ostream& err) {
    if (words.size() != 1) {
        return Usage(err, "db check needs one player file");
    }
    c_TrovFile file;
    std::vector<std::string> errors;
    const int opened = file.OpenForReading(std::string(words[0]));
    if (opened != TROV_OPEN_OK) {
        errors.push_back("Can not open file <" + std::string(words[0]) + "> (" +
                         std::to_string(opened) + ")");
    } else {
        errors = CheckTrovFile(file);
    }
    std::string list = "[";
    for (const std::string& error : errors) {
        list += (list.size() > 1 ? "," : "") + JsonString(error);
    }
    c_JsonLine json;
    json.Boolean("ok", errors.empty()).Json("errors", list + "]");
    out << json.Finished() << '\n';
    return errors.empty() ? CLI_ALL_WELL : CLI_LEVEL_FAILED;
}

} // namespace

// The first word picks add, list or check, and the remaining words go to that verb. An empty list
// or an unknown word ends in Usage.
int RunDbCommand(std::span<const std::string_view> words, std::ostream& out, std::ostream& err) {
    if (words.empty()) {
        return Usage(err, "db needs add, list or check");
    }
    const std::string_view verb = words.front();
    const std::span<const std::string_view> rest = words.subspan(1);
    if (verb == "add") {
        return AddCollection(rest, out, err);
    }
    if (verb == "list") {
        return ListPlayerFile(rest, out, err);
    }
    if (verb == "check") {
        return CheckPlayerFile(rest, out, err);
    }
    return Usage(err, "unknown db verb " + std::string(verb));
}
