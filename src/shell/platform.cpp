#include "shell/platform.h"

bool c_Platform::ShowProgress(std::string_view, int32_t) {
    return true;
}
