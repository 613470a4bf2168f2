/*
 * Shows health as a fill slider, a second slider that trails behind it and a text. The SetHealth
 * calls move both sliders at once, while TakeDamage drops the fill and lets the trail follow
 * through a tween sequence.
 */
#include "Battle/HealthBar.h"

#include <algorithm>

#include "engine/core/Tween.h"

using engine::ui::Slider;

void HealthBar::Show() {
    if (auto* c = _canvas.Get(); c && !c->Enabled()) c->SetEnabled(true);
}

void HealthBar::Hide() {
    if (auto* c = _canvas.Get()) c->SetEnabled(false);
}

void HealthBar::SetFillAmount(Slider* slider, int current, int max) {
    if (!slider || max <= 0) return;
    // Health outside the range is clamped, so 130 of 100 fills the bar and -5 empties it. The
    // casts come before the division, as 30 / 100 in integers would give 0.
    slider->SetValue(float(std::clamp(current, 0, max)) / float(max));
}

void HealthBar::SetText(const std::string& text) {
    if (auto* t = _valueTMP.Get()) t->SetText(text);
}

void HealthBar::SetHealth(int current, int max) {
    SetHealthWithOutValue(current, max, false);
    SetText(std::to_string(current));
}

void HealthBar::SetHealth(int current, int max, int level) {
    SetHealthWithOutValue(current, max, false);
    SetText(std::to_string(level));
}

void HealthBar::SetHealth(int current, int max, const std::string& text) {
    SetHealthWithOutValue(current, max, false);
    SetText(text);
}

void HealthBar::SetHealthWithOutValue(int current, int max, bool withAnimation) {
    if (withAnimation) {
        SetPlayerHealthWithDamageAnimation(current, max);
        return;
    }
    Slider* fill = _currentSlider.Get();
    SetFillAmount(fill, current, max);
    if (Slider* damaged = _damagedSlider.Get(); damaged && fill) damaged->SetValue(fill->Value());
}

void HealthBar::TakeDamage(int current, int max) {
    SetPlayerHealthWithDamageAnimation(current, max);
    SetText(std::to_string(current));
}

void HealthBar::SetPlayerHealthWithDamageAnimation(int current, int max) {
    Slider* fill = _currentSlider.Get();
    SetFillAmount(fill, current, max);
    // Stops the trail of an earlier hit, so that two sequences never drive the same slider.
    _sequence.Kill();
    Slider* damaged = _damagedSlider.Get();
    if (!fill || !damaged) return;
    engine::Handle<Slider> trailing(damaged);
    // A drop from 80 to 50 of 100 puts the fill at 0.5 at once; the trail waits at 0.8 for the
    // pause, then eases down to 0.5.
    float to = fill->Value();
    _sequence = engine::Sequence::Create(GetScene());
    _sequence.AppendInterval(_pauseDuration)
        .Append(engine::Tween::To([trailing] { return trailing ? trailing->Value() : 0.0f; },
                                  [trailing](float v) {
                                      if (Slider* s = trailing.Get()) s->SetValue(v);
                                  },
                                  to, _animationDuration)
                    .SetEase(engine::Ease::OutCubic));
    _sequence.SetLink(gameObject());
}

void HealthBar::OnDestroy() { _sequence.Kill(); }
