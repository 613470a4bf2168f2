/*
 * Replaces a file so that its name shows either the old content or the new, and sets damaged files
 * aside under numbered names. Replace writes the content to a temporary file beside the target,
 * refreshes the backup while the target still holds the old bytes, then renames the temporary file
 * over the target. With sync on, the data is flushed before that rename and the folder after it.
 * Nothing is kept between calls, and failures come back as text built from errno.
 */
#include "engine/save/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::save {
namespace fs = std::filesystem;
namespace {
std::string ErrnoText(const char* what, const fs::path& path, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

// One write may take only part of the data: if 4096 of 10000 bytes go out, the next call starts at
// offset 4096 with 5904 left. On false, errno still holds the cause for the caller.
bool WriteAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// A rename changes the folder, not the file, so syncing the file alone would not make the new name
// survive a power loss.
bool SyncFolder(const fs::path& folder, std::string& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText("cannot open the folder", folder, errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    // Saved before close, which may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (!ok) error = ErrnoText("cannot sync the folder", folder, err);
    return ok;
}

// Writes a fresh file (mode 0600) with the content; removes it again on failure.
bool WriteNewFile(const fs::path& path, std::string_view content, bool sync, std::string& error) {
    // O_NOFOLLOW makes a symbolic link at this name an error, so O_TRUNC can't empty the file it
    // points to.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = ErrnoText("cannot create", path, errno);
        return false;
    }
    bool ok = WriteAll(fd, content);
    if (!ok) error = ErrnoText("cannot write", path, errno);
    if (ok && sync && ::fsync(fd) != 0) {
        error = ErrnoText("cannot sync", path, errno);
        ok = false;
    }
    // Some file systems report a failed write only at close. An earlier error keeps its own
    // message.
    if (::close(fd) != 0 && ok) {
        error = ErrnoText("cannot close", path, errno);
        ok = false;
    }
    if (!ok) ::unlink(path.c_str());
    return ok;
}

// Points `backup` at the current content of `target`: a hard link costs nothing and keeps the
// bytes that were synced at the previous flush; a copy is the fallback for file systems without
// links. Both go through a staging name so the old backup stays whole until the new one is.
bool RefreshBackup(const fs::path& target, const fs::path& backup, bool sync, std::string& warning) {
    struct stat st {};
    // lstat looks at the name itself, so a symbolic link also counts as not regular and is left
    // alone.
    if (::lstat(backup.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        warning = "could not keep the previous file as a backup: " + backup.string() +
                  " is not a regular file and is left as it is";
        return false;
    }
    fs::path staging = backup;
    staging += ".new";
    ::unlink(staging.c_str());
    // The link shares the target's data, which stays intact because Replace later swaps the
    // target's name and never writes into the old file.
    if (::link(target.c_str(), staging.c_str()) != 0) {
        std::string content, error;
        if (AtomicFile::Read(target, SIZE_MAX, content, error) != AtomicFile::ReadStatus::Ok ||
            !WriteNewFile(staging, content, sync, error)) {
            warning = "could not keep the previous file as a backup: " + error;
            return false;
        }
    }
    if (::rename(staging.c_str(), backup.c_str()) != 0) {
        warning = "could not keep the previous file as a backup: " + ErrnoText("cannot rename", staging, errno);
        ::unlink(staging.c_str());
        return false;
    }
    return true;
}

bool RenameNoReplace(const fs::path& from, const fs::path& to, int& err) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    err = errno;
    // Only these two codes lead to the fallback. Others, EEXIST among them, go back through err,
    // and MoveAside relies on that to try its next number.
    if (err != EINVAL && err != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE: link refuses an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0) {
        err = errno;
        return false;
    }
    ::unlink(from.c_str());
    return true;
}
}  // namespace

// Content is empty on every result but Ok. Missing leaves error untouched, and also covers a path
// whose parent is not a folder.
AtomicFile::ReadStatus AtomicFile::Read(const fs::path& path, size_t maxBytes, std::string& content,
                                        std::string& error) {
    content.clear();
    // Without blocking: opening a pipe for reading would otherwise wait for a writer for good.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
        error = ErrnoText("cannot open", path, errno);
        return ReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = ErrnoText("cannot inspect", path, errno);
        ::close(fd);
        return ReadStatus::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path.string() + " is not a regular file";
        ::close(fd);
        return ReadStatus::NotRegular;
    }
    if (uint64_t(st.st_size) > maxBytes) {
        error = path.string() + " is too large (" + std::to_string(st.st_size) + " bytes)";
        ::close(fd);
        return ReadStatus::Failed;
    }
    // A 100-byte file fills the buffer in one read, the loop grows it to 4196, the next read
    // returns 0 and the last resize cuts it back to 100. Without the growth, a read of zero bytes
    // would look like the end of the file.
    content.resize(size_t(st.st_size));
    size_t done = 0;
    while (true) {
        // The file may grow after fstat: keep reading until the end, within the limit.
        if (done == content.size()) content.resize(done + 4096);
        const ssize_t n = ::read(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("cannot read", path, errno);
            ::close(fd);
            content.clear();
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        done += size_t(n);
        if (done > maxBytes) {
            error = path.string() + " is too large";
            ::close(fd);
            content.clear();
            return ReadStatus::Failed;
        }
    }
    ::close(fd);
    content.resize(done);
    return ReadStatus::Ok;
}

// A failed backup only sets warning and the save goes on. If the folder sync fails, the result is
// false although the new content already stands under the target name.
bool AtomicFile::Replace(const fs::path& target, std::string_view content, const fs::path& backup, bool sync,
                         std::string& error, std::string& warning) {
    // A bare name such as "a.sav" has no parent path, so the current folder is used.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create the folder " + folder.string() + ": " + ec.message();
        return false;
    }
    struct stat existing {};
    // A symbolic link is accepted here, but the rename replaces the link itself, not the file it
    // points to.
    if (::lstat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
        error = target.string() + " is not a regular file; it is left as it is";
        return false;
    }
    const fs::path temporary = TemporaryPathFor(target);
    // A temporary file left by a crash is simply replaced.
    ::unlink(temporary.c_str());
    if (!WriteNewFile(temporary, content, sync, error)) return false;

