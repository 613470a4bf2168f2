#pragma once
// Floating texts in the battle: damage numbers and short messages.
#include <glm/vec3.hpp>

#include <string>

#include "engine/render/Color.h"

class BattleTextDisplayer {
public:
    // Shows nothing until the floating texts are built.
    static void DisplayDamageTextInWorld(int damage, const glm::vec3& position, bool critical) {
        (void)damage, (void)position, (void)critical;
    }
    static void DisplayTextInWorld(const std::string& text, const glm::vec3& position, const engine::Color& color) {
        (void)text, (void)position, (void)color;
    }
};
