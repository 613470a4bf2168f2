/*
 * Plays a demonstration that ends by itself. Start records the layout values, runs a sequence that
 * calls Shoot at a fixed interval, and starts two endless loops for the hand and its shadow. Each
 * Shoot adds a recoil, a bullet flight and a pulse of the target on top. Completing the shooting
 * sequence destroys the object, and OnDestroy then stops the loops and the sequences targeted at
 * this component.
 */
#include "Training/ShotTraining.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/Tweens.h"

using engine::Handle;
using engine::Sequence;
using engine::Tween;
using engine::ui::RectTransform;

namespace {
// The tweens read and write through handles: a picture gone mid-tween is simply left alone.
Tween AnchoredTo(Handle<RectTransform> rect, glm::vec2 to, float duration) {
    return Tween::To([rect] { return rect ? rect->AnchoredPosition() : glm::vec2(0.0f); },
                     [rect](glm::vec2 v) {
                         if (RectTransform* r = rect.Get()) r->SetAnchoredPosition(v);
                     },
                     to, duration);
}

// Only y is tweened; x is read again at each write, so a change made to x meanwhile is kept.
Tween AnchoredYTo(Handle<RectTransform> rect, float y, float duration) {
    return Tween::To([rect] { return rect ? rect->AnchoredPosition().y : 0.0f; },
                     [rect](float v) {
                         if (RectTransform* r = rect.Get()) r->SetAnchoredPosition({r->AnchoredPosition().x, v});
                     },
                     y, duration);
}

Tween SizeTo(Handle<RectTransform> rect, glm::vec2 to, float duration) {
    return Tween::To([rect] { return rect ? rect->SizeDelta() : glm::vec2(0.0f); },
                     [rect](glm::vec2 v) {
                         if (RectTransform* r = rect.Get()) r->SetSizeDelta(v);
                     },
                     to, duration);
}

Tween AlphaTo(Handle<engine::ui::Image> image, float alpha, float duration) {
    return Tween::To([image] { return image ? image->color.a : 0.0f; },
                     [image](float a) {
                         if (engine::ui::Image* i = image.Get()) i->color.a = a;
                     },
                     alpha, duration);
}
}  // namespace

void ShotTraining::Start() {
    engine::Scene& scene = GetScene();
    // Recorded once from the layout, because Shoot moves the bullet and has to return it to the
    // same start each time.
    if (RectTransform* bullet = _bulletTransform.Get()) _originalBulletPosition = bullet->AnchoredPosition();

    Sequence shooting = Sequence::Create(scene);
    // One loop is a shot and then the interval: five loops of 1 s fire at about 0, 1, 2, 3 and 4 s
    // and complete at 5 s, which leaves the last flight time to finish.
    shooting.AppendCallback([this] { Shoot(); })
        .AppendInterval(_shotInterval)
        .SetLoops(_maxShots, engine::LoopType::Restart)
        .SetTarget(this)
        .SetLink(gameObject())
        .OnComplete([this] { GetScene().Destroy(&gameObject()); });

    // Read before the sequences are built, since their return legs take these values as end
    // points.
    if (RectTransform* hand = _handTransform.Get()) _originalHandPosition = hand->AnchoredPosition();
    if (RectTransform* shadow = _shadowTransform.Get()) _originalShadowSize = shadow->SizeDelta();

    _handSequence = Sequence::Create(scene);
    // Rises 40 units in 0.5 s, holds for 1 s and returns in 0.5 s, a 2 s cycle. The way back is
    // part of the sequence, so the loop type is Restart and not Yoyo.
    _handSequence.Append(AnchoredYTo(_handTransform, _originalHandPosition.y + 40.0f, 0.5f))
        .AppendInterval(1.0f)
        .Append(AnchoredYTo(_handTransform, _originalHandPosition.y, 0.5f))
        .SetLoops(-1, engine::LoopType::Restart)
        .SetLink(gameObject());
    _shadowSequence = Sequence::Create(scene);
    // Uses the same 0.5, 1 and 0.5 s steps as the hand, so the two stay in phase.
    _shadowSequence.Append(SizeTo(_shadowTransform, {75.0f, 75.0f}, 0.5f))
        .AppendInterval(1.0f)
        .Append(SizeTo(_shadowTransform, _originalShadowSize, 0.5f))
        .SetLoops(-1, engine::LoopType::Restart)
        .SetLink(gameObject());
}

void ShotTraining::Shoot() {
    ++_shotCount;
    engine::Tweens& tweens = engine::Tweens::Of(GetScene());

    if (RectTransform* pistol = _pistolTransform.Get()) {
        // Finishes a recoil that is still running, so the position read next is the resting one;
        // starting from a shifted place would let the pistol creep left shot by shot.
        tweens.Complete(pistol);
        glm::vec2 at = pistol->AnchoredPosition();
        // Two Yoyo loops go 10 units left and back, for example x from 50 to 40 to 50, in 0.2 s.
        AnchoredTo(_pistolTransform, {at.x - 10.0f, at.y}, 0.1f)
            .SetLoops(2, engine::LoopType::Yoyo)
            .SetTarget(pistol)
            .SetLink(gameObject());
    }

    if (engine::ui::Image* image = _bulletImage.Get()) image->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    if (RectTransform* bullet = _bulletTransform.Get()) bullet->SetAnchoredPosition(_originalBulletPosition);
    RectTransform* aim = _aimTransform.Get();
    // With no aim the bullet fades in and out at its start instead of flying.
    glm::vec2 target = aim ? aim->AnchoredPosition() : _originalBulletPosition;
    Sequence flight = Sequence::Create(GetScene());
    // Join starts the move together with the fade-in: the fade ends at 0.2 s, the move at 0.5 s
    // and the fade-out at 0.7 s. That is inside the 1 s interval, so a flight is over before the
    // next shot resets the bullet or raises _shotCount.
    flight.Append(AlphaTo(_bulletImage, 1.0f, 0.2f))
        .Join(AnchoredTo(_bulletTransform, target, 0.5f).SetEase(engine::Ease::Linear))
        .Append(AlphaTo(_bulletImage, 0.0f, 0.2f))
        .SetTarget(this)
        .SetLink(gameObject())
        .OnComplete([this] {
            if (_shotCount >= _maxShots) return;  // the last bullet stays, invisible, at the target
            if (RectTransform* bullet = _bulletTransform.Get()) bullet->SetAnchoredPosition(_originalBulletPosition);
        });

    if (aim) {
        engine::Transform& t = aim->gameObject().transform();
        // The pulse has to start from the resting scale, not from a part-grown one.
        tweens.Complete(&t);
        Tween::Scale(t, 1.2f, 0.1f).SetLoops(2, engine::LoopType::Yoyo).SetLink(gameObject());
    }
}

void ShotTraining::OnDestroy() {
    _handSequence.Kill();
    _shadowSequence.Kill();
    // The shooting and flight sequences have this component as target and their callbacks capture
    // it, so they must not run on after it. A scene without the tween service is accepted.
    if (auto* tweens = GetScene().GetService<engine::Tweens>()) tweens->Kill(this);
}
