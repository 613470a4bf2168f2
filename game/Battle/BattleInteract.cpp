/*
 * Fills a slider while the player stands in the trigger and raises the medkit event once it is
 * full. Entering zeroes the slider, each physics step inside adds to it, and leaving resets it, so
 * progress does not carry over between visits. The slider itself holds the progress, so without
 * one the station never completes.
 */
#include "Battle/BattleInteract.h"

#include "Battle/PlayerTriggerFilter.h"
#include "GlobalEventManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"

void BattleInteract::OnEnable() {
    ResetFill();
    if (engine::GameObject* model = _modelTransform.Get()) {
        model->transform().SetLocalScale(glm::vec3(0.0f));
        // A station enabled again within the half second would otherwise have two tweens scaling
        // the same model.
        _tween.Kill();
        _tween = engine::Tween::Scale(model->transform(), glm::vec3(1.0f), 0.5f).SetEase(engine::Ease::OutBack);
    }
}

void BattleInteract::ResetFill() {
    if (engine::ui::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(false);
    if (engine::ui::Slider* slider = _slider.Get()) slider->SetValue(0.0f);
}

float BattleInteract::Fill() const {
    engine::ui::Slider* slider = _slider.Get();
    return slider ? slider->Value() : 0.0f;
}

void BattleInteract::OnTriggerEnter(engine::Collider& other) {
    if (!PlayerTriggerFilter::PlayerOf(other)) return;
    if (engine::ui::Slider* slider = _slider.Get()) slider->SetValue(0.0f);
}

void BattleInteract::OnTriggerStay(engine::Collider& other) {
    if (!PlayerTriggerFilter::PlayerOf(other)) return;
    // One fill per physics step, however many of the character's colliders are inside.
    const double step = engine::Time::FixedTime();
    if (step == _lastFillStep) return;
    _lastFillStep = step;
    engine::ui::Slider* slider = _slider.Get();
    if (!slider) return;
    if (engine::ui::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(true);
    // At the default rate of 0.5 an empty slider takes 2 seconds to fill.
    float value = slider->Value() + engine::Time::FixedDeltaTime() * _fillRate;
    if (value >= 1.0f) {
        slider->SetValue(1.0f);
        // The station is inactive before the event goes out, while Fill() still gives 1 to
        // listeners; ResetFill then readies it for another use.
        gameObject().SetActive(false);
        GlobalEventManager::BattleInteractMedkit();
        ResetFill();
        return;
    }
    slider->SetValue(value);
}

void BattleInteract::OnTriggerExit(engine::Collider& other) {
    if (PlayerTriggerFilter::PlayerOf(other)) ResetFill();
}

void BattleInteract::OnDestroy() { _tween.Kill(); }
