/*
 * Turns the typed play-to text into a counter target, refusing negative values and values above
 * the uint32_t range.
 */
#include "shell/play_to_dialog.h"

#include "input/typed_number.h"

#include <limits>

std::optional<uint32_t> PlayToValue(std::string_view text) {
    const std::optional<int64_t> value = TypedNumber(text);
    if (!value || *value < 0 || *value > std::numeric_limits<uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(*value);
}
