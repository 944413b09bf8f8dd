/*
 * Keeps key bindings in a map ordered by key code. Binding a key to the command none erases it, so
 * add with none and remove leave the same map. KeyMapDifferences relies on this, marking each
 * default key the map lacks with a default mapping.
 */
#include "input/key_map.h"

void c_KeyMap::add(uint32_t key, E_COMMAND command, int16_t parameter) {
    if (command == E_COMMAND::none) {
        mappings.erase(key);
        return;
    }
    mappings.insert_or_assign(key, r_KeyMapping{command, parameter});
}

bool c_KeyMap::remove(uint32_t key) {
    return mappings.erase(key) != 0;
}

const r_KeyMapping* c_KeyMap::find(uint32_t key) const {
    const auto at = mappings.find(key);
    return at == mappings.end() ? nullptr : &at->second;
}

c_KeyMap DefaultKeyMap(bool upArrowIsVerticalMirror) {
    c_KeyMap map;
    AddDefaultBindings(map, upArrowIsVerticalMirror);
    return map;
}

c_KeyMap::Map KeyMapDifferences(const c_KeyMap& map, const c_KeyMap& defaults) {
    c_KeyMap::Map differences;
    for (const auto& [key, mapping] : map) {
        const r_KeyMapping* standard = defaults.find(key);
        if (standard == nullptr || *standard != mapping) {
            differences.emplace(key, mapping);
        }
    }
    for (const auto& [key, mapping] : defaults) {
        if (map.find(key) == nullptr) {
            // Its command is none, so adding it to the defaults erases this key again.
            differences.emplace(key, r_KeyMapping{});
        }
    }
    return differences;
}
