/*
 * Loads a list of names from JSON and hands out random picks from it. A load that fails still
 * returns a usable object with an empty list, and GetRandomName answers that state with an error
 * and an empty string.
 */
#include "ScriptableObject/NameGenerator.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <nlohmann/json.hpp>

#include <fstream>

std::string NameGenerator::GetRandomName() const {
    if (names.empty()) {
        engine::Log::Error("Список имен пуст");
        return {};
    }
    return names[size_t(engine::Random::Range(0, int(names.size())))];
}

NameGenerator NameGenerator::Load(const std::filesystem::path& path) {
    NameGenerator result;
    std::string error;
    std::optional<nlohmann::json> read = engine::JsonReader::ReadFile(path, error);
    if (!read) {
        engine::Log::Error("NameGenerator: {0} Bosses have no names.", error);
        return result;
    }
    const nlohmann::json& doc = *read;
    // contains must come before the indexing, because [] on a const JSON object requires the key
    // to exist.
    if (!doc.is_object() || !doc.contains("names") || !doc["names"].is_array()) {
        engine::Log::Error("NameGenerator: {0} has no list \"names\"; bosses have no names.", path.string());
        return result;
    }
    for (const auto& entry : doc["names"]) {
        if (entry.is_string())
            result.names.push_back(entry.get<std::string>());
        else
            engine::Log::Error("NameGenerator: {0} has a name that is not text; it is skipped.", path.string());
    }
    return result;
}

// Built empty on the first call and returned by mutable reference, so loaded names have to be
// assigned into it.
NameGenerator& NameGenerator::Shared() {
    static NameGenerator shared;
    return shared;
}
