#pragma once
// At death: the animator and the living body collider go off, the bones fall under physics, the
// thud sound is armed and the body is thrown by the bullet that killed it.
#include <vector>

#include "Audio/CollisionPlayer.h"
#include "Battle/Bullets/IBullet.h"
#include "Battle/CharacterAnimation/ICharacterAnimation.h"
#include "Battle/Enemy/RagdollOperations.h"
#include "engine/core/Component.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"

class Ragdoll : public engine::Component {
public:
    engine::Handle<Drask::Global::System::RagdollOperations> _ragdollOperations;
    engine::Handle<engine::CapsuleCollider> _capsuleCollider;
    std::vector<engine::Handle<engine::MeshRenderer>> _skinnedMeshRenderers;
    engine::Handle<CollisionPlayer> _collisionPlayer;

    const std::vector<engine::Handle<engine::MeshRenderer>>& SkinnedMeshRenderers() const { return _skinnedMeshRenderers; }

    // Without a bullet (or its force) the body only goes limp.
    void Activate(ICharacterAnimation* iCharacterAnimation, IBullet* iBullet);
};
