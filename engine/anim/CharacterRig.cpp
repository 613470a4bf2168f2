/*
 * Builds a character from simple shapes, poses it by formula from the animator's layers, and can
 * fit it with bodies and joints for a ragdoll. Build has to come first, since Pose and
 * BuildRagdoll need the parts it creates. Each LateUpdate, Pose fills a table of Euler angles from
 * layer 0, mixes hold, aim and action on top, and only then writes the transforms. It stops
 * writing as soon as one ragdoll body is no longer kinematic, which leaves the parts to physics.
 */
#include "engine/anim/CharacterRig.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float TwoPi = 6.2831853f;

const int AimAngleHash = AnimatorRuntime::StringToHash("AimAngle");

// Smoothstep: 0 up to e0, 1 from e1 on, with no slope at either end. Smooth(0, 0.4, 0.1) has t =
// 0.25 and gives about 0.16. The two edges must differ, as their distance is the divisor.
float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Takes degrees. The rightmost rotation acts first, so a part rolls about z, then pitches about x,
// then turns about y.
glm::quat FromEuler(const glm::vec3& deg) {
    return glm::angleAxis(glm::radians(deg.y), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(deg.x), glm::vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(deg.z), glm::vec3(0, 0, 1));
}

// Index into FullPose::parts, which therefore needs a slot for each part id.
size_t I(RigPartId id) { return static_cast<size_t>(id); }

}  // namespace

void CharacterRig::Build(const RigProfile& profile) {
    // Only the body is destroyed by name, because the other parts and the socket were created
    // beneath it.
    for (auto& p : _parts)
        if (GameObject* go = p.object.Get(); go && p.id == RigPartId::Body) GetScene().Destroy(go);
    _parts.clear();
    // Forgetting the old bodies and the flag lets BuildRagdoll run again on the new parts.
    _bodies.clear();
    _hasRagdoll = false;
    _profile = profile;
    const float s = profile.scale;
    Scene& scene = GetScene();
    // Scale is applied here to pivot, size and centre, so the values stored in a part are already
    // scaled and must not be multiplied again.
    auto make = [&](RigPartId id, const char* name, Transform* parent, const RigPartSpec& spec, glm::vec3 pivot,
                    RigShape shape, glm::vec3 center) {
        GameObject* go = scene.CreateGameObject(name, parent);
        go->SetLayer(gameObject().Layer());
        go->transform().SetLocalPosition(pivot * s);
        RigPart part;
        part.id = id;
        part.name = name;
        part.object = Handle<GameObject>(go);
        part.shape = shape;
        part.size = spec.size * s;
        part.center = center * s;
        part.color = spec.color;
        part.mass = spec.mass;
        _parts.push_back(part);
        return go;
    };
    // The body must be the first entry in _parts: the limbs are parented to it, and BuildRagdoll
    // walks the list in order and needs the torso before it connects the joints. Its centre lies
    // half its height above the pivot, so the pivot is at its base.
    GameObject* body = make(RigPartId::Body, "Body", &transform(), profile.body, profile.body.pivot, RigShape::Box,
                            glm::vec3(0, profile.body.size.y * 0.5f, 0));
    Transform* bt = &body->transform();
    make(RigPartId::Head, "Head", bt, profile.head, profile.head.pivot, RigShape::Sphere,
         glm::vec3(0, profile.head.size.y * 0.5f, 0));
    // Left limbs reuse the right-hand pivot with x negated: (0.3, 1, 0) becomes (-0.3, 1, 0).
    glm::vec3 mirror(-1, 1, 1);
    // Limbs hang down from their pivot, so rotating one swings it about the shoulder or hip.
    glm::vec3 armCenter(0, -profile.arm.size.y * 0.5f, 0);
    glm::vec3 legCenter(0, -profile.leg.size.y * 0.5f, 0);
    make(RigPartId::ArmLeft, "ArmLeft", bt, profile.arm, profile.arm.pivot * mirror, RigShape::Capsule, armCenter);
    GameObject* armRight =
        make(RigPartId::ArmRight, "ArmRight", bt, profile.arm, profile.arm.pivot, RigShape::Capsule, armCenter);
    make(RigPartId::LegLeft, "LegLeft", bt, profile.leg, profile.leg.pivot * mirror, RigShape::Capsule, legCenter);
    make(RigPartId::LegRight, "LegRight", bt, profile.leg, profile.leg.pivot, RigShape::Capsule, legCenter);
    // A sphere has a single diameter, so the largest axis is used for all three: (0.3, 0.4, 0.35)
    // becomes 0.4 throughout. BuildRagdoll relies on this when it takes the radius from x alone.
    for (auto& p : _parts)
        if (p.shape == RigShape::Sphere) p.size = glm::vec3(std::max({p.size.x, p.size.y, p.size.z}));
    // A child of the right arm, so whatever hangs on it follows the arm's pose.
    GameObject* socket = scene.CreateGameObject("WeaponSocket", &armRight->transform());
    socket->SetLayer(gameObject().Layer());
    socket->transform().SetLocalPosition(profile.weaponSocket * s);
    _socket = Handle<GameObject>(socket);
}

