#pragma once

#include "input/option_reader.h"

class c_TrovFile;

// The option trees of an open player file, as the option reader sees a player's options.
class c_TrovFileOptions : public c_PlayerOptions {
public:
    // The file must stay open for as long as the options are used.
    explicit c_TrovFileOptions(c_TrovFile& file) : file_(file) {}

    bool HasIntOptions() override;
    bool HasStrOptions() override;
    std::optional<int32_t> ReadInt(int32_t number) override;
    // An empty text is never stored (writing it removes the option), so it reads as none.
    std::optional<std::string> ReadString(int32_t number) override;
    bool WriteInt(int32_t number, int32_t value) override;
    bool WriteString(int32_t number, std::string_view text) override;

private:
    c_TrovFile& file_;
};
