/*
 * Finds the running executable's folder and picks the program folder from it. That is
 * "../share/drevalon" when it exists as a directory, otherwise the executable's own folder, always
 * with a trailing slash.
 */
#include "app/platform/program_folder.h"

#include <QCoreApplication>
#include <system_error>

namespace {

// Where an installation keeps its data, relative to the folder of its executables.
const std::filesystem::path INSTALLED_DATA_FOLDER = "../share/drevalon";

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    // The link is resolved to the real executable, so starting the program through a symlink does
    // not move the program folder.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && executable.has_parent_path()) {
        return executable.parent_path();
    }
    return QCoreApplication::applicationDirPath().toStdString();
}

} // namespace

std::filesystem::path ProgramFolderOf(const std::filesystem::path& executableFolder) {
    const std::filesystem::path installed =
        (executableFolder / INSTALLED_DATA_FOLDER).lexically_normal();
    std::error_code error;
    return std::filesystem::is_directory(installed, error) ? installed : executableFolder;
}

std::string ProgramFolder() {
    std::string folder = ProgramFolderOf(ExecutableFolder()).string();
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}
