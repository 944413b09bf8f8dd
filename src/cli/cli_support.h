#pragma once

#include "core/solution_store.h"
#include "storage/collection.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string_view>

// Reports shared by the verbs of drevalon-cli.

// Writes the problem and the usage text; returns CLI_USAGE_ERROR.
int Usage(std::ostream& err, std::string_view problem);
// "Can not open file <path>", with the reason when one is given.
void CannotOpen(std::ostream& err, std::string_view path, std::string_view reason = {});
// The collection of a file, or null (with a message) when the file cannot be read.
std::unique_ptr<c_TrovaskCollection>
ReadCollectionFile(std::string_view path, const r_LevelTextOptions& options, std::ostream& err);
// The whole text as a decimal number within the bounds; none otherwise.
std::optional<int32_t> NumberInRange(std::string_view text, int32_t lowest, int32_t highest);
// "P,M,I,C,S": how many solutions to preserve for each measure; none unless five counts from 0
// to MAX_PRESERVED_SOLUTIONS.
std::optional<r_RetentionCounts> ParseKeep(std::string_view text);
