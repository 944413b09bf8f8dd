// Settings files: every text reads without harm, and what the writer makes of the values read
// reads back to the same values.
#include "fuzz_check.h"
#include "input/ini_file.h"
#include "storage/stream.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    c_MemoryFile file(data, static_cast<uint32_t>(size));
    const r_IniValues values = ReadIniValues(file);
    const std::string written = FormatIniText(values);
    c_MemoryFile again(written);
    FuzzCheck(ReadIniValues(again) == values, "written settings read back to the same values");
    return 0;
}
