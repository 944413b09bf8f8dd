#pragma once

#include "storage/stream.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        path_ =
            std::filesystem::temp_directory_path() /
            ("drevalon-streams-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(std::string_view name) const { return (path_ / name).string(); }

    std::string WriteFile(std::string_view name, std::string_view bytes) const {
        const std::string path = File(name);
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path;
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum class FileKind { Memory, String, Disk };

inline std::string KindText(FileKind kind) {
    switch (kind) {
    case FileKind::Memory:
        return "Memory";
    case FileKind::String:
        return "String";
    default:
        return "Disk";
    }
}

inline std::string KindName(const testing::TestParamInfo<FileKind>& info) {
    return KindText(info.param);
}

inline void PrintTo(FileKind kind, std::ostream* out) {
    *out << KindText(kind);
}

// The same bytes behind each kind of file, positioned at the start. The memory view points into
// `bytes`, which the caller keeps alive.
inline std::unique_ptr<c_File> OpenBytes(FileKind kind, const std::string& bytes,
                                         const TempFolder& folder) {
    switch (kind) {
    case FileKind::Memory:
        return std::make_unique<c_MemoryFile>(std::string_view(bytes));
    case FileKind::String: {
        auto file = std::make_unique<c_StringFile>();
        file->text = bytes;
        return file;
    }
    default: {
        static std::atomic<int> counter{0};
        auto file = std::make_unique<c_DiskFile>();
        const std::string path = folder.WriteFile("lines" + std::to_string(counter++), bytes);
        EXPECT_TRUE(file->Open(path, OPEN_READ)) << path;
        return file;
    }
    }
}
