#pragma once
// The local ad service's rewarded ad: a modal full-screen "TEST AD" with a countdown. Once the
// countdown has run out the finish button earns the reward; the close button ends the ad at any
// time, without the reward once pressed before the finish. While open it takes all game input.
// This is the screen's logic; a view draws it and forwards the two buttons.
#include <functional>
#include <string>

namespace engine {

class TestAdScreen {
public:
    static constexpr const char* Title = "TEST AD";
    static constexpr float DefaultCountdownSeconds = 5.0f;

    enum class State { Hidden, CountingDown, Finishable };
    using ClosedCallback = std::function<void(bool rewarded)>;

    // Opening while open is refused (false).
    bool Open(std::string placement, float countdownSeconds, ClosedCallback onClosed);
    // Real seconds: a paused game still counts the ad down.
    void Tick(float unscaledDeltaTime);
    // Earns the reward and closes; refused until the countdown has run out.
    bool PressFinish();
    // Closes; no reward.
    bool PressClose();

    State GetState() const { return _state; }
    bool IsOpen() const { return _state != State::Hidden; }
    bool BlocksInput() const { return IsOpen(); }
    const std::string& Placement() const { return _placement; }
    // Whole seconds left on the countdown, rounded up; 0 once the finish button is enabled.
    int SecondsLeft() const;
    std::string CountdownText() const;

private:
    void CloseWith(bool rewarded);

    State _state = State::Hidden;
    std::string _placement;
    double _remaining = 0.0;
    ClosedCallback _onClosed;
};

}  // namespace engine
