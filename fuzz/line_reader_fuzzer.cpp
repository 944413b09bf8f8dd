// The line reader with encoding detection: the same bytes read from memory and from a disk file
// give the same lines and encoding, and every read moves forward.
#include "fuzz_check.h"
#include "storage/stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct r_Lines {
    std::vector<std::string> lines;
    int32_t encoding = ENC_UNKNOWN;
    bool operator==(const r_Lines&) const = default;
};

r_Lines ReadAll(c_File& file, uint8_t flags, int tabSize) {
    file.flags = flags;
    r_Lines read;
    std::string line;
    while (file.ReadNextLine(line, tabSize)) {
        read.lines.push_back(line);
    }
    FuzzCheck(file.AtEnd(), "reading stops only at the end");
    read.encoding = file.encoding;
    return read;
}

// One file per fuzzing process, rewritten for every input.
const std::string& ScratchPath() {
    static const std::string path = "/tmp/drevalon-fuzz-lines-" + std::to_string(::getpid());
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses the detection flags and the tab size.
    const auto flags = static_cast<uint8_t>(
        data[0] & (STREAM_DETECT_BOM | STREAM_UNDECIDED_WITHOUT_BOM | STREAM_KEEP_LOOKALIKES));
    const int tabSize = data[0] >> 4;
    c_MemoryFile memory(data + 1, static_cast<uint32_t>(size - 1));
    const r_Lines fromMemory = ReadAll(memory, flags, tabSize);

    c_DiskFile disk;
    FuzzCheck(disk.Open(ScratchPath(), OPEN_CREATE_ALWAYS | OPEN_READ_WRITE), "scratch file opens");
    FuzzCheck(disk.Write(data + 1, static_cast<uint32_t>(size - 1)) == size - 1,
              "scratch file is written");
    disk.Seek(0);
    FuzzCheck(ReadAll(disk, flags, tabSize) == fromMemory,
              "memory and disk give the same lines and encoding");
    return 0;
}
