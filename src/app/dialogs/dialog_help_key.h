#pragma once

#include "shell/transformation_dialog.h"

#include <QKeyEvent>

// True for F1 held with the modifiers that open a dialog's help page.
inline bool OpensDialogHelp(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return event.key() == Qt::Key_F1 &&
           DialogHelpKeyOpensHelp(modifiers.testFlag(Qt::ControlModifier),
                                  modifiers.testFlag(Qt::ShiftModifier),
                                  modifiers.testFlag(Qt::AltModifier));
}
