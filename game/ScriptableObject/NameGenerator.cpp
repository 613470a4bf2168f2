#include "ScriptableObject/NameGenerator.h"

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
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        engine::Log::Error("NameGenerator: {0} is missing; bosses have no names.", path.string());
        return result;
    }
    std::ifstream in(path);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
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

NameGenerator& NameGenerator::Shared() {
    static NameGenerator shared;
    return shared;
}
