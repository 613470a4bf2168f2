/*
 * Registers bars and world texts while they are enabled; the WorldText methods live here too.
 */
#include "engine/render/WorldBar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ComponentRegistry.h"
#include "engine/render/WorldText.h"

namespace engine {

// NaN needs its own test, because std::clamp would let it through.
void WorldBar::SetFill(float value) { _fill = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

void WorldBar::OnEnable() { ComponentRegistry<WorldBar>::Add(this); }
void WorldBar::OnDisable() { ComponentRegistry<WorldBar>::Remove(this); }
void WorldText::OnEnable() { ComponentRegistry<WorldText>::Add(this); }
void WorldText::OnDisable() { ComponentRegistry<WorldText>::Remove(this); }

}  // namespace engine