bool CharacterRig::Build(const std::string& profileName) {
    // Looked up before anything is torn down, so an unknown name leaves the present rig as it is.
    const RigProfile* profile = RigProfile::Find(profileName);
    if (!profile) {
        Log::Error("CharacterRig.Build: no rig profile named \"{0}\".", profileName);
        return false;
    }
    Build(*profile);
    return true;
}

Transform* CharacterRig::PartTransform(RigPartId id) const {
    for (const auto& p : _parts)
        if (p.id == id)
            if (GameObject* go = p.object.Get()) return &go->transform();
    return nullptr;
}

Transform* CharacterRig::WeaponSocket() const {
    GameObject* go = _socket.Get();
    return go ? &go->transform() : nullptr;
}

void CharacterRig::SetAnimator(Animator* animator) {
    _animator = Handle<Animator>(animator);
    // Remembered separately from the handle: after SetAnimator(nullptr) the rig has no animator at
    // all, rather than falling back to the one found in its parents.
    _animatorSet = true;
}

Animator* CharacterRig::GetAnimator() const {
    if (_animatorSet) return _animator.Get();
    return gameObject().GetComponentInParent<Animator>();
}

void CharacterRig::BuildRagdoll(int layer) {
    if (_parts.empty()) {
        Log::Error("CharacterRig.BuildRagdoll: the rig on \"{0}\" is not built.", gameObject().Path());
        return;
    }
    // A repeated call changes nothing, even with another layer, until Build makes new parts.
    if (_hasRagdoll) return;
    Rigidbody* torso = nullptr;
    for (auto& p : _parts) {
        GameObject* go = p.object.Get();
        if (!go) continue;
        go->SetLayer(layer);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(std::max(p.mass, 0.01f));
        // The bodies start kinematic and without gravity, so IsRagdollActive stays false and Pose
        // keeps driving the parts until other code releases them.
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0.5f);
        _bodies.emplace_back(rb);
        switch (p.shape) {
            case RigShape::Box: {
                auto* c = go->AddComponent<BoxCollider>();
                c->SetSize(p.size);
                c->SetCenter(p.center);
                break;
            }
            case RigShape::Sphere: {
                auto* c = go->AddComponent<SphereCollider>();
                c->SetRadius(p.size.x * 0.5f);
                c->SetCenter(p.center);
                break;
            }
            case RigShape::Capsule: {
                auto* c = go->AddComponent<CapsuleCollider>();
                c->SetRadius(std::max(p.size.x, p.size.z) * 0.5f);
                c->SetHeight(p.size.y);
                c->SetCenter(p.center);
                break;
            }
        }
        if (p.id == RigPartId::Body) {
            torso = rb;
            // The torso is the root that the other parts are joined to, so it gets no joint
            // itself.
            continue;
        }
        auto* joint = go->AddComponent<CharacterJoint>();
        // The part's own origin is its pivot, which puts the joint at the neck, shoulder or hip.
        joint->anchor = glm::vec3(0.0f);
        joint->axis = glm::vec3(0, -1, 0);  // twist about the limb
        joint->swingAxis = glm::vec3(1, 0, 0);
        bool head = p.id == RigPartId::Head;
        bool leg = p.id == RigPartId::LegLeft || p.id == RigPartId::LegRight;
        joint->lowTwistLimit = head ? -30.0f : -20.0f;
        joint->highTwistLimit = head ? 30.0f : 20.0f;
        joint->swing1Limit = head ? 30.0f : (leg ? 70.0f : 80.0f);
        joint->swing2Limit = head ? 30.0f : (leg ? 20.0f : 40.0f);
        joint->SetEnableProjection(true);
        joint->SetConnectedBody(torso);
    }
    _hasRagdoll = true;
}

void CharacterRig::BuildRagdoll() {
    int layer = PhysicsLayers::NameToLayer(_profile.ragdollLayer);
    // An unknown layer name is not fatal: the ragdoll is still built, on layer 0.
    if (layer < 0) {
        Log::Warning("CharacterRig.BuildRagdoll: no physics layer is named \"{0}\"; using layer 0.", _profile.ragdollLayer);
        layer = 0;
    }
    BuildRagdoll(layer);
}

