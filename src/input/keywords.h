#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A sorted table of names and 32-bit values: exact lookup, longest-prefix lookup for parsers, and
// reverse lookup for writers. The value 0 means "none" in every table, so no name may carry it.
//
// The table does not own the name texts: they must outlive it (string literals, or storage that
// lives as long as the program). Tables are filled once and then only read, so lookups are binary
// searches; the reverse index is built on the first reverse lookup after the last insertion.
class c_KeyWords {
public:
    struct Entry {
        int32_t value;
        std::string_view name;
    };

    c_KeyWords(bool ignoreCase, int32_t initialCapacity);
    virtual ~c_KeyWords() = default;

    // Inserts the name at its sorted place. False, and nothing changes, when the name is empty,
    // the value is 0, or an equal name (under the table's case rule) is already present.
    bool add(std::string_view name, int32_t value);

    // The value of the name, or 0.
    int32_t find(std::string_view name) const;

    // The value of the longest name that is a prefix of text, and that name's length in
    // matchedLength; 0 and length 0 when no name is a prefix.
    int32_t findPrefix(std::string_view text, std::size_t& matchedLength) const;

    // The name of the value; for a value with several names, the one that sorts first. Empty when
    // no name has the value (callers write an empty keyword then).
    std::string_view nameOf(int32_t value) const;

    bool empty() const { return entries.empty(); }
    std::size_t size() const { return entries.size(); }
    // The entries in name order.
    const std::vector<Entry>& sorted() const { return entries; }

private:
    unsigned char comparable(char ch) const;
    std::size_t commonPrefixLength(std::string_view left, std::string_view right) const;
    int compareNames(std::string_view left, std::string_view right) const;
    // Index of the first entry whose name does not sort before name.
    std::size_t lowerBound(std::string_view name) const;
    // Index of the first entry before `end` whose name sorts after name.
    std::size_t upperBound(std::string_view name, std::size_t end) const;
    void reserveForInsertion();
    void buildValueIndex() const;

    struct ValueName {
        int32_t value;
        std::string_view name;
    };

    bool ignoreCase;
    int32_t initialCapacity;
    std::vector<Entry> entries;
    // Reverse lookup, rebuilt lazily after insertions: one name per distinct value sorted by
    // value, and, when the values form a range without gaps, a direct array over that range.
    mutable std::vector<ValueName> valueIndex;
    mutable std::vector<std::string_view> directIndex;
    mutable int32_t minValue = 0;
    mutable int32_t maxValue = 0;
};

// The typed face of c_KeyWords for one enumeration.
template <typename E> class t_KeyWords : public c_KeyWords {
public:
    t_KeyWords(bool ignoreCase, int32_t initialCapacity)
        : c_KeyWords(ignoreCase, initialCapacity) {}

    bool add(std::string_view name, E value) { return c_KeyWords::add(name, toInt(value)); }
    E find(std::string_view name) const { return fromInt(c_KeyWords::find(name)); }
    E findPrefix(std::string_view text, std::size_t& matchedLength) const {
        return fromInt(c_KeyWords::findPrefix(text, matchedLength));
    }
    std::string_view nameOf(E value) const { return c_KeyWords::nameOf(toInt(value)); }

private:
    // Values travel as 32-bit patterns, so enumerations over unsigned bit masks keep their bits.
    static int32_t toInt(E value) { return static_cast<int32_t>(value); }
    static E fromInt(int32_t value) { return static_cast<E>(value); }
};
