#pragma once

#include "input/key_codes.h"
#include "input/key_map.h"
#include "storage/stream.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The key-mapping exchange file (".trovkeys"): UTF-8 text, one binding a line, e.g.
//     "    Ctrl     Shift     F3                  record              2"

// The message of a key-mapping file error, with "%1%" standing for the line number.
struct r_KeyFileErrorInfo {
    E_KEY_FILE_ERROR error;
    std::string_view textKey;
    int32_t textId;
    std::string_view defaultText;
};

// Errors 1 to 7 in number order.
std::span<const r_KeyFileErrorInfo> KeyFileErrors();
const r_KeyFileErrorInfo& KeyFileErrorInfo(E_KEY_FILE_ERROR error);

// Asked about every error of an import: OK goes on (the line is repaired or skipped as the error
// says), Cancel ends the import, which then fails.
class c_KeyFileErrorHandler {
public:
    virtual ~c_KeyFileErrorHandler() = default;
    // True for OK, false for Cancel.
    virtual bool ContinueAfter(E_KEY_FILE_ERROR error, int32_t lineNumber) = 0;
};

// The file text of a map: byte-order mark, a comment line, one line per binding in map order,
// each ended by CR LF.
std::string WriteKeyMapText(const c_KeyMap& map);

// Writes the file text of the map to path, replacing the file. False when the file cannot be
// created or written.
bool ExportKeyMap(const c_KeyMap& map, const std::string& path);

// Reads key-mapping lines from a file or memory through the shared line reader: a UTF-8
// byte-order mark is skipped, UTF-16 with its mark is converted, text without a mark is taken as
// UTF-8. On success the map is replaced by the bindings read; when the user cancels or the file
// fails, the map is left as it was and the result is false.
bool ReadKeyMap(c_File& file, c_KeyMap& map, c_KeyFileErrorHandler& errors);
bool ReadKeyMapText(std::string_view text, c_KeyMap& map, c_KeyFileErrorHandler& errors);
bool ImportKeyMap(const std::string& path, c_KeyMap& map, c_KeyFileErrorHandler& errors);
