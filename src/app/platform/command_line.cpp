/*
 * Splits the words into the leading options, each starting with "-", and the rest. The rest is
 * rejoined with blanks as one file name, which is made absolute when it names an existing file
 * under the current folder.
 */
#include "app/platform/command_line.h"

#include <filesystem>
#include <system_error>

namespace {

std::string FileInCurrentFolder(const std::string& file, const std::string& currentFolder) {
    const std::filesystem::path path(file);
    if (file.empty() || path.is_absolute()) {
        return file;
    }
    const std::filesystem::path candidate = std::filesystem::path(currentFolder) / path;
    std::error_code error;
    // A folder or an unreadable path counts as not found.
    if (!std::filesystem::is_regular_file(candidate, error)) {
        return file;
    }
    return candidate.lexically_normal().string();
}

} // namespace

std::string JoinedCommandLine(const QStringList& words, const std::string& currentFolder) {
    QStringList options;
    qsizetype first = 0;
    // Only a leading run counts: "-a x -b" gives the option "-a" and the file "x -b".
    while (first < words.size() && words[first].startsWith(u'-')) {
        options.append(words[first]);
        ++first;
    }
    const std::string file =
        FileInCurrentFolder(words.mid(first).join(u' ').toStdString(), currentFolder);
    std::string line = options.join(u' ').toStdString();
    if (!file.empty()) {
        if (!line.empty()) {
            line += ' ';
        }
        line += file;
    }
    return line;
}
