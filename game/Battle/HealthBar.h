#pragma once
// The health widget of the player character, the enemies and the boss: a fill that drops at once,
// a trailing fill that catches up after a pause, and a number or caption.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class HealthBar : public engine::Component {
public:
    engine::Handle<engine::ui::Canvas> _canvas;
    engine::Handle<engine::ui::Slider> _currentSlider;
    engine::Handle<engine::ui::Slider> _damagedSlider;
    engine::Handle<engine::ui::Text> _valueTMP;
    float _animationDuration = 1.0f;
    float _pauseDuration = 1.0f;

    void Show();
    void Hide();
    void SetHealth(int current, int max);
    void SetHealth(int current, int max, int level);
    void SetHealth(int current, int max, const std::string& text);
    void SetHealthWithOutValue(int current, int max, bool withAnimation);
    void TakeDamage(int current, int max);

    void OnDestroy() override;

private:
    static void SetFillAmount(engine::ui::Slider* slider, int current, int max);
    void SetPlayerHealthWithDamageAnimation(int current, int max);
    void SetText(const std::string& text);

    engine::Sequence _sequence;
};
