/*
 * Replaces the stored size only when both sides are positive, so a bad size changes neither.
 */
#include "engine/render/Screen.h"

#include "engine/core/Log.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen.SetSize: ignored the size {0}x{1}.", width, height);
        return;
    }
    _width = width;
    _height = height;
}

}  // namespace engine
