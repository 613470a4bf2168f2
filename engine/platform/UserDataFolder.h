#pragma once
// The folder where the game keeps its files on this device: $XDG_DATA_HOME/DungeonShooter when
// that variable holds an absolute path, else ~/.local/share/DungeonShooter. Tests point it at a
// temporary folder.
#include <filesystem>
#include <optional>

namespace engine {

class UserDataFolder {
public:
    static constexpr const char* FolderName = "DungeonShooter";

    // The override when set, else the folder from the environment. Not created here.
    static std::filesystem::path Path();
    // Creates the folder when missing; false (logged) when that fails.
    static bool Ensure();
    static void SetOverride(std::optional<std::filesystem::path> folder);
};

}  // namespace engine