    struct stat st {};
    // On a first save there is no target yet, so no backup is made.
    if (!backup.empty() && ::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        RefreshBackup(target, backup, sync, warning);

    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        error = ErrnoText("cannot rename the new file onto", target, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return !sync || SyncFolder(folder, error);
}

// If .corrupt-1 and .corrupt-2 exist, both attempts give EEXIST and the file becomes .corrupt-3.
// Any other error ends the search at once.
std::optional<fs::path> AtomicFile::MoveAside(const fs::path& path, std::string& error) {
    for (int n = 1; n <= 10000; ++n) {
        fs::path aside = path;
        aside += ".corrupt-" + std::to_string(n);
        int err = 0;
        if (RenameNoReplace(path, aside, err)) return aside;
        if (err != EEXIST) {
            error = ErrnoText("cannot move aside", path, err);
            return std::nullopt;
        }
    }
    error = "cannot move aside " + path.string() + ": every corrupt-<n> name is taken";
    return std::nullopt;
}

// Writes the caller's bytes and leaves the file at path alone. O_EXCL makes creation fail on a
// taken name, so earlier copies are never overwritten.
std::optional<fs::path> AtomicFile::CopyAside(const fs::path& path, std::string_view content, std::string& error) {
    for (int n = 1; n <= 10000; ++n) {
        fs::path aside = path;
        aside += ".corrupt-" + std::to_string(n);
        const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = ErrnoText("cannot create", aside, errno);
            return std::nullopt;
        }
        const bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
        const int err = errno;
        ::close(fd);
        if (!ok) {
            ::unlink(aside.c_str());
            error = ErrnoText("cannot write", aside, err);
            return std::nullopt;
        }
        return aside;
    }
    error = "cannot copy aside " + path.string() + ": every corrupt-<n> name is taken";
    return std::nullopt;
}

// Staying in the target's folder keeps the rename within one file system, where it is atomic. The
// name is fixed per target, so Replace calls for one target must not overlap.
fs::path AtomicFile::TemporaryPathFor(const fs::path& target) {
    fs::path temporary = target;
    temporary += ".tmp";
    return temporary;
}

}  // namespace engine::save
