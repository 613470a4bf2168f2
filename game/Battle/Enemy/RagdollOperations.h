#pragma once
// The rigid-body operations of a character's ragdoll, plus its joints and the two switches that
// let the bones fall (at death) or hold them to the pose.
#include "Battle/Enemy/RigidbodyArrayOperations.h"
#include "engine/physics/CharacterJoint.h"

namespace Drask::Global::System {

class RagdollOperations : public RigidbodyArrayOperations {
public:
    static inline const std::string TryFixJitterMethodTitle = "Try Fix Ragdoll Jitter And Artifacts";
    static constexpr float DefaultProjectionDistance = 0.1f;
    static constexpr float DefaultProjectionAngle = 180.0f;

    std::string ragdollLayer = "Ragdoll";
    bool enableProjection = true;
    bool enablePreprocessing = true;
    float projectionDistance = 0.1f;
    float projectionAngle = 180.0f;

    RagdollOperations() { characterJoints.reserve(16); }

    const std::vector<engine::Handle<engine::CharacterJoint>>& CharacterJoints() const { return characterJoints; }

    // Kinematic off, then gravity on: the bones fall under physics.
    void EnableRagdoll();
    // Kinematic on, then gravity off.
    void DisableRagdoll();
    void SetProjectionStatus(bool status);
    void EnableProjection() { SetProjectionStatus(true); }
    void DisableProjection() { SetProjectionStatus(false); }
    void SetPreprocessingStatus(bool status);
    void EnablePreprocessing() { SetPreprocessingStatus(true); }
    void DisablePreprocessing() { SetPreprocessingStatus(false); }
    void SetProjectionDistance(float distance);
    void SetProjectionAngle(float angle);
    // Projection and preprocessing on with the default distance and angle; then the ragdoll
    // layer (when named) stops colliding with itself.
    void TryFixJitterAndArtifacts();

protected:
    void OnRefresh() override;
    void OnApply() override;

    std::vector<engine::Handle<engine::CharacterJoint>> characterJoints;
};

}  // namespace Drask::Global::System
