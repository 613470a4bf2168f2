/*
 * Resolves the folder anew on each call, from the override or the environment, and Ensure creates
 * whatever Path returns at that moment.
 */
#include "engine/platform/UserDataFolder.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}
}  // namespace

std::filesystem::path UserDataFolder::Path() {
    if (Override()) return *Override();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over like an empty one: "data" falls through to HOME, while
    // "/data" gives /data/DungeonShooter.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / FolderName;
    const char* home = std::getenv("HOME");
    std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::current_path();
    return base / ".local" / "share" / FolderName;
}

bool UserDataFolder::Ensure() {
    std::error_code ec;
    std::filesystem::path folder = Path();
    // The error_code overload does not throw for file system errors, and a folder that already
    // exists leaves ec clear.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("UserDataFolder.Ensure: cannot create \"{0}\": {1}", folder.string(), ec.message());
        return false;
    }
    return true;
}

void UserDataFolder::SetOverride(std::optional<std::filesystem::path> folder) { Override() = std::move(folder); }

}  // namespace engine
