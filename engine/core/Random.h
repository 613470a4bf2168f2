#pragma once
// The one seedable random source of the game. Integer ranges exclude the top, float ranges
// include both ends. Tests seed it or script its draws.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <deque>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t Seed();

    // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max], both ends included.
    static float Range(float min, float max);
    // [0, 1], both ends included.
    static float Value();

    static glm::vec3 InsideUnitSphere();
    static glm::vec3 OnUnitSphere();
    static glm::vec2 InsideUnitCircle();

    // Scripted draws for tests: while a queue holds values, draws take them in order.
    // A scripted int is clamped into the asked range; a scripted float is a fraction t in
    // [0, 1] that maps to min + t * (max - min).
    static void ScriptInts(std::deque<int> values);
    static void ScriptFloats(std::deque<float> values);
    static void ClearScript();
    static size_t ScriptedIntsLeft();
    static size_t ScriptedFloatsLeft();

    static uint32_t NextUInt32();
};

}  // namespace engine