bool CharacterRig::IsRagdollActive() const {
    // One released body is enough; destroyed bodies are skipped.
    for (const auto& h : _bodies)
        if (Rigidbody* rb = h.Get(); rb && !rb->IsKinematic()) return true;
    return false;
}

void CharacterRig::LateUpdate() { Pose(Time::DeltaTime()); }

// Writes the base pose for a state name, in degrees and unscaled offsets. One whole unit of `time`
// is one cycle, so a looping state's growing time needs no wrapping here.
void CharacterRig::Locomotion(const std::string& state, float time, FullPose& pose) const {
    auto& P = pose.parts;
    float cycle = TwoPi * time;
    if (state == "Walk" || state == "Run") {
        bool run = state == "Run";
        float legSwing = run ? 45.0f : 25.0f;
        float armSwing = run ? 35.0f : 15.0f;
        float s = std::sin(cycle);
        // Each arm swings against the leg on its own side. For Walk at time 0.25 the sine is 1:
        // left leg 25, right leg -25, left arm -15, right arm 15.
        P[I(RigPartId::LegLeft)].euler.x = legSwing * s;
        P[I(RigPartId::LegRight)].euler.x = -legSwing * s;
        P[I(RigPartId::ArmLeft)].euler.x = -armSwing * s;
        P[I(RigPartId::ArmRight)].euler.x = armSwing * s;
        P[I(RigPartId::Body)].euler.x = run ? 10.0f : 3.0f;
        // The absolute cosine lifts the body twice per cycle, highest as the legs pass each other
        // and lowest at full stride.
        pose.bodyOffset.y = (run ? 0.05f : 0.025f) * std::abs(std::cos(cycle));
    } else if (state == "Melee") {
        // Clamped because the time can grow past 1; there both curves are 0 and the arm is back at
        // rest.
        float t = std::clamp(time, 0.0f, 1.0f);
        // Wind up over the first half, strike through the hit moment, recover.
        float raise = Smooth(0.0f, 0.4f, t) * (1.0f - Smooth(0.45f, 0.6f, t));
        // Overlaps the end of the wind-up so the arm moves through without a stop. At t = 0.4
        // raise is 1 and strike 0, giving an arm angle of -160; at 0.6 they have changed places
        // and it is -60.
        float strike = Smooth(0.4f, 0.6f, t) * (1.0f - Smooth(0.7f, 1.0f, t));
        P[I(RigPartId::ArmRight)].euler.x = -160.0f * raise - 60.0f * strike;
        P[I(RigPartId::Body)].euler.y = -25.0f * raise + 30.0f * strike;
        P[I(RigPartId::Body)].euler.x = 15.0f * strike;
    } else if (state == "Death") {
        // Smooth clamps its input, so the body stays down however long the state goes on.
        float t = Smooth(0.0f, 1.0f, time);
        P[I(RigPartId::Body)].euler.x = -90.0f * t;
        P[I(RigPartId::LegLeft)].euler.x = 80.0f * t;
        P[I(RigPartId::LegRight)].euler.x = 70.0f * t;
        P[I(RigPartId::ArmLeft)].euler.z = -60.0f * t;
        P[I(RigPartId::ArmRight)].euler.z = 60.0f * t;
        pose.bodyOffset.y = -0.7f * _profile.body.pivot.y * t;
    } else {  // Idle and anything unknown
        float s = std::sin(cycle);
        P[I(RigPartId::ArmLeft)].euler.z = -4.0f - 2.0f * s;
        P[I(RigPartId::ArmRight)].euler.z = 4.0f + 2.0f * s;
        pose.bodyOffset.y = 0.01f * s;
    }
}

// Mixes into `a` angle by angle: t = 0 keeps `a` and t = 1 gives `b`.
void CharacterRig::Blend(FullPose& a, const FullPose& b, float t) {
    for (size_t i = 0; i < a.parts.size(); ++i) a.parts[i].euler = glm::mix(a.parts[i].euler, b.parts[i].euler, t);
    a.bodyOffset = glm::mix(a.bodyOffset, b.bodyOffset, t);
}

