/*
 * Owns one uniquely named folder for as long as the object lives.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> counter{0};
        // The process id separates parallel test runs, and the counter separates folders within
        // one run.
        _path = std::filesystem::temp_directory_path() /
                ("dungeon-scratch-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
        // Unlike the cleanup above, this throws on failure.
        std::filesystem::create_directories(_path);
    }
    ~ScratchFolder() {
        // Errors are swallowed because an exception leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    // A copy would delete the same folder twice, the first time while the other still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};
