/*
 * Gives each test a uniquely named folder under the system temp folder, created at construction
 * and removed with its contents at destruction. Tests build paths with File or operator/, and
 * WriteFile, WriteBytes and ReadBytes move whole files as byte strings. The name joins the process
 * id, a process-wide counter and a random number, so folders from parallel processes and from one
 * process stay apart.
 */
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

// A fresh folder under the system's temporary folder, removed with everything in it, also when a
// test took away its write permission.
class TempFolder {
public:
    TempFolder() {
        // Shared by every TempFolder in the process, so two folders made in one process get
        // different names.
        static std::atomic<int> counter = 0;
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("drevalon-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                 "-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    // Errors go into error rather than being thrown. Owner permissions on the folder are restored
    // first so remove_all can clear a folder a test made read-only.
    ~TempFolder() {
        std::error_code error;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(path_, error);
    }
    // Not copyable, since each copy's destructor would remove the same folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
    std::string File(std::string_view name) const { return (path_ / name).string(); }

    // Writes the bytes into a file of the folder and returns its path.
    std::string WriteFile(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    // trunc replaces any earlier content; binary writes the bytes unchanged.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string TempFolder::WriteFile(std::string_view name, std::string_view bytes) const {
    const std::string file = File(name);
    WriteBytes(file, bytes);
    return file;
}
