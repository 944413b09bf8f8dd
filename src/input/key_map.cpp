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
