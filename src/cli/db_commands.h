#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

// The "db" verbs of drevalon-cli on a player file: add, list and check. Returns the exit status.
int RunDbCommand(std::span<const std::string_view> words, std::ostream& out, std::ostream& err);
