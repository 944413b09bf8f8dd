#pragma once

#include <string>

// The folder of the running executable, ending with "/": every default file name of the program
// is relative to it. Read from /proc/self/exe; where that is missing, Qt's idea of the
// application folder (which needs the application object).
std::string ProgramFolder();
