#pragma once
// Makes the game's sprites from short JSON descriptions: shapes (rectangle, rounded rectangle,
// circle, ring, triangle, star, arrow, plus), glyphs drawn with the interface font, and colours,
// optionally with an outline and a vertical gradient. A description may instead name a PNG file.
// "direction" turns triangles and arrows: "up" (default), "down", "left", "right", and for arrows
// also "upLeft", "upRight", "downLeft", "downRight".
//
//   {"name": "button_green", "shape": "roundedRect", "width": 128, "height": 64, "radius": 18,
//    "color": "#4caf50", "outline": "#2e7d32", "outlineWidth": 4, "border": [24, 24, 24, 24]}
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/SpriteAtlas.h"

namespace engine::ui {

class SpriteGenerator {
public:
    // Adds one sprite to the atlas; null (logged with the sprite's name) on a bad description.
    static SpriteRef Generate(const nlohmann::json& description, SpriteAtlas& atlas, const std::string& baseDir = {});
    // Reads a file holding {"sprites": [ ... ]}; returns how many were made.
    static int LoadFile(const std::string& path, SpriteAtlas& atlas);
    // A white disc with a soft edge, made on first use (default particle look).
    static SpriteRef SoftDot(SpriteAtlas& atlas);
};

}  // namespace engine::ui
