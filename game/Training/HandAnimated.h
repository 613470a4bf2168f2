#pragma once
// The bobbing pointing hand of the tutorial popups and of the CHANCE button's hint. Its child
// (the picture) moves and grows in an endless yoyo while the hand is shown.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class HandAnimated : public engine::Component {
public:
    static constexpr const char* TemplateName = "UI/Hand";
    // The common start of the tutorial popups: a hand made from the template under `owner`,
    // animated, hidden, then shown on `target`. Null (logged) when the template is missing.
    static HandAnimated* CreateOn(engine::Scene& scene, engine::Transform* owner, engine::Transform* target);

    // Template data: the animated child and its picture.
    void SetParts(engine::ui::RectTransform* moveTransform, engine::ui::Image* handImage);

    // Builds the two paused loops (again: the old ones are killed first).
    void InitializeAnimation();
    void Init();
    void Show();
    void Hide();
    // Shows the hand on `parent`, at `anchoredPosition` from the parent's anchor point.
    void Enable(glm::vec2 anchoredPosition, engine::Transform* parent);
    void Disable();

    bool IsAnimating() const { return _tweenPos.IsPlaying() || _tweenSize.IsPlaying(); }
    bool HasLiveTweens() const { return _tweenPos.IsActive() || _tweenSize.IsActive(); }
    const engine::Tween& PositionTween() const { return _tweenPos; }
    const engine::Tween& SizeTween() const { return _tweenSize; }

    void OnDestroy() override;

private:
    void KillTweens();

    engine::Handle<engine::ui::RectTransform> _moveTransform;
    engine::Handle<engine::ui::Image> _handImage;
    engine::Tween _tweenPos;
    engine::Tween _tweenSize;
};
