#pragma once
// Sizes, pivots, masses and colours of the character rig's parts, per character kind. Loaded
// from data/rig.json.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace engine {

struct RigPartSpec {
    glm::vec3 size{0.2f};
    glm::vec3 pivot{0.0f};  // relative to the parent part's pivot (the body's: to the character's feet)
    glm::vec4 color{1.0f};
    float mass = 1.0f;
};

struct RigProfile {
    std::string name;
    float scale = 1.0f;
    RigPartSpec body, head, arm, leg;  // arm and leg pivots are for the right side; the left mirrors x
    glm::vec3 weaponSocket{0.0f};      // relative to the right arm's pivot
    std::string ragdollLayer = "Ragdoll";

    // Loads every profile of a rig table; false (with a log line) when the file is unusable.
    static bool LoadAll(const std::string& path);
    // A loaded profile, or null.
    static const RigProfile* Find(const std::string& name);
    // A plain profile for when no table was loaded.
    static const RigProfile& Default();
};

}  // namespace engine
