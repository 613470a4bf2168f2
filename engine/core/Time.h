#pragma once
// Frame time: scaled and unscaled deltas, the fixed step and game time in double precision.
// The scene's frame loop writes it; everything else only reads it (tests may reset it).
#include <cstdint>

namespace engine {

class Time {
public:
    // Inside FixedUpdate and the physics step DeltaTime() is the fixed step, as callers expect.
    static float DeltaTime() { return _inFixed ? _fixedDelta : _delta; }
    static float UnscaledDeltaTime() { return _unscaledDelta; }
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    static float FixedDeltaTime() { return _fixedDelta; }
    static int64_t FrameCount() { return _frameCount; }
    static double GameTime() { return _inFixed ? _fixedTime : _time; }
    static double UnscaledTime() { return _unscaledTime; }
    static double FixedTime() { return _fixedTime; }
    static bool InFixedStep() { return _inFixed; }
    // Longest scaled step one frame may take, so that a stall does not run hundreds of physics steps.
    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;
    // Waits compare with this so that summed frame deltas do not make them a frame late.
    static constexpr double Epsilon = 1e-6;

    static void Reset();

private:
    friend class Scene;
    static inline float _delta = 0.0f;
    static inline float _unscaledDelta = 0.0f;
    static inline float _timeScale = 1.0f;
    static inline float _fixedDelta = 0.02f;
    static inline int64_t _frameCount = 0;
    static inline double _time = 0.0;
    static inline double _unscaledTime = 0.0;
    static inline double _fixedTime = 0.0;
    static inline double _fixedAccumulator = 0.0;
    static inline bool _inFixed = false;
};

}  // namespace engine
