#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// What the "Select transformation" dialog shows and the player chooses in it: the orientation
// of the board and four settings.
struct r_TransformationChoice {
    uint8_t orientation = 0;              // 0..7, the index of the transformation shown
    bool keepTransformation = false;      // "KeepTransformation": a new level keeps the orientation
    bool upArrowAsVerticalMirror = false; // "UseUpArrowAsVmirror": Shift+Up mirrors vertically
    bool shrinkAfterTransform = false;    // "ShrinkAfterXform": the window shrinks after a turn
    bool useForExport = false;            // "Use4Export": export writes the turned level

    bool operator==(const r_TransformationChoice&) const = default;
};

// One orientation as the dialog offers it: its text (identifier and built-in text) and the
// letter that, with Shift, selects it.
struct r_TransformationEntry {
    int32_t textId;
    std::string_view text;
    char key;
};

inline constexpr std::array<r_TransformationEntry, 8> TRANSFORMATION_ENTRIES = {{
    {119, "Original (unchanged)", 'O'},
    {120, "Horizontally mirrored", 'H'},
    {121, "Vertically mirrored", 'V'},
    {122, "Rotated 180 degrees", 'U'},
    {123, "Mirror '\\'", '\\'},
    {124, "Left Rotated", 'L'},
    {125, "Right rotated", 'R'},
    {126, "Mirror '/'", '/'},
}};

// The dialog's own texts.
inline constexpr std::string_view TRANSFORMATION_CAPTION = "Select transformation";
inline constexpr std::string_view KEEP_TRANSFORMATION_TEXT = "Keep transformation";
inline constexpr std::string_view UP_ARROW_MIRROR_TEXT = "Shift-Up arrow = Vertical mirror";
inline constexpr std::string_view SHRINK_AFTER_TEXT = "Shrink size after rotation";
inline constexpr std::string_view USE_FOR_EXPORT_TEXT = "Use transformation for export";
inline constexpr std::string_view TRANSFORMATION_MENU_TEXT = "Menu";
inline constexpr std::string_view TRANSFORMATION_HELP_TOPIC = "Xforming";

// The orientation a key selects in the dialog: one of the entries' letters (either case) with
// Shift held, or "\" and "/" as they are typed; nothing for any other key.
std::optional<uint8_t> OrientationOfDialogKey(char key, bool shift);

// The help key opens the dialog's help page unless Ctrl, Shift and Alt are all held.
bool DialogHelpKeyOpensHelp(bool ctrl, bool shift, bool alt);
