#pragma once
// The boss display names, authored in data/boss_names.json.
#include <filesystem>
#include <string>
#include <vector>

class NameGenerator {
public:
    std::vector<std::string> names;

    // A name drawn uniformly; the empty text (and an error) when the list is empty.
    std::string GetRandomName() const;

    // Reads {"names": [...]}; entries that are not text are skipped with an error.
    static NameGenerator Load(const std::filesystem::path& path);
    // The names the game loaded at start-up.
    static NameGenerator& Shared();
};
