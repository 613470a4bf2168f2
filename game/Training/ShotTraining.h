#pragma once
// The release-to-shoot hint: a hand presses and lifts above its shadow while a small pistol fires
// five bullets at a target; the hint destroys its own object after the fifth shot's interval.
// Not a popup: the factory hands it back untracked and it plays by itself on scaled game time.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class ShotTraining : public engine::Component {
public:
    // Template data.
    engine::Handle<engine::ui::RectTransform> _pistolTransform;
    engine::Handle<engine::ui::RectTransform> _bulletTransform;
    engine::Handle<engine::ui::RectTransform> _aimTransform;
    engine::Handle<engine::ui::Image> _bulletImage;
    engine::Handle<engine::ui::RectTransform> _handTransform;
    engine::Handle<engine::ui::RectTransform> _shadowTransform;

    void Start() override;
    void OnDestroy() override;

    int ShotCount() const { return _shotCount; }
    static constexpr int MaxShots = 5;

private:
    void Shoot();

    glm::vec2 _originalBulletPosition{0.0f};
    int _shotCount = 0;
    int _maxShots = MaxShots;
    float _shotInterval = 1.0f;
    glm::vec2 _originalHandPosition{0.0f};
    glm::vec2 _originalShadowSize{0.0f};
    engine::Sequence _handSequence;
    engine::Sequence _shadowSequence;
};
