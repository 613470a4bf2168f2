#pragma once
// Where the save file lives: $XDG_DATA_HOME/DungeonShooter, else ~/.local/share/DungeonShooter.
#include <filesystem>

namespace engine::save {

inline constexpr const char* kSaveFolderName = "DungeonShooter";
inline constexpr const char* kSaveFileName = "save.json";

std::filesystem::path DefaultSaveDirectory();
// The save file inside `directory` (the default directory, or the one given by --save-dir).
std::filesystem::path SaveFilePath(const std::filesystem::path& directory);

}  // namespace engine::save
