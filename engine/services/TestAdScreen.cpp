/*
 * A small state machine moves from Hidden to CountingDown to Finishable and back to Hidden. Open
 * arms it, Tick drives the countdown, and both buttons end in CloseWith, which reports the result
 * through the callback given to Open. Each opening reports at most once, because closing takes the
 * callback away.
 */
#include "engine/services/TestAdScreen.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/core/Time.h"

namespace engine {

bool TestAdScreen::Open(std::string placement, float countdownSeconds, ClosedCallback onClosed) {
    if (IsOpen()) return false;
    _placement = std::move(placement);
    _remaining = countdownSeconds > 0.0f ? double(countdownSeconds) : 0.0;
    _onClosed = std::move(onClosed);
    // A zero or negative countdown skips CountingDown, so the reward can be claimed without a
    // single Tick.
    _state = _remaining > Time::Epsilon ? State::CountingDown : State::Finishable;
    return true;
}

void TestAdScreen::Tick(float unscaledDeltaTime) {
    if (_state != State::CountingDown || unscaledDeltaTime <= 0.0f) return;
    _remaining -= double(unscaledDeltaTime);
    if (_remaining <= Time::Epsilon) {
        _remaining = 0.0;
        _state = State::Finishable;
    }
}

bool TestAdScreen::PressFinish() {
    if (_state != State::Finishable) return false;
    CloseWith(true);
    return true;
}

bool TestAdScreen::PressClose() {
    if (!IsOpen()) return false;
    CloseWith(false);
    return true;
}

int TestAdScreen::SecondsLeft() const {
    if (_state != State::CountingDown) return 0;
    // 4.2 seconds left reads 5. Taking Epsilon off first keeps a rounding remainder just above 3
    // from reading 4.
    return int(std::ceil(_remaining - Time::Epsilon));
}

std::string TestAdScreen::CountdownText() const {
    switch (_state) {
        case State::CountingDown: return fmt::format("Reward in {}", SecondsLeft());
        case State::Finishable: return "Reward ready";
        case State::Hidden: break;
    }
    return "";
}

void TestAdScreen::CloseWith(bool rewarded) {
    _state = State::Hidden;
    _remaining = 0.0;
    // State and callback are cleared before the call, so the callback sees a closed screen and may
    // call Open again at once.
    ClosedCallback done = std::move(_onClosed);
    _onClosed = nullptr;
    if (done) done(rewarded);
}

}  // namespace engine
