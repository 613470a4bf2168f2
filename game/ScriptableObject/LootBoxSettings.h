#pragma once
// The loot box as authored in data/lootbox.json: where it stands, the chest camera and the four
// effects. A missing or wrong-typed member is logged with the file and the member and keeps the
// default below.
#include <filesystem>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Color.h"

struct LootBoxEffectSettings {
    int count = 12;
    float lifetime = 1.0f;
    float size = 1.0f;
    float speed = 0.0f;
    float gravity = 0.0f;
    float alpha = 1.0f;
    float spin = 0.0f;
    unsigned seed = 1;
    engine::Color color{1.0f};
    glm::vec3 position{0.0f};
};

struct LootBoxSettings {
    glm::vec3 position{0.0f, -50.0f, 0.0f};
    int layer = 20;
    int cameraWidth = 540, cameraHeight = 540;
    float fieldOfView = 40.0f;
    float cameraDistance = 3.0f;
    float cameraHeightAbove = 1.1f;
    glm::vec3 lookAt{0.0f, 0.45f, 0.0f};
    engine::Color background{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 bodySize{1.2f, 0.7f, 0.8f};
    engine::Color bodyColor{0.56f, 0.36f, 0.17f, 1.0f};
    engine::Color bandColor{0.95f, 0.76f, 0.18f, 1.0f};
    glm::vec3 lidSize{1.24f, 0.3f, 0.84f};
    engine::Color lidColor{0.66f, 0.42f, 0.2f, 1.0f};
    LootBoxEffectSettings glowRays{12, 1.2f, 1.6f, 0.0f, 0.0f, 1.0f, 0.0f, 101, engine::Color(1.0f), {0.0f, 0.6f, 0.0f}};
    LootBoxEffectSettings drop{30, 0.8f, 0.09f, 3.0f, 1.0f, 1.0f, 0.0f, 202, engine::Color(1.0f), {0.0f, 0.75f, 0.0f}};
    LootBoxEffectSettings lightRays{8, 1.5f, 1.0f, 0.0f, 0.0f, 0.6f, 25.0f, 303, engine::Color(1.0f), {0.0f, 0.7f, -0.1f}};
    LootBoxEffectSettings lightRaysGlow{1, 1.0f, 2.8f, 0.0f, 0.0f, 0.35f, 0.0f, 404, engine::Color(1.0f), {0.0f, 0.7f, 0.05f}};

    static LootBoxSettings Load(const std::filesystem::path& path);
};
