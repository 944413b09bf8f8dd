/*
 * Reads a level's keyword lines and move lines into its fields. ReadKeyword recognises title,
 * author, collection, mouse, man positions and solution keys, and passes any other key to the
 * virtual HandleUnknownKeyword, which the status level overrides to keep its file, level and moves
 * values. Solution keys and bare move lines both go through AppendSolutionMoves. It records the
 * line number of each move line, so that a move line on the very next line is joined to the
 * previous solution instead of starting a new one.
 */
#include "core/level.h"
#include "storage/ascii_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace {

constexpr std::string_view PLAIN_MOVE_CHARACTERS = "lurdLURD";
// Adds digits and parentheses, so text such as "3(lu)R" counts as moves only when acceptRunLengths
// is set.
constexpr std::string_view RUN_LENGTH_MOVE_CHARACTERS = "lurdLURD0123456789()";
constexpr std::string_view SOLUTION_KEY = "SOLUTION";

bool IsMoveText(std::string_view text, const r_LevelTextOptions& options) {
    const std::string_view allowed =
        options.acceptRunLengths ? RUN_LENGTH_MOVE_CHARACTERS : PLAIN_MOVE_CHARACTERS;
    // Empty text is never moves, so a blank line or a solution key with nothing after it is not
    // taken.
    return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

// "SOLUTION" alone or followed by a space or "(", as in "Solution (2)".
bool IsSolutionKey(std::string_view key) {
    // Only the prefix is compared, ignoring case; the character after it decides, so "SOLUTIONS"
    // is refused while "SOLUTION (2)" is accepted.
    if (key.size() < SOLUTION_KEY.size() ||
        !EqualsIgnoringCase(key.substr(0, SOLUTION_KEY.size()), SOLUTION_KEY)) {
        return false;
    }
    return key.size() == SOLUTION_KEY.size() || key[SOLUTION_KEY.size()] == ' ' ||
           key[SOLUTION_KEY.size()] == '(';
}

// The first value wins: a second "Title:" line for the same level leaves the first title in place.
void StoreIfEmpty(std::string& field, std::string_view value) {
    if (field.empty()) {
        field = value;
    }
}

std::optional<uint8_t> MouseSetting(std::string_view value) {
    if (EqualsIgnoringCase(value, "OFF")) {
        return MOUSE_OFF;
    }
    if (EqualsIgnoringCase(value, "ON")) {
        return MOUSE_ON;
    }
    // Any other value leaves mouse unchanged and makes ReadKeyword report the line as not
    // recognised.
    return std::nullopt;
}

// Appends every whole integer of a comma-separated list; anything else in the list is skipped.
void AppendIntegerList(std::string_view list, std::vector<int32_t>& numbers) {
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view item = TrimSpacesAndTabs(list.substr(0, comma));
        int32_t number = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), number);
        // from_chars must consume the whole item: in "3, 4x, 7" the item "4x" stops early and is
        // skipped, giving 3 and 7.
        if (!item.empty() && error == std::errc() && end == item.data() + item.size()) {
            numbers.push_back(number);
        }
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
}

// The number formed by the leading decimal digits; 0 when there are none or they overflow.
int32_t LeadingNumber(std::string_view text) {
    // find_first_not_of gives npos when every character is a digit, and min clamps that to the
    // size. For "12a" digits is 2, giving 12; for "a" digits is 0, from_chars fails and the result
    // is 0.
    const size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
    int32_t number = 0;
    const auto result = std::from_chars(text.data(), text.data() + digits, number);
    return result.ec == std::errc() ? number : 0;
}

} // namespace

bool c_TrovaskLevel::ReadKeyword(std::string_view key, std::string_view value, int32_t lineNumber,
                                 const r_LevelTextOptions& options) {
    if (EqualsIgnoringCase(key, "TITLE")) {
        StoreIfEmpty(title, value);
        return true;
    }
    if (EqualsIgnoringCase(key, "AUTHOR")) {
        StoreIfEmpty(author, value);
        return true;
    }
    if (EqualsIgnoringCase(key, "COLLECTION")) {
        StoreIfEmpty(collection, value);
        return true;
    }
    if (EqualsIgnoringCase(key, "MOUSE")) {
        const std::optional<uint8_t> setting = MouseSetting(value);
        if (setting) {
            mouse = *setting;
        }
        // A value other than ON or OFF makes the line unrecognised, so the reader does not echo
        // it.
        return setting.has_value();
    }
    if (EqualsIgnoringCase(key, "MANPOSITIONS")) {
        if (options.wantSolutions) {
            AppendIntegerList(value, manPositions);
        }
        // When solutions are not wanted the line is neither stored nor reported as recognised.
        return options.wantSolutions;
    }
    if (IsSolutionKey(key)) {
        const std::string_view moves = TrimSpacesAndTabs(value);
        // A solution key without valid moves returns false and, unlike other unknown keys, never
        // reaches HandleUnknownKeyword.
        if (!options.wantSolutions || !IsMoveText(moves, options)) {
            return false;
        }
        AppendSolutionMoves(moves, lineNumber, false);
        return true;
    }
    // The override sees the key, but the line is still reported as not recognised.
    HandleUnknownKeyword(key, value);
    return false;
}

bool c_TrovaskLevel::ReadMoveLine(std::string_view line, int32_t lineNumber,
                                  const r_LevelTextOptions& options) {
    const std::string_view moves = TrimSpacesAndTabs(line);
    if (!options.wantSolutions || !IsMoveText(moves, options)) {
        return false;
    }
    const bool continuesLast =
        !solutionTexts.empty() && lastSolutionLine_ != 0 && lineNumber == lastSolutionLine_ + 1;
    AppendSolutionMoves(moves, lineNumber, continuesLast);
    return true;
}

void c_TrovaskLevel::AppendSolutionMoves(std::string_view moves, int32_t lineNumber,
                                         bool continuesLast) {
    if (continuesLast) {
        // Appended with no separator, so a solution spread over lines reads as one move string;
        // solutionLines keeps only the number of its first line.
        solutionTexts.back() += moves;
    } else {
        solutionTexts.emplace_back(moves);
        solutionLines.push_back(lineNumber);
    }
    // Updated on both paths so that a run of consecutive lines keeps extending the same solution.
    lastSolutionLine_ = lineNumber;
}

void c_SqrTrovaskLevelStatus::HandleUnknownKeyword(std::string_view key, std::string_view value) {
    if (EqualsIgnoringCase(key, "FILE")) {
        fileName = value;
        // A new file resets the level number, so a number read for an earlier file does not carry
        // over.
        levelNumber = 0;
    } else if (EqualsIgnoringCase(key, "LEVEL")) {
        levelNumber = LeadingNumber(value);
    } else if (EqualsIgnoringCase(key, "MOVES")) {
        moves = value;
    }
}
