#pragma once

#include "storage/stream.h"

#include <cstdint>
#include <span>

// Reading and writing a disk file at an offset in one system call, without moving its position:
// the block store reads and writes a few hundred bytes at scattered offsets for every change.
// Meant for files that are not also read by lines (the line reader's read-ahead does not see
// these writes). Both record state and system error like the other operations of c_DiskFile.

// The number of bytes read: fewer than asked only where the file ends or on an error.
uint32_t ReadAt(c_DiskFile& file, uint32_t offset, std::span<uint8_t> bytes);
// True when every byte was written.
bool WriteAt(c_DiskFile& file, uint32_t offset, std::span<const uint8_t> bytes);
