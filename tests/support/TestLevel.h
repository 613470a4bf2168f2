/*
 * Reads a level description from JSON into plain boxes and spawn points, then turns the same boxes
 * into either of two forms. Spawn makes scene objects with colliders, while NavInput makes
 * geometry for a nav mesh bake without needing a scene. Both use the same centre, size and turn
 * about y, so the physics shape and the baked shape agree. Load comes first, and neither
 * conversion changes the loaded data.
 */
#pragma once
// The test sub-area of data/levels/test_level.json, as a nav bake input or as scene objects.
// Shared by the tests and the benchmarks.
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshTypes.h"
#include "engine/physics/BoxCollider.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// Size is the full extent, not half, and the rotation is in degrees. A box of size (4, 1, 2)
// turned by 90 covers 2 along x and 4 along z.
struct TestLevelBox {
    std::string name;
    int layer = 0;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    float rotationY = 0.0f;
    bool obstacle = false;

    glm::quat Rotation() const { return glm::angleAxis(glm::radians(rotationY), glm::vec3(0, 1, 0)); }
    // Bit 0 = +x, bit 1 = +y, bit 2 = +z.
    void Corners(glm::vec3 out[8]) const {
        glm::quat r = Rotation();
        for (int i = 0; i < 8; ++i) {
            glm::vec3 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
            // Scaling comes before the turn, so size is measured along the box's own axes. For i =
            // 5 the local corner is (0.5, -0.5, 0.5), the bottom corner at +x and +z before
            // turning.
            out[i] = center + r * (local * size);
        }
    }
};

struct TestLevel {
    std::vector<TestLevelBox> boxes;
    std::vector<glm::vec3> spawns;
    float gapMinX = 0.0f, gapMaxX = 0.0f;

    static std::string DefaultPath() { return std::string(GAME_DATA_DIR) + "/levels/test_level.json"; }

    static TestLevel Load(const std::string& path = DefaultPath()) {
        std::ifstream in(path);
        if (!in) throw std::runtime_error("cannot open " + path);
        nlohmann::json j = nlohmann::json::parse(in);
        TestLevel level;
        for (const auto& b : j.at("boxes")) {
            TestLevelBox box;
            box.name = b.at("name").get<std::string>();
            // Layer, rotation and obstacle are optional and fall back to defaults; name, center
            // and size are read with at(), which throws when they are missing.
            box.layer = b.value("layer", 0);
            auto c = b.at("center");
            auto s = b.at("size");
            box.center = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()};
            box.size = {s[0].get<float>(), s[1].get<float>(), s[2].get<float>()};
            box.rotationY = b.value("rotationY", 0.0f);
            box.obstacle = b.value("obstacle", false);
            level.boxes.push_back(box);
        }
        for (const auto& p : j.at("spawns")) level.spawns.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        level.gapMinX = j.at("gap").at("minX").get<float>();
        level.gapMaxX = j.at("gap").at("maxX").get<float>();
        return level;
    }

    // One object per box, with a box collider on its layer; obstacles also carve the nav mesh.
    engine::GameObject* Spawn(engine::Scene& scene) const {
        engine::GameObject* root = scene.CreateGameObject("TestLevel");
        for (const auto& b : boxes) {
            engine::GameObject* go = scene.CreateGameObject(b.name, &root->transform());
            go->SetLayer(b.layer);
            // The turn lives in the transform, so the collider and the obstacle below take the
            // unrotated size.
            go->transform().SetPositionAndRotation(b.center, b.Rotation());
            go->AddComponent<engine::BoxCollider>()->SetSize(b.size);
            if (b.obstacle) go->AddComponent<engine::NavMeshObstacle>()->size = b.size;
        }
        return root;
    }

    engine::NavMeshBuildInput NavInput() const {
        engine::NavMeshBuildInput input;
        for (const auto& b : boxes) {
            glm::vec3 corners[8];
            b.Corners(corners);
            // Obstacles are added as solid geometry too, and also get a volume below.
            input.AddBox(corners);
            if (!b.obstacle) continue;
            // Corners 0, 1, 5, 4 run (-x, -z), (+x, -z), (+x, +z), (-x, +z) before turning, which
            // walks round the edge; 0, 1, 4, 5 would cross itself.
            engine::NavObstacleVolume v;
            // The bottom face of a box turned about y is its footprint, already convex and in order.
            for (int i : {0, 1, 5, 4}) v.footprint.emplace_back(corners[i].x, corners[i].z);
            // A turn about y leaves heights alone, so half the size either side of the centre is
            // exact: centre 1 and height 2 give 0 to 2.
            v.minY = b.center.y - b.size.y * 0.5f;
            v.maxY = b.center.y + b.size.y * 0.5f;
            input.obstacles.push_back(v);
        }
        return input;
    }
};
