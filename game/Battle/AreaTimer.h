#pragma once
// The countdown of a sub-area: reset and hidden when the sub-area is built, started when the
// character is released, stopped in the win colour when the kill target is reached or in the lose
// colour on a death, and the global time-out when it runs out. The battle tutorial has none.
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"

class Training;
namespace engine::ui {
class Text;
}

class AreaTimer : public engine::Component {
public:
    // Set by the scene.
    engine::Handle<engine::GameObject> _panel;
    engine::Handle<engine::ui::Text> _timerText;
    engine::Color _winColor{0.35f, 0.95f, 0.4f, 1.0f};
    engine::Color _loseColor{1.0f, 0.25f, 0.2f, 1.0f};
    float _totalTime = 60.0f;

    void Init(Training* training);
    void NewArea();
    void StartTimer();
    void CompleteArea();
    void AreaTimerExtend(float extendTime);
    void OnDestroy() override;

    bool IsTimerRunning() const { return _isTimerRunning; }
    float CurrentTime() const { return _currentTime; }
    // "00:00" at zero or less; else the time to the millisecond as mm:ss, the fraction dropped.
    static std::string FormatTime(float seconds);

private:
    void OnPlayerKilled();
    void StopTimer();
    void UpdateTimer();
    void UpdateTimerText();
    void SetColor(const engine::Color& color);

    float _currentTime = 0.0f;
    bool _isTimerRunning = false;
    Training* _training = nullptr;
    engine::CompositeDisposable _disposable;
    bool _subscribed = false;
};
