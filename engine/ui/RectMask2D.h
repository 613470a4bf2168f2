#pragma once
// Clips the drawing and the pointer hits of everything below it to its own rectangle (scroll
// viewports).
#include "engine/core/Component.h"

namespace engine::ui {

class RectMask2D : public Component {};

}  // namespace engine::ui
