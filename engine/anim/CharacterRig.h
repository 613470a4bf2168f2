#pragma once
// The procedural character: body, head, arms and legs made of primitives, with a weapon socket
// in the right hand, posed every frame from the state of an animator (idle, walk, run, aim with
// its angle, shot recoil, reload, melee strike, death). The same rig serves the player, the
// enemies and the bosses. It can become a ragdoll: each part gets a body and a collider on the
// ragdoll layer and a joint to the torso; while the bodies are kinematic they follow the pose,
// once released they drive it.
#include "engine/anim/RigProfile.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <vector>

namespace engine {

class Animator;
class GameObject;
class Transform;
class Rigidbody;

enum class RigPartId { Body = 0, Head, ArmLeft, ArmRight, LegLeft, LegRight, Count };
enum class RigShape { Box, Sphere, Capsule };

// What a renderer needs to draw one part: its transform, its shape in the part's own space and
// its colour.
struct RigPart {
    RigPartId id = RigPartId::Body;
    std::string name;
    Handle<GameObject> object;
    RigShape shape = RigShape::Box;
    glm::vec3 size{1.0f};    // box: full size; capsule: (diameter, height, diameter); sphere: diameter
    glm::vec3 center{0.0f};  // centre of the shape relative to the part's pivot
    glm::vec4 color{1.0f};
    float mass = 1.0f;
};

class CharacterRig : public Component {
public:
    // Makes the parts as children of this object (again, if built before).
    void Build(const RigProfile& profile);
    bool Build(const std::string& profileName);
    bool IsBuilt() const { return !_parts.empty(); }

    const std::vector<RigPart>& Parts() const { return _parts; }
    Transform* PartTransform(RigPartId id) const;
    Transform* WeaponSocket() const;

    // The animator that poses the rig; by default the nearest one on this object or above.
    void SetAnimator(Animator* animator);
    Animator* GetAnimator() const;

    // Gives each part a kinematic body without gravity, a collider on the layer and a joint to
    // the torso. Needs a built rig.
    void BuildRagdoll(int layer);
    // The same on the profile's ragdoll layer.
    void BuildRagdoll();
    bool HasRagdoll() const { return _hasRagdoll; }
    // True once any part's body is no longer kinematic: physics has the pose.
    bool IsRagdollActive() const;

    // Poses the parts for the animator's state; nothing while the ragdoll has the pose.
    void Pose(float dt);
    void LateUpdate() override;

private:
    struct PartPose {
        glm::vec3 euler{0.0f};  // degrees: pitch about x, yaw about y, roll about z
    };
    struct FullPose {
        std::array<PartPose, size_t(RigPartId::Count)> parts;
        glm::vec3 bodyOffset{0.0f};
    };
    void Locomotion(const std::string& state, float time, FullPose& pose) const;
    static void Blend(FullPose& a, const FullPose& b, float t);

    std::vector<RigPart> _parts;
    Handle<GameObject> _socket;
    Handle<Animator> _animator;
    bool _animatorSet = false;
    bool _hasRagdoll = false;
    std::vector<Handle<Rigidbody>> _bodies;
    RigProfile _profile;
    float _clock = 0.0f;
};

}  // namespace engine
