#pragma once
// The marker under the enemy the automatic aiming looks at: a turning ring whose mesh tells the
// enemy type, white out of range and red in range, with a bounce when a new target comes into range.
#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

class AimCircle : public engine::Component {
public:
    // The ring's object: its transform turns and bounces.
    engine::Handle<engine::GameObject> _meshFilter;
    engine::Handle<engine::MeshRenderer> _meshRenderer;
    engine::Handle<engine::MeshRenderer> _meshRendererQuad;
    engine::MeshRef _whiteAimNormal, _redAimNormal;
    engine::MeshRef _whiteAimElite, _redAimElite;
    engine::MeshRef _whiteAimBoss, _redAimBoss;
    float _scaleModificator = 2.0f;
    float _rotatorSpeed = 3.0f;

    void Play();
    void Stop();
    void SetTargetAndColor(engine::Transform* target, bool inAttackRange);

    engine::Transform* Target() const;
    bool IsShown() const;
    const engine::MeshRef& ShownMesh() const;
    bool IsBouncing() const { return _scaleTween.IsActive(); }
    bool IsTurning() const { return _rotateTween.IsActive(); }

    void OnDestroy() override;

private:
    void Bounce();
    void SetShown(bool shown);
    void ChooseMeshes(engine::Transform& target);
    void ShowMesh(const engine::MeshRef& mesh);

    engine::MeshRef _currentWhiteAim, _currentRedAim;
    engine::Handle<engine::GameObject> _target;
    bool _isTargetInAttackRange = false;
    bool _isNewTarget = false;
    engine::Tween _scaleTween, _rotateTween;
};
