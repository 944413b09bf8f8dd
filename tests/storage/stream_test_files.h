/*
 * Shared helpers for the stream tests. FileKind names the three file implementations, KindText,
 * KindName and PrintTo turn a kind into readable test names and failure messages, and OpenBytes
 * gives back a c_File of the chosen kind that holds given bytes and is positioned at the start.
 */
#pragma once

#include "storage/stream.h"
#include "temp_folder.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

enum class FileKind { Memory, String, Disk };

// Any value that is not Memory or String prints as "Disk".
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

// Name generator for INSTANTIATE_TEST_SUITE_P, so parameterised tests are named after the kind.
inline std::string KindName(const testing::TestParamInfo<FileKind>& info) {
    return KindText(info.param);
}

// GoogleTest finds this overload by lookup and uses it to print a FileKind in failure messages.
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
        // Each disk copy gets its own name ("lines0", "lines1" and so on), so repeated calls never
        // overwrite a file that an earlier c_DiskFile may still have open.
        static std::atomic<int> counter{0};
        auto file = std::make_unique<c_DiskFile>();
        const std::string path = folder.WriteFile("lines" + std::to_string(counter++), bytes);
        // This is EXPECT and not ASSERT because the function returns a value. If the open fails,
        // the closed file is still returned and the test goes on.
        EXPECT_TRUE(file->Open(path, OPEN_READ)) << path;
        return file;
    }
    }
}
