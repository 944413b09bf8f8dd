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

int c_KeyWords::compareNames(std::string_view left, std::string_view right) const {
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        unsigned char a = static_cast<unsigned char>(left[i]);
        unsigned char b = static_cast<unsigned char>(right[i]);
        if (ignoreCase) {
            a = foldCase(a);
            b = foldCase(b);
        }
        if (a != b) {
            return a < b ? -1 : 1;
        }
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
    longestName = std::max(longestName, name.size());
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

// Every name that is a prefix of text is also a prefix of every longer such name, so the longest
// one is found by trying the candidate lengths from the longest down.
int32_t c_KeyWords::findPrefix(std::string_view text, std::size_t& matchedLength) const {
    for (std::size_t length = std::min(longestName, text.size()); length > 0; --length) {
        const int32_t value = find(text.substr(0, length));
        if (value != 0) {
            matchedLength = length;
            return value;
        }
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
