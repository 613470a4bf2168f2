/*
 * Counts a sub-area's time down on screen and announces when it runs out. NewArea resets and hides
 * the clock, StartTimer subscribes UpdateTimer to the per-frame stream, and StopTimer drops that
 * subscription on a win, a death or a time-out. StartTimer and StopTimer change _isTimerRunning
 * and _disposable together. Init must come first, because without a training object the timer does
 * not start.
 */
#include "Battle/AreaTimer.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "Battle/CollectibleInventory.h"
#include "GlobalEventManager.h"
#include "Training/Training.h"
#include "engine/core/GameObject.h"
#include "engine/core/Observable.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

void AreaTimer::Init(Training* training) {
    _training = training;
    if (!_subscribed) GlobalEventManager::OnPlayerKilled.AddListener(this, &AreaTimer::OnPlayerKilled);
    _subscribed = true;
}

void AreaTimer::OnDestroy() {
    _disposable.Clear();
    GlobalEventManager::OnPlayerKilled.RemoveListener(this, &AreaTimer::OnPlayerKilled);
}

void AreaTimer::NewArea() {
    _currentTime = _totalTime;
    StopTimer();
    UpdateTimerText();
    if (engine::GameObject* panel = _panel.Get()) panel->SetActive(false);
    if (CollectibleInventory* store = CollectibleInventory::Instance.Get()) store->ShowStatusBar(false);
}

void AreaTimer::StartTimer() {
    // A second start while running is refused; two subscriptions would take off each frame's time
    // twice.
    if (!_training || !_training->IsTrainingComplete(TrainingType::BattleTraining) || _isTimerRunning) return;
    _isTimerRunning = true;
    SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    if (engine::GameObject* panel = _panel.Get()) panel->SetActive(true);
    if (CollectibleInventory* store = CollectibleInventory::Instance.Get()) store->ShowStatusBar(true);
    GlobalEventManager::AreaStarted();
    engine::Observable::EveryUpdate().Subscribe([this](int64_t) { UpdateTimer(); }).AddTo(_disposable);
}

void AreaTimer::UpdateTimer() {
    if (!_isTimerRunning || !(_currentTime > 0.0f)) return;
    _currentTime -= engine::Time::DeltaTime();
    if (_currentTime < 0.0f) _currentTime = 0.0f;
    UpdateTimerText();
    if (_currentTime <= 0.0f) {
        // Stopped before the event is raised, so a listener sees IsTimerRunning() as false and a
        // restart it makes is not undone here.
        StopTimer();
        SetColor(_loseColor);
        GlobalEventManager::AreaTimerTimedOut();
    }
}

std::string AreaTimer::FormatTime(float seconds) {
    if (!(seconds > 0.0f)) return "00:00";
    // A time span to the nearest millisecond, shown as whole minutes and seconds.
    const int64_t ms = std::llround(double(seconds) * 1000.0);
    // Thanks to the rounding, 59.9996 s becomes 60000 ms and shows 01:00, not 00:59.
    const int64_t totalSeconds = ms / 1000;
    return fmt::format("{:02}:{:02}", (totalSeconds / 60) % 60, totalSeconds % 60);
}

void AreaTimer::UpdateTimerText() {
    if (engine::ui::Text* text = _timerText.Get()) text->SetText(FormatTime(_currentTime));
}

void AreaTimer::SetColor(const engine::Color& color) {
    if (engine::ui::Text* text = _timerText.Get()) text->color = color;
}

void AreaTimer::StopTimer() {
    _isTimerRunning = false;
    _disposable.Clear();
}

void AreaTimer::CompleteArea() {
    StopTimer();
    SetColor(_winColor);
}

void AreaTimer::OnPlayerKilled() {
    StopTimer();
    SetColor(_loseColor);
}

// Replaces the remaining time with extendTime. StopTimer must precede StartTimer, which returns at
// once while the flag is set; a successful restart raises AreaStarted again.
void AreaTimer::AreaTimerExtend(float extendTime) {
    _currentTime = extendTime;
    StopTimer();
    UpdateTimerText();
    StartTimer();
}
