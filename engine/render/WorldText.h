#pragma once
// Text placed in the world and turned to face the camera (floating damage numbers, labels).
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

class WorldText : public Component {
public:
    std::string text;
    Color color{1.0f};
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.8f};
    float fontSize = 0.5f;  // world units per line
    bool bold = true;
    // Drawn through the interface layer at the projected point (under every canvas), so it always
    // faces the camera and stays crisp. The transform's world scale sizes it, its roll about z
    // turns it on screen, and the colour's alpha fades the text with its outline.

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
