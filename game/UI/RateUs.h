#pragma once
// The rate-the-game prompt's logic, as far as the settings panel needs it: whether the player has
// answered that they love the game.
#include <functional>

#include "engine/core/Component.h"

class RateUs : public engine::Component {
public:
    void Init() {}
    // Offers the prompt; true when a prompt is shown (then onDismissed runs when it closes).
    bool Show(std::function<void()> onDismissed) { return (void)onDismissed, false; }
    bool LoveItAnswered() const { return loveIt; }
    // Records the love-it answer.
    void LoveIt() { loveIt = true; }

private:
    bool loveIt = false;
};
