#pragma once

#include <filesystem>
#include <string>

// The program folder, ending with "/": the bundled levels, skins and help lie in it, every
// default file name of the program is relative to it, and a "Drevalon.ini" in it keeps the
// settings beside the program (file mode). Found from the running executable (/proc/self/exe;
// where that is missing, Qt's idea of the application folder, which needs the application
// object).
std::string ProgramFolder();

// The program folder of an executable in the given folder. An installation keeps its data in
// share/drevalon beside its bin folder; anywhere else (the build folder, a portable copy) the
// executable's own folder is a complete program folder.
std::filesystem::path ProgramFolderOf(const std::filesystem::path& executableFolder);
