#pragma once
// The tuning of each enemy type, authored in data/enemies.json. Every field is checked: a missing
// or wrong one is logged with the type and the field and takes its default.
#include "Battle/Enemy/EnemyState.h"
#include "Battle/Enemy/EnemyType.h"
#include "engine/render/Color.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <string>

struct EnemyAura {
    bool enabled = false;
    engine::Color color{1.0f, 0.1f, 0.1f, 1.0f};
    float radius = 0.6f;
};

struct EnemyData {
    static inline const std::string DefaultId = "Normal";
    static inline const std::string DefaultWeapon = "Weapon/EnemyPistol";

    std::string id = DefaultId;
    EnemyType type = EnemyType::Normal;
    std::string rig = "enemy";
    std::string weapon = DefaultWeapon;
    float chaseRange = 8.0f;
    float speed = 3.0f;
    float shootDelay = 0.3f;
    bool ignoreWallInAttackState = false;
    EnemyAura aura;
    // Navigation and body, shared by every type unless an entry says otherwise.
    float walkSpeed = 1.15f;
    float acceleration = 100.0f;
    float rotationSpeed = 15.0f;
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;

    static EnemyData FromJson(const std::string& id, const nlohmann::json& entry, const std::string& source);
    static std::optional<EnemyType> ParseType(const std::string& name);
    static std::optional<EnemyState> ParseState(const std::string& name);
};

// Every type of the file; a missing or unreadable file leaves only the default Normal.
class EnemyDataTable {
public:
    static bool Load(const std::string& path);
    static void LoadJson(const nlohmann::json& doc, const std::string& source);
    static const EnemyData* Find(const std::string& id);
    // The type, or the default Normal for an unknown id.
    static const EnemyData& Get(const std::string& id);
    static const std::map<std::string, EnemyData>& All();
    static void Reset();
};
