#include "engine/ui/SpriteGenerator.h"

#include <nlohmann/json.hpp>

namespace engine::ui {

SpriteRef SpriteGenerator::Generate(const nlohmann::json&, SpriteAtlas&, const std::string&) { return nullptr; }
int SpriteGenerator::LoadFile(const std::string&, SpriteAtlas&) { return 0; }

}  // namespace engine::ui
