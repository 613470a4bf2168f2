/*
 * Places a marker on the current target, picks its mesh by enemy type and range, and animates it.
 * SetTargetAndColor can be called repeatedly: it compares the target with the remembered one to
 * decide when to choose new meshes and allow a bounce. Play starts the endless turn separately,
 * and Stop hides the marker and ends both animations.
 */
#include "Range/AimCircle.h"

#include "Battle/Enemy/EnemyType.h"
#include "engine/core/GameObject.h"

#if __has_include("Battle/Enemy/EnemyController.h")
#include "Battle/Enemy/EnemyController.h"
#define AIM_CIRCLE_KNOWS_ENEMIES 1
#endif

namespace {
// A target without an enemy controller on itself or a parent counts as Normal, as does every
// target when the controller header is not available.
EnemyType TypeOf([[maybe_unused]] engine::Transform& target) {
#ifdef AIM_CIRCLE_KNOWS_ENEMIES
    if (auto* enemy = target.gameObject().GetComponentInParent<EnemyController>()) return enemy->GetEnemyType();
#endif
    return EnemyType::Normal;
}
}  // namespace

void AimCircle::Play() {
    // Ends the previous turn so that repeated calls do not stack rotations on one ring.
    _rotateTween.Kill();
    engine::GameObject* ring = _meshFilter.Get();
    if (!ring) return;
    // `_rotatorSpeed` is passed as the duration of one full turn, so 3 means three seconds and a
    // larger value turns more slowly. Linear easing and endless relative loops join the turns
    // without a pause.
    _rotateTween = engine::Tween::Rotate(ring->transform(), glm::vec3(0.0f, 360.0f, 0.0f), _rotatorSpeed,
                                         engine::RotateMode::FastBeyond360)
                       .SetRelative()
                       .SetEase(engine::Ease::Linear)
                       .SetLoops(-1, engine::LoopType::Incremental)
                       .SetLink(*ring);
}

void AimCircle::Stop() {
    SetShown(false);
    _rotateTween.Kill();
    _scaleTween.Kill();
}

engine::Transform* AimCircle::Target() const {
    engine::GameObject* go = _target.Get();
    return go ? &go->transform() : nullptr;
}

bool AimCircle::IsShown() const {
    engine::MeshRenderer* r = _meshRenderer.Get();
    return r && r->Enabled();
}

const engine::MeshRef& AimCircle::ShownMesh() const {
    // The function returns a reference, so the case without a renderer needs an object that
    // outlives the call.
    static const engine::MeshRef none;
    engine::MeshRenderer* r = _meshRenderer.Get();
    return r ? r->GetMesh() : none;
}

void AimCircle::SetShown(bool shown) {
    engine::MeshRenderer* ring = _meshRenderer.Get();
    // The ring's state stands for both renderers; the quad is switched only when the ring changes.
    if (!ring || ring->Enabled() == shown) return;
    ring->SetEnabled(shown);
    if (engine::MeshRenderer* quad = _meshRendererQuad.Get()) quad->SetEnabled(shown);
}

void AimCircle::ChooseMeshes(engine::Transform& target) {
    switch (TypeOf(target)) {
        case EnemyType::Elite:
            _currentWhiteAim = _whiteAimElite;
            _currentRedAim = _redAimElite;
            break;
        case EnemyType::Boss:
            _currentWhiteAim = _whiteAimBoss;
            _currentRedAim = _redAimBoss;
            break;
        default:
            _currentWhiteAim = _whiteAimNormal;
            _currentRedAim = _redAimNormal;
            break;
    }
}

void AimCircle::ShowMesh(const engine::MeshRef& mesh) {
    if (engine::MeshRenderer* r = _meshRenderer.Get()) r->SetMesh(mesh);
}

void AimCircle::SetTargetAndColor(engine::Transform* target, bool inAttackRange) {
    if (!target) {
        // The remembered target is kept, so the same enemy coming back does not count as new and
        // does not bounce again.
        SetShown(false);
        return;
    }
    SetShown(true);
    // Compared before `_target` is overwritten below. Clearing the range flag lets a new target
    // that is already in range reach Bounce at once.
    if (&target->gameObject() != _target.Get()) {
        _isTargetInAttackRange = false;
        _isNewTarget = true;
        ChooseMeshes(*target);
    }
    if (inAttackRange) {
        if (!_isTargetInAttackRange) {
            // Called on each entry into range, but Bounce lets only the first one per target
            // through.
            Bounce();
            _isTargetInAttackRange = true;
        }
        ShowMesh(_currentRedAim);
    } else {
        _isTargetInAttackRange = false;
        ShowMesh(_currentWhiteAim);
    }
    _target = &target->gameObject();
    transform().SetPosition(target->Position());
}

void AimCircle::Bounce() {
    if (!_isNewTarget) return;
    // Used up even if the ring is missing, so the chance to bounce does not carry over to a later
    // entry.
    _isNewTarget = false;
    _scaleTween.Kill();
    engine::GameObject* ring = _meshFilter.Get();
    if (!ring) return;
    // Starts enlarged, at twice the size by default, and settles to 1 within half a second.
    ring->transform().SetLocalScale(glm::vec3(_scaleModificator));
    _scaleTween = engine::Tween::Scale(ring->transform(), glm::vec3(1.0f), 0.5f)
                      .SetEase(engine::Ease::OutBounce)
                      .SetLink(*ring);
}

void AimCircle::OnDestroy() {
    _rotateTween.Kill();
    _scaleTween.Kill();
}
