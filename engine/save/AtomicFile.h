#pragma once
// Whole-file reads and crash-safe whole-file replacement for the save package.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::save {

class AtomicFile {
public:
    enum class ReadStatus { Ok, Missing, Failed, NotRegular };

    // Reads a regular file of at most maxBytes. Something else at the path (a folder, a pipe, a
    // device) is NotRegular: it is opened without blocking and left as it is.
    static ReadStatus Read(const std::filesystem::path& path, size_t maxBytes, std::string& content,
                           std::string& error);

    // Replaces `target` with `content` so that a crash at any moment leaves either the old or the
    // new file in full: a temporary file beside it is written (and fsynced when `sync`), the old
    // target is hard-linked (or else copied) to `backup`, the temporary file is renamed over the
    // target and the folder is fsynced. A failed backup is reported in `warning` and does not stop
    // the write. Something other than a regular file (or a link) at `target` is never replaced.
    static bool Replace(const std::filesystem::path& target, std::string_view content,
                        const std::filesystem::path& backup, bool sync, std::string& error,
                        std::string& warning);

    // Renames `path` to "<path>.corrupt-<n>" with the first n that is free; never replaces a file.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string& error);
    // Writes `content` as a new "<path>.corrupt-<n>" with the first n that is free.
    static std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& path, std::string_view content,
                                                          std::string& error);

    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);
};

}  // namespace engine::save
