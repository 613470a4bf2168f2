/*
 * Builds the save folder's path from the environment, then from the account's entry in the user
 * database, and as a last resort relative to the current folder. Paths are only computed here: no
 * folder is created and nothing checks whether a save exists.
 */
#include "engine/save/SaveLocation.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace engine::save {
namespace fs = std::filesystem;

fs::path DefaultSaveDirectory() {
    // The base-directory rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / kSaveFolderName;
    const char* home = std::getenv("HOME");
    std::string homeDir = home && *home ? home : "";
    if (homeDir.empty()) {
        passwd entry{};
        passwd* found = nullptr;
        char buffer[4096];
        // Covers a process started without HOME; found stays null when the user id has no entry.
        if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
            homeDir = found->pw_dir;
    }
    if (homeDir.empty()) {
        Log::Warning("DefaultSaveDirectory: no home folder is known; saving under the current folder.");
        return fs::path(".local/share") / kSaveFolderName;
    }
    return fs::path(homeDir) / ".local/share" / kSaveFolderName;
}

fs::path SaveFilePath(const fs::path& directory) { return directory / kSaveFileName; }

}  // namespace engine::save
