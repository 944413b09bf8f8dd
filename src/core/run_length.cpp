#include "core/run_length.h"

#include "core/move_letters.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <vector>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

struct r_ScanFailure {
    E_RUN_LENGTH_ERROR error = RLE_OK;
    size_t position = 0;
};

// Walks the syntax of a run-length text and hands letters and groups with their counts to a sink.
// The sink may refuse an event with an error; the first error ends the walk. Iterative, with the
// nesting bounded, so no input can exhaust the stack.
template <class Sink> r_ScanFailure ScanRunLength(std::string_view text, Sink& sink) {
    std::array<size_t, MAX_RUN_LENGTH_NESTING> openPositions{};
    int depth = 0;
    uint64_t count = 0;
    bool counting = false;
    size_t countStart = 0;

    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            if (!counting) {
                counting = true;
                countStart = i;
                count = 0;
            }
            count = count * 10 + static_cast<uint64_t>(c - '0');
            if (count > MAX_HISTORY_MOVES) {
                return {RLE_COUNT_TOO_LARGE, countStart};
            }
            continue;
        }
        const uint64_t repeat = counting ? count : 1;
        if (counting && repeat == 0) {
            return {RLE_ZERO_COUNT, countStart};
        }
        E_RUN_LENGTH_ERROR refused = RLE_OK;
        if (IsMoveLetter(c) && (static_cast<uint8_t>(c) & MOVE_MARK_BIT) == 0) {
            refused = sink.Letter(c, repeat);
        } else if (c == '(') {
            if (depth == MAX_RUN_LENGTH_NESTING) {
                return {RLE_NESTING_TOO_DEEP, i};
            }
            openPositions[depth++] = i;
            refused = sink.Open(repeat);
        } else if (c != ')' && !IsWhiteSpace(c)) {
            return {RLE_BAD_CHARACTER, i};
        } else if (counting) {
            return {RLE_DANGLING_COUNT, countStart};
        } else if (c == ')') {
            if (depth == 0) {
                return {RLE_UNEXPECTED_CLOSE, i};
            }
            --depth;
            refused = sink.Close();
        }
        if (refused != RLE_OK) {
            return {refused, i};
        }
        counting = false;
    }
    if (counting) {
        return {RLE_DANGLING_COUNT, countStart};
    }
    if (depth > 0) {
        return {RLE_MISSING_CLOSE, openPositions[depth - 1]};
    }
    return {};
}

// Adds up the expanded length level by level. Every partial length is kept at or below the
// ceiling and every count is too, so the products fit into 64 bits.
class c_ExpandedLength {
public:
    E_RUN_LENGTH_ERROR Letter(char, uint64_t repeat) { return Add(repeat); }

    E_RUN_LENGTH_ERROR Open(uint64_t repeat) {
        levels_[++depth_] = {0, repeat};
        return RLE_OK;
    }

    E_RUN_LENGTH_ERROR Close() {
        const r_Level group = levels_[depth_--];
        return Add(group.length * group.repeat);
    }

    uint64_t Total() const { return levels_[0].length; }

private:
    struct r_Level {
        uint64_t length = 0;
        uint64_t repeat = 1;
    };

    E_RUN_LENGTH_ERROR Add(uint64_t length) {
        levels_[depth_].length += length;
        return levels_[depth_].length > MAX_HISTORY_MOVES ? RLE_TOO_LONG : RLE_OK;
    }

    std::array<r_Level, MAX_RUN_LENGTH_NESTING + 1> levels_{};
    int depth_ = 0;
};

// Writes the expansion into a string whose final length is already reserved: a closed group is
// copied from the output itself, so nested groups cost no recursion and no temporary strings.
class c_Expander {
public:
    explicit c_Expander(std::string& out) : out_(out) {}

    E_RUN_LENGTH_ERROR Letter(char c, uint64_t repeat) {
        out_.append(static_cast<size_t>(repeat), c);
        return RLE_OK;
    }

    E_RUN_LENGTH_ERROR Open(uint64_t repeat) {
        groups_[depth_++] = {out_.size(), repeat};
        return RLE_OK;
    }

    E_RUN_LENGTH_ERROR Close() {
        const r_Group group = groups_[--depth_];
        const size_t total = (out_.size() - group.start) * static_cast<size_t>(group.repeat);
        // The copies made so far are copied again, so that a large count costs a few dozen
        // copies rather than one per repeat.
        for (size_t done = out_.size() - group.start; done > 0 && done < total;
             done = out_.size() - group.start) {
            out_.append(out_.data() + group.start, std::min(done, total - done));
        }
        return RLE_OK;
    }

private:
    struct r_Group {
        size_t start = 0;
        uint64_t repeat = 1;
    };

    std::string& out_;
    std::array<r_Group, MAX_RUN_LENGTH_NESTING> groups_{};
    int depth_ = 0;
};

// Line breaks become "|" (spaces directly before one are dropped), other spaces "-"; the line
// breaks at the end go before runs are counted, so that no count is left without its character.
std::string MapLineBreaksAndSpaces(std::string_view moves) {
    std::string text;
    text.reserve(moves.size());
    for (const char c : moves) {
        if (c == '\r') {
            continue;
        }
        if (c == '\n') {
            while (!text.empty() && text.back() == '-') {
                text.pop_back();
            }
            text.push_back('|');
        } else {
            text.push_back(c == ' ' ? '-' : c);
        }
    }
    while (!text.empty() && text.back() == '|') {
        text.pop_back();
    }
    return text;
}

