/*
 * Handles F1 in a dialog: every F1 press returns true as handled, but openHelp runs only when
 * DialogHelpKeyOpensHelp accepts the Ctrl, Shift and Alt state; other keys return false.
 */
#include "app/dialogs/dialog_help_key.h"

#include "shell/transformation_dialog.h"

#include <QKeyEvent>

bool HandleDialogHelpKey(const QKeyEvent& event, const std::function<void()>& openHelp) {
    if (event.key() != Qt::Key_F1) {
        return false;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (DialogHelpKeyOpensHelp(modifiers.testFlag(Qt::ControlModifier),
                               modifiers.testFlag(Qt::ShiftModifier),
                               modifiers.testFlag(Qt::AltModifier))) {
        openHelp();
    }
    return true;
}
