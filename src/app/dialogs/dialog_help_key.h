#pragma once

#include <functional>

class QKeyEvent;

// The help key of the program's dialogs: F1 opens the dialog's help page unless Ctrl, Shift and
// Alt are all held. True when the key was F1, which the dialog then takes either way.
bool HandleDialogHelpKey(const QKeyEvent& event, const std::function<void()>& openHelp);
