#pragma once
// The boss's bar at the top of the battle screen: its health with its name, the rage display and
// the feature tag. It scales in when the boss's sub-area starts and goes with the boss.
#include "Battle/HealthBar.h"
#include "UI/IPopup.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Inspectable.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

class BossHealthBar : public engine::Component, public IPopup, public engine::Inspectable {
public:
    static constexpr const char* TemplateName = "Popup/BossHealthBar";

    engine::Handle<HealthBar> healthBar;
    engine::Handle<engine::ui::Slider> rageSlider;
    engine::Handle<engine::ui::Text> _featureText;
    engine::AnimationCurve _elasticCurve;

    void Init(bool rageEnable);
    void StartAnimation();
    void SetFeatureTag(const std::string& text);

    engine::Event<>& OnClose() override { return _onClose; }
    void Activate() override {}
    void DestroyPopup() override;

    void OnDestroy() override { _tween.Kill(); }
    // Scale, name, tag, and whether the rage slider shows and its value.
    void Describe(nlohmann::ordered_json& description) const override;

    // The elastic ease-in of the bar: over 1, back under, settling at 1.
    static engine::AnimationCurve DefaultElasticCurve();

private:
    engine::Event<> _onClose;
    engine::Sequence _tween;
};