void CharacterRig::Pose(float dt) {
    // Writing transforms while a body is released would work against the simulation.
    if (_parts.empty() || IsRagdollActive()) return;
    Animator* animator = GetAnimator();
    if (animator && !animator->IsActiveAndEnabled()) return;  // hold the last pose
    _clock += dt;
    FullPose pose;
    float aimAngle = 0.0f, aimWeight = 0.0f, actionWeight = 0.0f, holdWeight = 0.0f;
    std::string actionState;
    float actionTime = 0.0f;
    // Layers are used by position, not by name: 0 gives the base pose, 1 the aim weight, 2 the
    // action and its weight, 3 the hold weight. A controller with fewer layers leaves the later
    // weights at 0.
    if (animator && animator->LayerCount() > 0) {
        AnimatorStateInfo cur = animator->GetCurrentAnimatorStateInfo(0);
        Locomotion(cur.state ? cur.state->name : std::string(), cur.normalizedTime, pose);
        if (animator->IsInTransition(0)) {
            AnimatorStateInfo next = animator->GetNextAnimatorStateInfo(0);
            FullPose into;
            Locomotion(next.state ? next.state->name : std::string(), next.normalizedTime, into);
            Blend(pose, into, animator->Runtime().TransitionProgress(0));
        }
        aimAngle = std::clamp(animator->GetFloat(AimAngleHash), -90.0f, 90.0f);
        if (animator->LayerCount() > 1) aimWeight = std::clamp(animator->GetLayerWeight(1), 0.0f, 1.0f);
        if (animator->LayerCount() > 2) {
            actionWeight = std::clamp(animator->GetLayerWeight(2), 0.0f, 1.0f);
            AnimatorStateInfo action = animator->GetCurrentAnimatorStateInfo(2);
            if (action.state) {
                actionState = action.state->name;
                actionTime = action.normalizedTime;
            }
        }
        if (animator->LayerCount() > 3) holdWeight = std::clamp(animator->GetLayerWeight(3), 0.0f, 1.0f);
    } else {
        // Without a usable animator the idle motion runs on the rig's own clock, one cycle in two
        // seconds.
        Locomotion("Idle", _clock / 2.0f, pose);
    }
    auto& P = pose.parts;
    glm::vec3& armR = P[I(RigPartId::ArmRight)].euler;
    glm::vec3& armL = P[I(RigPartId::ArmLeft)].euler;
    // Holding the gun low, then raised to aim along the aim angle.
    armR = glm::mix(armR, glm::vec3(-40.0f, 0.0f, 0.0f), holdWeight);
    armL = glm::mix(armL, glm::vec3(-25.0f, -20.0f, 0.0f), holdWeight);
    // The aim angle is taken from the character's forward, so the torso's lean is taken out.
    float lean = P[I(RigPartId::Body)].euler.x;
    // An arm hangs straight down at 0 and points forward at -90. With an aim angle of 30 and a
    // lean of 10 it is set to -130; the torso adds its 10 back, leaving -120, which is 30 above
    // level.
    armR = glm::mix(armR, glm::vec3(-90.0f - aimAngle - lean, 0.0f, 0.0f), aimWeight);
    armL = glm::mix(armL, glm::vec3(-85.0f - aimAngle - lean, -35.0f, 0.0f), aimWeight);
    // The head follows half of the aim angle, faded by the same weight as the arms.
    P[I(RigPartId::Head)].euler.x = -0.5f * aimAngle * aimWeight;
    if (actionState == "Shoot") {
        // Strongest at the start of the shot and gone after one cycle. At time 0.25 kick is 0.75,
        // which at full weight lifts the right arm by 11.25 degrees. The weight floor of 0.5 below
        // keeps the recoil visible even when the layer's weight is 0.
        float kick = std::max(0.0f, 1.0f - std::clamp(actionTime, 0.0f, 1.0f));
        armR.x -= 15.0f * kick * std::max(actionWeight, 0.5f);
        armL.x -= 10.0f * kick * std::max(actionWeight, 0.5f);
        pose.bodyOffset.z -= 0.03f * kick;
    } else if (actionState == "Reload") {
        // The floor of 0.6 makes the reload show even at a low layer weight.
        float w = std::max(actionWeight, 0.6f);
        float wave = std::sin(TwoPi * actionTime);
        armL = glm::mix(armL, glm::vec3(-60.0f + 10.0f * wave, -45.0f, 0.0f), w);
        armR = glm::mix(armR, glm::vec3(-50.0f, 0.0f, 20.0f * wave), w);
    }
    float s = _profile.scale;
    for (auto& part : _parts) {
        GameObject* go = part.object.Get();
        if (!go) continue;
        Transform& t = go->transform();
        glm::quat q = FromEuler(P[I(part.id)].euler);
        // Only the body is moved, and its offset is scaled here for the first time. The other
        // parts keep the local position Build gave them and are just rotated.
        if (part.id == RigPartId::Body)
            t.SetLocalPositionAndRotation(_profile.body.pivot * s + pose.bodyOffset * s, q);
        else
            t.SetLocalRotation(q);
    }
}

}  // namespace engine
