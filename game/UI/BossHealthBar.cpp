/*
 * Drives the boss bar's entrance and exit. Init shrinks the bar to nothing and StartAnimation
 * later grows it to full size, so a bar that gets Init alone stays invisible. The running sequence
 * is stopped before a new one starts and again when the popup closes.
 */
#include "UI/BossHealthBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"

#include <nlohmann/json.hpp>

void BossHealthBar::Init(bool rageEnable) {
    transform().SetLocalScale(glm::vec3(0.0f));
    if (!rageEnable)
        if (engine::ui::Slider* slider = rageSlider.Get()) slider->gameObject().SetActive(false);
}

void BossHealthBar::StartAnimation() {
    _tween.Kill();
    _tween = engine::Sequence::Create(GetScene());
    // Waits 1.5 s and then scales for 1 s, so the bar reaches full size 2.5 s after the call.
    _tween.AppendInterval(1.5f).Append(engine::Tween::Scale(transform(), 1.0f, 1.0f).SetEase(_elasticCurve));
    _tween.SetLink(gameObject());
}

void BossHealthBar::SetFeatureTag(const std::string& text) {
    if (engine::ui::Text* label = _featureText.Get()) label->SetText(text);
}

void BossHealthBar::DestroyPopup() {
    if (IsDestroyed()) return;
    _tween.Kill();
    if (_onClose.ListenerCount() > 0) _onClose.Invoke();
    GetScene().Destroy(&gameObject());
}

engine::AnimationCurve BossHealthBar::DefaultElasticCurve() {
    // Keys are time and value: at 35% of the time the bar is at 1.12, 12% over full size, then it
    // dips to 0.95 and 1.03 before it settles at 1.
    return engine::AnimationCurve({{0.0f, 0.0f}, {0.35f, 1.12f}, {0.55f, 0.95f}, {0.75f, 1.03f}, {1.0f, 1.0f}},
                                  engine::TangentMode::Smooth);
}

void BossHealthBar::Describe(nlohmann::ordered_json& description) const {
    description["scale"] = transform().LocalScale().x;
    const HealthBar* bar = healthBar.Get();
    const engine::ui::Text* name = bar ? bar->_valueTMP.Get() : nullptr;
    description["name"] = name ? name->GetText() : "";
    const engine::ui::Text* tag = _featureText.Get();
    description["tag"] = tag ? tag->GetText() : "";
    const engine::ui::Slider* rage = rageSlider.Get();
    // A slider hidden by Init, or by a hidden parent, reports false here, while its value below is
    // still given.
    description["rageShown"] = rage && rage->gameObject().ActiveInHierarchy();
    description["rage"] = rage ? rage->Value() : 0.0f;
}
