// Key-mapping files: import with every error answered OK (or Cancel from a chosen error on), and
// the export of what was imported imports again without an error to the same map.
#include "fuzz_check.h"
#include "input/key_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

class c_Answers : public c_KeyFileErrorHandler {
public:
    explicit c_Answers(size_t cancelAt) : cancelAt_(cancelAt) {}
    bool ContinueAfter(E_KEY_FILE_ERROR, int32_t) override {
        ++errors;
        return cancelAt_ == 0 || errors < cancelAt_;
    }
    size_t errors = 0;

private:
    size_t cancelAt_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte tells at which error the user cancels; 0 answers OK to every one.
    const size_t cancelAt = data[0] % 4;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    c_Answers answers(cancelAt);
    c_KeyMap map;
    if (!ReadKeyMapText(text, map, answers)) {
        FuzzCheck(map.size() == 0, "a cancelled import leaves the map alone");
        return 0;
    }
    c_Answers none(1);
    c_KeyMap again;
    FuzzCheck(ReadKeyMapText(WriteKeyMapText(map), again, none), "an export imports again");
    FuzzCheck(none.errors == 0, "an export imports without an error");
    FuzzCheck(again == map, "an export imports to the same map");
    return 0;
}
