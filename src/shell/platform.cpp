/*
 * Gives the base platform a progress report that never asks to cancel, and builds the file dialog
 * for exporting or importing a text file.
 */
#include "shell/platform.h"

bool c_Platform::ShowProgress(std::string_view, int32_t) {
    return true;
}

c_Platform::r_FileDialog c_Platform::TextExchangeDialog(bool save, std::string_view title,
                                                        std::string_view extension) {
    const std::string pattern = "*" + std::string(extension);
    r_FileDialog dialog;
    dialog.save = save;
    dialog.title = title;
    // For ".ini" and save, the filter reads "Text file to export (*.ini)|*.ini|All Files
    // (*.*)|*.*||".
    dialog.filter = std::string(save ? "Text file to export (" : "Text file to import (") +
                    pattern + ")|" + pattern + "|All Files (*.*)|*.*||";
    dialog.defaultExtension = extension;
    return dialog;
}
