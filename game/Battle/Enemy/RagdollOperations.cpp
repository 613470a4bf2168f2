#include "Battle/Enemy/RagdollOperations.h"
#include "Battle/Enemy/ActiveDescendants.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"

namespace Drask::Global::System {

void RagdollOperations::EnableRagdoll() {
    // A pose the animation took beyond a joint's limits (an arm raised to aim, a blade raised to
    // strike) is first turned within them: a limb that starts past its limit is kicked back by the
    // limit's correction, and the corpse takes seconds longer to come to rest.
    for (auto& h : characterJoints)
        if (auto* j = h.Get()) j->ClampPoseToLimits();
    SetKinematic(false);
    SetGravity(true);
}

void RagdollOperations::DisableRagdoll() {
    SetKinematic(true);
    SetGravity(false);
}

void RagdollOperations::SetProjectionStatus(bool status) {
    for (auto& h : characterJoints)
        if (auto* j = h.Get()) j->SetEnableProjection(status);
}

void RagdollOperations::SetPreprocessingStatus(bool status) {
    for (auto& h : characterJoints)
        if (auto* j = h.Get()) j->enablePreprocessing = status;
}

void RagdollOperations::SetProjectionDistance(float distance) {
    for (auto& h : characterJoints)
        if (auto* j = h.Get()) j->SetProjectionDistance(distance);
}

void RagdollOperations::SetProjectionAngle(float angle) {
    for (auto& h : characterJoints)
        if (auto* j = h.Get()) j->SetProjectionAngle(angle);
}

void RagdollOperations::TryFixJitterAndArtifacts() {
    SetProjectionStatus(true);
    SetPreprocessingStatus(true);
    SetProjectionDistance(DefaultProjectionDistance);
    SetProjectionAngle(DefaultProjectionAngle);
    if (ragdollLayer.empty()) return;
    int layer = engine::PhysicsLayers::NameToLayer(ragdollLayer);
    if (layer < 0) {
        engine::Log::Warning("RagdollOperations.TryFixJitterAndArtifacts: no physics layer is named \"{0}\".", ragdollLayer);
        return;
    }
    engine::Physics::IgnoreLayerCollision(layer, layer, true);
}

void RagdollOperations::OnRefresh() {
    characterJoints.clear();
    for (auto* j : ActiveDescendants::Find<engine::CharacterJoint>(gameObject())) characterJoints.emplace_back(j);
}

void RagdollOperations::OnApply() {
    SetProjectionStatus(enableProjection);
    SetPreprocessingStatus(enablePreprocessing);
    if (enableProjection) {
        SetProjectionDistance(projectionDistance);
        SetProjectionAngle(projectionAngle);
    }
}

}  // namespace Drask::Global::System
