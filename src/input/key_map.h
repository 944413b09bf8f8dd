#pragma once

#include "input/commands.h"

#include <cstddef>
#include <cstdint>
#include <map>

// What a key does: a command with its parameter.
struct r_KeyMapping {
    E_COMMAND command = E_COMMAND::none;
    int16_t parameter = 0;

    friend bool operator==(const r_KeyMapping&, const r_KeyMapping&) = default;
};

// The bindings of keys to commands, ordered by key code as an unsigned 32-bit number, which is
// the order the key-mapping file lists them in: plain keys, character keys, then the modifier
// combinations.
class c_KeyMap {
public:
    using Map = std::map<uint32_t, r_KeyMapping>;

    // Binds the key, replacing an earlier binding of it; the command none only removes it.
    void add(uint32_t key, E_COMMAND command, int16_t parameter);
    // True when the key had a binding.
    bool remove(uint32_t key);
    // The binding of the key, or null.
    const r_KeyMapping* find(uint32_t key) const;

    void clear() { mappings.clear(); }
    bool empty() const { return mappings.empty(); }
    std::size_t size() const { return mappings.size(); }
    Map::const_iterator begin() const { return mappings.begin(); }
    Map::const_iterator end() const { return mappings.end(); }

    friend bool operator==(const c_KeyMap&, const c_KeyMap&) = default;

private:
    Map mappings;
};

// Adds the program's default bindings to the map, in a fixed order where later bindings replace
// earlier ones of the same key. Shift+Up mirrors the level vertically when
// upArrowIsVerticalMirror is set, else horizontally.
void AddDefaultBindings(c_KeyMap& map, bool upArrowIsVerticalMirror);
// A map holding only the default bindings.
c_KeyMap DefaultKeyMap(bool upArrowIsVerticalMirror);

// What a map changes of the defaults, key by key: the keys bound otherwise than by default with
// their bindings, and the default keys the map leaves unbound with the command none. Adding
// these to the defaults gives the map again.
c_KeyMap::Map KeyMapDifferences(const c_KeyMap& map, const c_KeyMap& defaults);
