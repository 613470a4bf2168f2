/*
 * Puts the shared static clock back to its starting values, time scale included.
 */
#include "engine/core/Time.h"

namespace engine {
void Time::Reset() {
    _delta = _unscaledDelta = 0.0f;
    _timeScale = 1.0f;
    _fixedDelta = 0.02f;
    _frameCount = 0;
    _time = _unscaledTime = _fixedTime = _fixedAccumulator = 0.0;
    _inFixed = false;
}
}  // namespace engine
