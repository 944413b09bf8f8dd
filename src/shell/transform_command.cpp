/*
 * Turns a requested transformation into one display step for the open level, and carries the
 * transformation dialog's settings to and from the options. Parameters 0 to TRANSFORMATION_COUNT -
 * 1 name an absolute orientation, which StepBetween turns into the step from the orientation shown
 * now. Parameters 8 to 11 name a step relative to the board as shown. AcceptTransformationChoice
 * stores the changed settings first and only then applies the chosen orientation through
 * Transform.
 */
#include "core/display_transform.h"
#include "core/symmetry.h"
#include "shell/controller.h"

#include <array>

using namespace TrovaskOptions;

namespace {

// The steps of the parameters 8..11, relative to the board as shown.
constexpr std::array<char, 4> RELATIVE_STEPS = {'L', 'R', 'V', 'H'};
constexpr int16_t FIRST_RELATIVE_PARAMETER = 8;

} // namespace

uint8_t c_MainController::ShownOrientation() const {
    // With no level open the orientation is reported as 0.
    return play_.Level() != nullptr ? play_.Level()->orientation : 0;
}

void c_MainController::Transform(int16_t parameter) {
    if (play_.Level() == nullptr) {
        return;
    }
    char step = 0;
    if (parameter >= 0 && parameter < TRANSFORMATION_COUNT) {
        // The range test comes first, so the cast to uint8_t keeps the value unchanged.
        step = StepBetween(ShownOrientation(), static_cast<uint8_t>(parameter));
    } else if (parameter >= FIRST_RELATIVE_PARAMETER &&
               parameter < FIRST_RELATIVE_PARAMETER + static_cast<int16_t>(RELATIVE_STEPS.size())) {
        // Example: parameter 10 gives index 2 and so the step 'V'.
        step = RELATIVE_STEPS[static_cast<size_t>(parameter - FIRST_RELATIVE_PARAMETER)];
    }
    // Any other parameter, such as 12 or a negative one, leaves step at 0, as does a step of 0
    // from StepBetween; nothing is changed or redrawn then.
    if (step == 0) {
        return;
    }
    play_.TransformDisplay(step, SHAPE_VARIANT_NO_SPLIT);
    // Both the title and the board are redrawn once the display has changed.
    RefreshTitle();
    platform_.InvalidateBoard();
}

r_TransformationChoice c_MainController::TransformationChoice() {
    r_TransformationChoice choice;
    choice.orientation = ShownOrientation();
    choice.keepTransformation = OptionOn(ioKeepTransformation);
    choice.upArrowAsVerticalMirror = OptionOn(ioUseUpArrowAsVmirror);
    choice.shrinkAfterTransform = OptionOn(ioShrinkAfterXform);
    choice.useForExport = OptionOn(ioUse4Export);
    return choice;
}

void c_MainController::AcceptTransformationChoice(const r_TransformationChoice& choice) {
    const std::array<std::pair<IntOptions, bool>, 4> settings = {{
        {ioKeepTransformation, choice.keepTransformation},
        {ioUseUpArrowAsVmirror, choice.upArrowAsVerticalMirror},
        {ioShrinkAfterXform, choice.shrinkAfterTransform},
        {ioUse4Export, choice.useForExport},
    }};
    // This must be compared before the loop below writes the options, because afterwards OptionOn
    // already reports the new value.
    const bool upArrowChanged = OptionOn(ioUseUpArrowAsVmirror) != choice.upArrowAsVerticalMirror;
    for (const auto& [option, on] : settings) {
        // Only options whose value differs from the stored one are written.
        if (OptionOn(option) != on) {
            options_.writeOption(option, on ? 1 : 0);
        }
    }
    // The player's Shift+Up binding follows the choice at once, not only from the next opening.
    if (c_TrovaskPlayer* player = OpenPlayer(); upArrowChanged && player != nullptr) {
        player->LoadKeyMap();
    }
    Transform(choice.orientation);
}
