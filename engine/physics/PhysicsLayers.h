#pragma once
// The 32 physics layers: their names and which pairs of layers collide. Shared by every world;
// changes apply to existing worlds before their next step or query.
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class PhysicsLayers {
public:
    static constexpr int Count = 32;
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;

    static const std::string& Name(int layer);
    static void SetName(int layer, std::string name);
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Mask of the named layers; unknown names are skipped with a warning.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);

    static bool CanCollide(int layerA, int layerB);
    static void SetCollision(int layerA, int layerB, bool collide);
    // Layers that the given layer collides with.
    static uint32_t CollisionMask(int layer);

    // Increments on every change of the matrix, so worlds know to refilter their pairs.
    static uint64_t Version();

    // Names as a fresh project has them, every pair colliding.
    static void ResetDefaults();
    // {"layers": {"12": "Obstacle", ...}, "ignore": [["Ragdoll", "Ragdoll"], ...]}: names first,
    // then the pairs that do not collide, then "only": {"Name": ["Other", ...]} for layers that meet
    // nothing but the listed ones. Returns false (and changes nothing) on a malformed table.
    static bool LoadFromJson(const nlohmann::json& table);

    static bool IsValid(int layer) { return layer >= 0 && layer < Count; }
};

}  // namespace engine