void AppendNumber(std::string& text, uint64_t value) {
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    text.append(digits.data(), result.ptr);
}

std::string CollapseRuns(std::string_view text) {
    std::string collapsed;
    collapsed.reserve(text.size());
    for (size_t start = 0; start < text.size();) {
        size_t end = start + 1;
        while (end < text.size() && text[end] == text[start]) {
            ++end;
        }
        const size_t run = end - start;
        if (run >= 3) {
            AppendNumber(collapsed, run);
            collapsed.push_back(text[start]);
        } else {
            collapsed.append(run, text[start]);
        }
        start = end;
    }
    return collapsed;
}

// A unit ends with its first character that is neither a digit nor inside parentheses, so a
// count or a group belongs to the unit that follows it. Returns the start of every unit and, last,
// the length of the text.
std::vector<size_t> UnitBounds(std::string_view text) {
    std::vector<size_t> bounds{0};
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0 && !IsDigit(c)) {
            bounds.push_back(i + 1);
        }
    }
    if (bounds.back() != text.size()) {
        bounds.push_back(text.size());
    }
    return bounds;
}

struct r_Fold {
    size_t units = 0;  // units in one copy
    size_t length = 0; // characters in one copy
    size_t copies = 0;
    int64_t gain = 0;
};

size_t CountCopies(std::string_view text, size_t start, size_t length) {
    size_t copies = 1;
    while (start + (copies + 1) * length <= text.size() &&
           std::memcmp(text.data() + start, text.data() + start + copies * length, length) == 0) {
        ++copies;
    }
    return copies;
}

constexpr size_t LONGEST_FOLD_PERIOD = 9;
constexpr size_t SHORTEST_FOLD_PERIOD = 2;
constexpr int64_t FOLD_COST = 3;

// The period of units starting at unit `first` whose back-to-back copies save the most;
// on equal gain the longer period wins. gain 0 when none saves anything.
r_Fold BestFold(std::string_view text, const std::vector<size_t>& bounds, size_t first) {
    const size_t unitCount = bounds.size() - 1;
    r_Fold best;
    for (size_t units = LONGEST_FOLD_PERIOD; units >= SHORTEST_FOLD_PERIOD; --units) {
        if (first + units > unitCount) {
            continue;
        }
        const size_t length = bounds[first + units] - bounds[first];
        const size_t copies = CountCopies(text, bounds[first], length);
        const auto gain =
            static_cast<int64_t>(length) * static_cast<int64_t>(copies - 1) - FOLD_COST;
        if (gain > best.gain) {
            best = {units, length, copies, gain};
        }
    }
    return best;
}

// One pass over the text; returns the folded text.
std::string FoldRepeats(std::string_view text) {
    const std::vector<size_t> bounds = UnitBounds(text);
    const size_t unitCount = bounds.size() - 1;
    std::string folded;
    folded.reserve(text.size());
    const auto copyUnit = [&](size_t unit) {
        if (unit < unitCount) {
            folded.append(text.substr(bounds[unit], bounds[unit + 1] - bounds[unit]));
        }
    };
    for (size_t unit = 0; unit < unitCount;) {
        const r_Fold fold = BestFold(text, bounds, unit);
        if (fold.gain > 0) {
            AppendNumber(folded, fold.copies);
            folded.push_back('(');
            folded.append(text.substr(bounds[unit], fold.length));
            folded.push_back(')');
            // The group now belongs to the unit that follows the copies.
            unit += fold.units * fold.copies;
        }
        copyUnit(unit);
        ++unit;
    }
    return folded;
}

} // namespace

r_RunLengthResult ExpandRunLength(std::string_view text) {
    r_RunLengthResult result;
    c_ExpandedLength length;
    if (const r_ScanFailure failure = ScanRunLength(text, length); failure.error != RLE_OK) {
        result.error = failure.error;
        result.position = failure.position;
        return result;
    }
    result.moves.reserve(static_cast<size_t>(length.Total()));
    c_Expander expander(result.moves);
    ScanRunLength(text, expander);
    return result;
}

std::string_view RunLengthErrorText(E_RUN_LENGTH_ERROR error) {
    switch (error) {
    case RLE_OK:
        return "no error";
    case RLE_BAD_CHARACTER:
        return "character that is not a move letter, digit or parenthesis";
    case RLE_MISSING_CLOSE:
        return "group opened with \"(\" is not closed";
    case RLE_UNEXPECTED_CLOSE:
        return "\")\" without an open group";
    case RLE_DANGLING_COUNT:
        return "count not followed by a move letter or \"(\"";
    case RLE_ZERO_COUNT:
        return "count of 0";
    case RLE_COUNT_TOO_LARGE:
        return "count too large";
    case RLE_NESTING_TOO_DEEP:
        return "groups nested too deep";
    case RLE_TOO_LONG:
        return "moves too long when expanded";
    }
    return "unknown error";
}

std::string WriteRunLength(std::string_view moves) {
    std::string text = CollapseRuns(MapLineBreaksAndSpaces(moves));
    for (;;) {
        std::string folded = FoldRepeats(text);
        if (folded.size() == text.size()) {
            return folded;
        }
        text = std::move(folded);
    }
}
