#pragma once
// Drives a boss's special attack by time: fills to full, raises OnRageFull, drains to empty,
// raises OnRageEnded and fills again, until disabled. Runs on the scaled frame time.
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Inspectable.h"
#include "engine/ui/Slider.h"

class RageMeter : public engine::Component, public engine::Inspectable {
public:
    enum class Phase { Stopped, Filling, Draining };

    float _maxRage = 100.0f;
    float _rageFillTime = 12.0f;
    float _rageDurationTime = 8.0f;

    engine::Event<> OnRageFull;
    engine::Event<> OnRageEnded;

    void Init(engine::ui::Slider* slider);
    void StartRageMeter();
    void Pause(bool pause) { _pause = pause; }
    void Disable();

    // Replaces non-positive or non-finite tuning with the defaults, with an error naming the owner.
    void ValidateData(const char* owner);

    float CurrentRage() const { return _currentRage; }
    bool IsPaused() const { return _pause; }
    Phase CurrentPhase() const { return _phase; }
    engine::ui::Slider* RageSlider() const { return _rageSlider.Get(); }

    void OnDestroy() override;
    // Level, max, paused and phase ("stopped", "filling", "draining").
    void Describe(nlohmann::ordered_json& description) const override;

private:
    void StartDraining();
    void Run(bool filling);
    void RefreshSlider();

    engine::Handle<engine::ui::Slider> _rageSlider;
    float _currentRage = 0.0f;
    bool _pause = false;
    Phase _phase = Phase::Stopped;
    // Bumped on every start, so a tick of a subscription replaced from inside a listener stops.
    uint64_t _run = 0;
    engine::CompositeDisposable _disposable;
};
