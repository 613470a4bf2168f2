#include "engine/render/WorldBar.h"

#include <algorithm>
#include <cmath>

namespace engine {

void WorldBar::SetFill(float value) { _fill = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

}  // namespace engine
