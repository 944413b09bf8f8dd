#pragma once

#include "storage/trov_file.h"

#include <string>
#include <vector>

// Reads a whole player file and lists what is wrong with it: the header, every block's head,
// tail and checksum, every tree's order and links, the free-space tree, every level's record and
// solution list, every solution record, and whether every stored solution solves its stored
// level. Writes nothing. An empty list means the file is sound.
std::vector<std::string> CheckTrovFile(c_TrovFile& file);
