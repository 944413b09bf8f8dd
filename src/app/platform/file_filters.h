#pragma once

#include <QStringList>
#include <string_view>

// The file dialog filters of the program, written as pairs of caption and pattern separated by
// "|" ("Text files (*.txt)|*.txt|All Files (*.*)|*.*||"), as name filters of Qt's file dialog
// ("Text files (*.txt)"). A caption's own parenthesised part is replaced by the real patterns,
// since Qt reads the patterns from the parentheses; ";" between patterns becomes a blank.
QStringList NameFilters(std::string_view filter);
