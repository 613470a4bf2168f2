/*
 * Shows short-lived world texts by taking an object from the pool, dressing it and letting a tween
 * sequence run on it until it deactivates itself. The static calls are the way in, and they do
 * nothing when the pool or a usable object is missing. Since objects are reused, position, scale,
 * rotation and colour are all set again before a sequence starts; otherwise a text would begin
 * where the previous one ended, already faded out.
 */
#include "Battle/BattleTextDisplayer.h"

#include "ObjectPooler.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"

#include <glm/gtc/quaternion.hpp>

BattleTextDisplayer* BattleTextDisplayer::Spawn(const glm::vec3& position) {
    ObjectPooler* pooler = ObjectPooler::instance.Get();
    if (!pooler) return nullptr;
    // The quaternion constructor takes w first, so these values mean no rotation.
    engine::GameObject* go = pooler->SpawnFromPool(ObjectPooler::DamageText, position, glm::quat(1, 0, 0, 0));
    return go ? go->GetComponent<BattleTextDisplayer>() : nullptr;
}

void BattleTextDisplayer::DisplayDamageTextInWorld(const glm::vec3& displayPosition, int damage, bool critical) {
    if (BattleTextDisplayer* t = Spawn(displayPosition)) t->SpawnDamage(displayPosition, damage, critical);
}

void BattleTextDisplayer::DisplayTextInWorld(const glm::vec3& displayPosition, const std::string& text,
                                             const engine::Color& color) {
    if (BattleTextDisplayer* t = Spawn(displayPosition)) t->SpawnText(displayPosition, text, color);
}

void BattleTextDisplayer::SpawnDamage(const glm::vec3& position, int damage, bool critical) {
    float r = engine::Random::Range(0.0f, 1.0f);
    float dx = engine::Random::Range(-0.75f, 0.75f);
    float dy = engine::Random::Range(0.0f, 0.5f);
    // The random shift keeps numbers from hits at the same spot apart. With the default _offsetY
    // of 3, a hit at (2, 0, 4) with dx 0.5 and dy 0.25 puts the text at (2.5, 3.25, 4.5).
    transform().SetPosition({position.x + dx, position.y + _offsetY + dy, position.z + 0.5f});
    if (engine::Transform* t = Text()) {
        // The tilt goes to either side with about equal chance: 20 or -20 degrees by default.
        float angle = r < 0.5f ? _rotateAngle : -_rotateAngle;
        t->SetLocalPosition(glm::vec3(0.0f));
        t->SetLocalScale(_enlargedScale);
        t->SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
    }
    if (auto* label = _textTMP.Get()) {
        label->text = "-" + std::to_string(damage);
        // Both colours are opaque by default, which undoes the zero alpha left by an earlier fade.
        label->color = critical ? _criticalColor : engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    }
    InitializeDamageSequence();
}

void BattleTextDisplayer::SpawnText(const glm::vec3& position, const std::string& text, const engine::Color& color) {
    transform().SetPosition({position.x, position.y + _offsetY, position.z});
    if (engine::Transform* t = Text()) {
        t->SetLocalPosition(glm::vec3(0.0f));
        t->SetLocalScale(glm::vec3(0.6f));
        t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    if (auto* label = _textTMP.Get()) {
        label->text = text;
        label->color = color;
    }
    InitializeTextSequence();
}

engine::Tween BattleTextDisplayer::Fade(float duration, engine::Ease ease) {
    // The tween's callbacks hold a handle to the label instead of this component, so a label
    // destroyed in mid-fade reads as 0 and is not written to.
    engine::Handle<engine::WorldText> label = _textTMP;
    return engine::Tween::To([label] { return label.Get() ? label->color.a : 0.0f; },
                             [label](float a) {
                                 if (auto* l = label.Get()) l->color.a = a;
                             },
                             0.0f, duration)
        .SetEase(ease);
}

void BattleTextDisplayer::InitializeDamageSequence() {
    // A pooled text may still be showing: its old sequence must not hide the new one.
    _sequence.Kill();
    engine::Transform* t = Text();
    if (!t) return;
    _sequence = engine::Sequence::Create(GetScene());
    // The enlarged, tilted number holds for 0.1 seconds, then shrinks to _endScale and straightens
    // together over 0.25 seconds. From the default scales that is 1.6 down to 1.0.
    _sequence.AppendInterval(0.1f)
        .Append(engine::Tween::Scale(*t, _endScale, 0.25f).SetEase(engine::Ease::InCubic))
        .Join(engine::Tween::RotateLocalQuaternion(*t, glm::quat(1, 0, 0, 0), 0.25f).SetEase(engine::Ease::InCubic))
        .AppendInterval(0.05f)
        .Join(Fade(0.2f, engine::Ease::InCubic))
        .OnComplete([this] { Hide(); })
        .SetLink(gameObject());
}

void BattleTextDisplayer::InitializeTextSequence() {
    _sequence.Kill();
    engine::Transform* t = Text();
    if (!t) return;
    _sequence = engine::Sequence::Create(GetScene());
    // The target is a local height, so the text climbs from the 0 set in SpawnText to 1 above its
    // own root, wherever that root stands.
    _sequence.Append(engine::Tween::MoveLocalY(*t, 1.0f, 1.0f).SetEase(engine::Ease::InOutQuad))
        .AppendInterval(0.5f)
        .Join(Fade(0.5f, engine::Ease::InOutQuad))
        .OnComplete([this] { Hide(); })
        .SetLink(gameObject());
}

void BattleTextDisplayer::Hide() {
    if (gameObject().ActiveSelf()) gameObject().SetActive(false);
}

// The completion callback captures this as a raw pointer, so the sequence must not outlive the
// component.
void BattleTextDisplayer::OnDestroy() { _sequence.Kill(); }
