#pragma once

#include <QStringList>
#include <string>

// The program's words (without the program name) as the one line the start-up reads: the
// options first, then the collection file, which takes the rest of the line and may contain
// blanks. A collection file named relative to the current folder and found there is made
// absolute, since the start-up looks for relative names in the program folder; other names are
// left to that search.
std::string JoinedCommandLine(const QStringList& words, const std::string& currentFolder);
