/*
 * Loads the list of animator controllers and picks one by weapon layer animation. Load turns each
 * JSON entry into one list slot, and Get uses the enum value as the index, so the order in the
 * file matters. Load does not set Current; that is left to its caller.
 */
#include "Battle/Weapons/BattleAnimators.h"

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

std::shared_ptr<const BattleAnimators> BattleAnimators::Current;

std::shared_ptr<const engine::AnimatorController> BattleAnimators::Get(WeaponLayerAnimation layerAnimation) const {
    if (_animatorControllers.empty()) return nullptr;
    int i = int(layerAnimation);
    if (i < 0) i = 0;
    if (i > LayerAnimationCount - 1) i = LayerAnimationCount - 1;
    // With four entries, a value of 9 is clamped to 5, which is past the end, so entry 0 is used.
    if (i >= int(_animatorControllers.size())) i = 0;
    return _animatorControllers[size_t(i)];
}

std::shared_ptr<BattleAnimators> BattleAnimators::Load(const std::string& dataDir) {
    auto result = std::make_shared<BattleAnimators>();
    const std::string path = dataDir + "/anim/battle_animators.json";
    // A failed read becomes a null document, which the check below turns away; the caller then
    // gets an empty object, not a null pointer.
    nlohmann::json doc = engine::JsonReader::ReadFile(path).value_or(nlohmann::json());
    if (!doc.is_object() || !doc.contains("controllers") || !doc["controllers"].is_array()) {
        engine::Log::Error("BattleAnimators.Load: {0} is missing or has no \"controllers\" list.", path);
        return result;
    }
    std::map<std::string, std::shared_ptr<const engine::AnimatorController>> loaded;  // one read per file
    for (const auto& entry : doc["controllers"]) {
        std::shared_ptr<const engine::AnimatorController> controller;
        if (entry.is_string()) {
            const std::string file = dataDir + "/" + entry.get<std::string>();
            auto it = loaded.find(file);
            // A failed load is remembered too, so a file named twice is tried once.
            controller = it != loaded.end() ? it->second : (loaded[file] = engine::AnimatorController::Load(file));
        }
        if (!controller) engine::Log::Error("BattleAnimators.Load: {0}: a controller entry cannot be read.", path);
        // An unreadable entry still takes its slot as null, which keeps the later controllers on
        // their own indices.
        result->_animatorControllers.push_back(controller);
    }
    if (int(result->_animatorControllers.size()) != LayerAnimationCount)
        engine::Log::Error("BattleAnimators.Load: {0} lists {1} controllers instead of {2}.", path,
                           result->_animatorControllers.size(), LayerAnimationCount);
    return result;
}
