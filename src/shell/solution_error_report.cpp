/*
 * Wraps the platform's message box as the storing-error callback; the platform is captured by
 * reference, so it must outlive the callback.
 */
#include "shell/solution_error_report.h"

#include "shell/collection_adapters.h"
#include "shell/platform.h"

t_SolutionErrorReport SolutionErrorReport(c_Platform& platform) {
    return [&platform](std::string_view message) {
        platform.MessageBox(message, MESSAGE_CAPTION, c_Platform::E_BUTTONS::ok,
                            c_Platform::E_ICON::error);
    };
}
