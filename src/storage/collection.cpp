#include "storage/collection.h"

c_TrovaskCollection::~c_TrovaskCollection() {
    // A vector destroys its elements in no promised order; levels go last to first.
    while (!levels.empty()) {
        levels.pop_back();
    }
}

c_SqrTrovaskLevel* c_TrovaskCollection::Level(int32_t index) const {
    if (index < 0 || index >= SlotCount()) {
        return nullptr;
    }
    return levels[static_cast<size_t>(index)].get();
}
