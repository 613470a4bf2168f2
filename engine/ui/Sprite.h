#pragma once
// A region of a sprite atlas page: pixel size, texture coordinates and nine-slice borders.
#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine::ui {

struct Sprite {
    std::string name;
    int page = 0;  // atlas page index
    glm::vec2 uvMin{0.0f};  // top-left of the region in texture coordinates (v down)
    glm::vec2 uvMax{1.0f};
    int width = 0;   // pixels
    int height = 0;
    glm::vec4 border{0.0f};  // nine-slice insets in pixels: left, bottom, right, top
    // The centre slice and the pixel ring about it are opaque white: sampled anywhere in the centre
    // it reads exactly white, so the centre can be drawn as a plain-coloured rectangle.
    bool whiteCentre = false;
    float Aspect() const { return height > 0 ? float(width) / float(height) : 1.0f; }
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace engine::ui
