/*
 * Maps keys pressed in the transformation dialog to orientations, and decides when its help key
 * opens help.
 */
#include "shell/transformation_dialog.h"

#include <cctype>

std::optional<uint8_t> OrientationOfDialogKey(char key, bool shift) {
    const bool letter = std::isalpha(static_cast<unsigned char>(key)) != 0;
    if (letter && !shift) {
        return std::nullopt;
    }
    // Letters are compared in upper case, so Shift+h selects entry 1; '\\' and '/' match as typed,
    // with or without Shift.
    const char wanted =
        letter ? static_cast<char>(std::toupper(static_cast<unsigned char>(key))) : key;
    for (uint8_t orientation = 0; orientation < TRANSFORMATION_ENTRIES.size(); ++orientation) {
        if (TRANSFORMATION_ENTRIES[orientation].key == wanted) {
            return orientation;
        }
    }
    return std::nullopt;
}

bool DialogHelpKeyOpensHelp(bool ctrl, bool shift, bool alt) {
    return !(ctrl && shift && alt);
}
