#pragma once
// Device preferences: integer values by key, kept apart from the save file in a small file of the
// user's data folder. Every change is written at once, so a value survives a crash.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DevicePrefs {
public:
    static constexpr const char* FileName = "device_prefs.json";

    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);

    // The file in use: the override when set, else FileName in the user's data folder.
    static std::filesystem::path FilePath();
    // Tests keep their preferences in a file of their own; nullopt goes back to the default.
    static void SetFileOverride(std::optional<std::filesystem::path> file);
    // Forgets what was read, so the next access reads the file again.
    static void Reload();
};

}  // namespace engine
