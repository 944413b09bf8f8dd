/*
 * Builds a message by copying the text and replacing each well-formed "%n%" with the n-th
 * argument, counting from 1.
 */
#include "shell/message_text.h"

#include <charconv>

std::string FillPlaceholders(std::string_view text, std::span<const std::string> arguments) {
    std::string message;
    message.reserve(text.size());
    size_t position = 0;
    while (position < text.size()) {
        if (text[position] == '%') {
            const size_t close = text.find('%', position + 1);
            size_t number = 0;
            // An empty "%%" and a '%' with no closing '%' are copied literally.
            if (close != std::string_view::npos && close > position + 1) {
                const char* first = text.data() + position + 1;
                const char* last = text.data() + close;
                const auto [end, error] = std::from_chars(first, last, number);
                // The whole span between the two '%' must be a number from 1 to the argument
                // count; "%1a%" and "%0%" stay as written. A failed '%' is copied on its own, so
                // with one argument "%9%1%" yields "%9" followed by that argument.
                if (error == std::errc() && end == last && number >= 1 &&
                    number <= arguments.size()) {
                    message += arguments[number - 1];
                    position = close + 1;
                    continue;
                }
            }
        }
        message += text[position++];
    }
    return message;
}
