/*
 * Swings a meter between filling and draining: reaching the top raises OnRageFull and starts the
 * drain, reaching zero raises OnRageEnded and starts the fill, until Disable or destruction. Each
 * phase is one per-frame subscription made by Run. Rates and the slider divide by the rage data,
 * so ValidateData belongs before Init and the first start.
 */
#include "Battle/Enemy/BossHelpers/RageMeter.h"

#include "engine/core/FrameStreams.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

void RageMeter::Init(engine::ui::Slider* slider) {
    _rageSlider = slider ? engine::Handle<engine::ui::Slider>(slider) : engine::Handle<engine::ui::Slider>();
    _currentRage = 0.0f;
    _pause = false;
    RefreshSlider();
}

void RageMeter::ValidateData(const char* owner) {
    // The finite test is needed for NaN, which passes the comparison with zero.
    auto bad = [](float v) { return !std::isfinite(v) || v <= 0.0f; };
    if (bad(_maxRage) || bad(_rageFillTime) || bad(_rageDurationTime)) {
        engine::Log::Error("RageMeter: {0} has rage data {1} / {2} / {3}; 100 / 12 / 8 is used.", owner, _maxRage,
                           _rageFillTime, _rageDurationTime);
        // One bad value replaces all three, so 50 / -1 / 8 becomes 100 / 12 / 8.
        _maxRage = 100.0f;
        _rageFillTime = 12.0f;
        _rageDurationTime = 8.0f;
    }
}

void RageMeter::StartRageMeter() { Run(true); }

void RageMeter::StartDraining() { Run(false); }

void RageMeter::Run(bool filling) {
    _pause = false;
    _disposable.Clear();
    _phase = filling ? Phase::Filling : Phase::Draining;
    // The tick keeps its own copy of this number; a later Run or Disable raises _run, and the old
    // tick then ends itself.
    const uint64_t run = ++_run;
    // With 100 / 12 / 8 the meter gains about 8.33 per second and loses 12.5. It continues from
    // the current level.
    const float rate = filling ? _maxRage / _rageFillTime : _maxRage / _rageDurationTime;
    engine::Disposable tick = engine::FrameStreams::Subscribe(
        engine::FramePhase::Update,
        [this, run, rate, filling] {
            if (run != _run) return false;
            if (_pause) return true;
            const float step = engine::Time::DeltaTime() * rate;
            // The clamp makes the level land exactly on the limit, however long the frame was.
            _currentRage = std::clamp(filling ? _currentRage + step : _currentRage - step, 0.0f, _maxRage);
            RefreshSlider();
            if (filling && _currentRage >= _maxRage) {
                OnRageFull.Invoke();
                StartDraining();  // overrides a restart made by a listener
                return false;
            }
            if (!filling && _currentRage <= 0.0f) {
                OnRageEnded.Invoke();
                StartRageMeter();
                return false;
            }
            return true;
        },
        "RageMeter.Tick");
    tick.AddTo(_disposable);
}

void RageMeter::Disable() {
    // Raising the number also retires a tick that is still due to run after the clear.
    ++_run;
    _disposable.Clear();
    _phase = Phase::Stopped;
}

void RageMeter::RefreshSlider() {
    if (engine::ui::Slider* slider = _rageSlider.Get()) slider->SetValue(_currentRage / _maxRage);
}

void RageMeter::OnDestroy() { Disable(); }

void RageMeter::Describe(nlohmann::ordered_json& description) const {
    description["level"] = _currentRage;
    description["max"] = _maxRage;
    description["paused"] = _pause;
    description["phase"] = _phase == Phase::Filling ? "filling" : _phase == Phase::Draining ? "draining" : "stopped";
}
