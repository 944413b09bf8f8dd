#include "input/keywords.h"

#include <algorithm>

namespace {

// Case folding to lower case, as the classic case-insensitive string compare does, so that names
// with '_' sort before letters in case-insensitive tables.
unsigned char foldCase(unsigned char ch) {
    return (ch >= 'A' && ch <= 'Z') ? static_cast<unsigned char>(ch - 'A' + 'a') : ch;
}

} // namespace

c_KeyWords::c_KeyWords(bool ignoreCase, int32_t initialCapacity)
    : ignoreCase(ignoreCase), initialCapacity(std::max<int32_t>(initialCapacity, 1)) {}

unsigned char c_KeyWords::comparable(char ch) const {
    const auto byte = static_cast<unsigned char>(ch);
    return ignoreCase ? foldCase(byte) : byte;
}

std::size_t c_KeyWords::commonPrefixLength(std::string_view left, std::string_view right) const {
    const std::size_t shorter = std::min(left.size(), right.size());
    std::size_t length = 0;
    while (length < shorter && comparable(left[length]) == comparable(right[length])) {
        ++length;
    }
    return length;
}

int c_KeyWords::compareNames(std::string_view left, std::string_view right) const {
    const std::size_t common = commonPrefixLength(left, right);
    if (common < left.size() && common < right.size()) {
        return comparable(left[common]) < comparable(right[common]) ? -1 : 1;
    }
    if (left.size() == right.size()) {
        return 0;
    }
    return left.size() < right.size() ? -1 : 1;
}

std::size_t c_KeyWords::lowerBound(std::string_view name) const {
    const auto at = std::partition_point(entries.begin(), entries.end(), [&](const Entry& entry) {
        return compareNames(entry.name, name) < 0;
    });
    return static_cast<std::size_t>(at - entries.begin());
}

std::size_t c_KeyWords::upperBound(std::string_view name, std::size_t end) const {
    const auto last = entries.begin() + static_cast<std::ptrdiff_t>(end);
    const auto at = std::partition_point(entries.begin(), last, [&](const Entry& entry) {
        return compareNames(entry.name, name) <= 0;
    });
    return static_cast<std::size_t>(at - entries.begin());
}

// Grows by about a tenth when full: the tables are filled once, mostly to their exact size.
void c_KeyWords::reserveForInsertion() {
    if (entries.capacity() == 0) {
        entries.reserve(static_cast<std::size_t>(initialCapacity));
    } else if (entries.size() == entries.capacity()) {
        entries.reserve(entries.size() + entries.size() / 10 + 1);
    }
}

bool c_KeyWords::add(std::string_view name, int32_t value) {
    if (name.empty() || value == 0) {
        return false;
    }
    const std::size_t at = lowerBound(name);
    if (at < entries.size() && compareNames(entries[at].name, name) == 0) {
        return false;
    }
    reserveForInsertion();
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), Entry{value, name});
    valueIndex.clear();
    directIndex.clear();
    return true;
}

int32_t c_KeyWords::find(std::string_view name) const {
    const std::size_t at = lowerBound(name);
    if (at < entries.size() && compareNames(entries[at].name, name) == 0) {
        return entries[at].value;
    }
    return 0;
}

// The prefixes of text sort in length order, so the longest is the last entry not after text
// that is a prefix of it. Walking back from there: an entry that shares only `common` leading
// characters with text rules out every longer prefix (it would sort between that entry and text),
// so the search goes on among the entries not after text's first `common` characters. Each step
// shortens that bound, and most texts take one binary search.
int32_t c_KeyWords::findPrefix(std::string_view text, std::size_t& matchedLength) const {
    std::size_t end = upperBound(text, entries.size());
    while (end > 0) {
        const Entry& candidate = entries[end - 1];
        const std::size_t common = commonPrefixLength(candidate.name, text);
        if (common == candidate.name.size()) {
            matchedLength = common;
            return candidate.value;
        }
        end = upperBound(text.substr(0, common), end - 1);
    }
    matchedLength = 0;
    return 0;
}

// Sorting the entries of each value stably keeps them in name order, so keeping the first of
// each run makes an alias resolve to the name that sorts first.
void c_KeyWords::buildValueIndex() const {
    valueIndex.clear();
    directIndex.clear();
    valueIndex.reserve(entries.size());
    for (const Entry& entry : entries) {
        valueIndex.push_back(ValueName{entry.value, entry.name});
    }
    const auto byValue = [](const ValueName& a, const ValueName& b) { return a.value < b.value; };
    std::stable_sort(valueIndex.begin(), valueIndex.end(), byValue);
    const auto sameValue = [](const ValueName& a, const ValueName& b) {
        return a.value == b.value;
    };
    valueIndex.erase(std::unique(valueIndex.begin(), valueIndex.end(), sameValue),
                     valueIndex.end());
    if (valueIndex.empty()) {
        return;
    }
    minValue = valueIndex.front().value;
    maxValue = valueIndex.back().value;
    const int64_t span = int64_t{maxValue} - minValue + 1;
    if (span == static_cast<int64_t>(valueIndex.size())) {
        directIndex.reserve(valueIndex.size());
        for (const ValueName& indexed : valueIndex) {
            directIndex.push_back(indexed.name);
        }
    }
}

std::string_view c_KeyWords::nameOf(int32_t value) const {
    if (valueIndex.empty()) {
        buildValueIndex();
    }
    if (!directIndex.empty()) {
        if (value < minValue || value > maxValue) {
            return {};
        }
        return directIndex[static_cast<std::size_t>(int64_t{value} - minValue)];
    }
    const auto at = std::lower_bound(
        valueIndex.begin(), valueIndex.end(), value,
        [](const ValueName& indexed, int32_t wanted) { return indexed.value < wanted; });
    if (at == valueIndex.end() || at->value != value) {
        return {};
    }
    return at->name;
}
