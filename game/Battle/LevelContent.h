#pragma once
#include <optional>
#include "Battle/Enemy/EnemyState.h"
// The battle's level content, read from data/levels: the world list of sub-area ids, the
// replacement first world, the tutorial, and one template "SubArea/<id>" per sub-area built from
// its layout (data/levels/layouts/<name>.json) and its enemy placements. Also the templates of the
// exit and arrival elevators, the medkit station and "SubArea/Fallback".
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

class AreaData;

struct LevelBox {
    std::string name;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool obstacle = true;
};

struct LevelLayout {
    std::string name;
    std::vector<LevelBox> boxes;  // walls and obstacles
    LevelBox ground;
    glm::vec3 exit{0.0f};
    glm::vec3 bossSpawnPoint{0.0f};
    std::vector<glm::vec3> spots;
    glm::vec3 outOfBoundsCenter{0.0f, -25.0f, 14.0f};
    glm::vec3 outOfBoundsSize{80.0f, 10.0f, 100.0f};
};

struct SubAreaPlacement {
    std::string kind;
    int spot = 0;
    int keys = 0;
    std::optional<float> facing;
    EnemyState state = EnemyState::Idle;
    std::vector<glm::vec3> patrolPoints;  // empty: the spot +- 2.5 in x
    bool pingPong = false;
};

struct SubAreaDefinition {
    std::string id;
    std::shared_ptr<const LevelLayout> layout;
    int killTarget = 0;
    bool boss = false;
    std::vector<SubAreaPlacement> enemies;
};

struct LevelContentData {
    std::vector<std::shared_ptr<const AreaData>> worlds;
    std::shared_ptr<const AreaData> replacedFirstWorld;
    std::shared_ptr<const AreaData> tutorial;
    bool fallback = false;  // the worlds file could not be read
    std::map<std::string, SubAreaDefinition> subAreas;  // by id, as registered
};

class LevelContent {
public:
    static constexpr const char* FallbackTemplate = "SubArea/Fallback";
    static constexpr const char* ExitElevatorTemplate = "Elevator/Exit";
    static constexpr const char* ArrivalElevatorTemplate = "Elevator/Arrival";
    static constexpr const char* MedkitTemplate = "Interact/Medkit";
    static constexpr int SpotCount = 8;

    // Reads the files, logs every problem with the file and the id, and registers the templates.
    static LevelContentData Load(const std::filesystem::path& dataDir);
    // Reads one layout file; null (and an error) when it is missing or malformed.
    static std::shared_ptr<LevelLayout> LoadLayout(const std::filesystem::path& path);
    static void RegisterElevatorTemplates();
    // An unregistered enemy kind is logged once per run.
    static void ResetForTests();
};
