#pragma once
// Floating texts in the world, taken from the "DamageText" pool: damage numbers that pop tilted,
// straighten, shrink and fade, and coloured messages that rise and fade. A text hides itself at
// the end of its animation and the pool hands it out again.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/render/Color.h"
#include "engine/render/WorldText.h"

#include <glm/vec3.hpp>

#include <string>

class BattleTextDisplayer : public engine::Component {
public:
    engine::Handle<engine::GameObject> _textTransform;
    engine::Handle<engine::WorldText> _textTMP;
    engine::Color _criticalColor{1.0f, 0.824f, 0.122f, 1.0f};
    glm::vec3 _endScale{1.0f};
    glm::vec3 _enlargedScale{1.6f};
    float _offsetY = 3.0f;
    float _rotateAngle = 20.0f;

    static void DisplayDamageTextInWorld(const glm::vec3& displayPosition, int damage, bool critical);
    static void DisplayTextInWorld(const glm::vec3& displayPosition, const std::string& text,
                                   const engine::Color& color);

    bool IsShowing() const { return _sequence.IsActive(); }

    void OnDestroy() override;

private:
    static BattleTextDisplayer* Spawn(const glm::vec3& position);
    void SpawnDamage(const glm::vec3& position, int damage, bool critical);
    void SpawnText(const glm::vec3& position, const std::string& text, const engine::Color& color);
    void InitializeDamageSequence();
    void InitializeTextSequence();
    engine::Tween Fade(float duration, engine::Ease ease);
    void Hide();
    engine::Transform* Text() const { return _textTransform.Get() ? &_textTransform->transform() : nullptr; }

    engine::Sequence _sequence;
};
