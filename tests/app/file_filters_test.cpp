/*
 * Checks NameFilters, which turns a pipe-separated list of caption and pattern pairs into
 * file-dialog name filters. Each caption ends in its patterns in parentheses, and a pair that
 * lacks a pattern is dropped.
 */
#include "app/platform/file_filters.h"

#include <gtest/gtest.h>

namespace {

struct r_FilterCase {
    const char* what;
    std::string_view filter;
    QStringList expected;
};

// Texts alternate caption and pattern between pipes; the cases cover trailing pipes, patterns
// split by semicolons and blanks, and a caption with nothing after it, which yields no filter.
const r_FilterCase FILTER_CASES[] = {
    {"one filter", "Solution state (*.dvs)|*.dvs||", {"Solution state (*.dvs)"}},
    {"a caption's own patterns give way to the real ones",
     "Trovask collections (.xsb .txt .sok)|*.xsb;*.txt;*.sok|All Files (*.*)|*.*||",
     {"Trovask collections (*.xsb *.txt *.sok)", "All Files (*.*)"}},
    {"caption without parentheses", "Dump to file|*.drevadmp|", {"Dump to file (*.drevadmp)"}},
    {"blanks around patterns", "Text| *.txt ; *.log |", {"Text (*.txt *.log)"}},
    {"a pattern without caption", "|*.png|", {"*.png"}},
    {"a caption without pattern is left out",
     "Nothing||Images|*.png;*.bmp|",
     {"Images (*.png *.bmp)"}},
    {"caption without a closing pattern", "Lonely caption", {}},
    {"empty", "", {}},
    {"UTF-8 captions", "Fichiers trovask é (*.xsb)|*.xsb||", {"Fichiers trovask é (*.xsb)"}},
};

TEST(FileFilters, PairsOfCaptionAndPatternBecomeNameFilters) {
    for (const r_FilterCase& test : FILTER_CASES) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(NameFilters(test.filter), test.expected);
    }
}

} // namespace
