#pragma once
// The boss templates "Boss/Melee", "Boss/Shooter" and "Boss/Teleporting" of data/bosses.json,
// built from primitives on the rig like the ordinary enemies, and the boss health-bar popup.
#include <filesystem>
#include <string>
#include <vector>

class BossTemplates {
public:
    // Registers what the file lists (an entry that cannot be read is skipped with an error naming it)
    // and the popup; returns the boss template names in rotation order.
    static std::vector<std::string> Register(const std::filesystem::path& dataDir);
};
