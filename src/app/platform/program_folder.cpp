#include "app/platform/program_folder.h"

#include <QCoreApplication>
#include <filesystem>
#include <system_error>

std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    std::string folder = !error && executable.has_parent_path()
                             ? executable.parent_path().string()
                             : QCoreApplication::applicationDirPath().toStdString();
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}
