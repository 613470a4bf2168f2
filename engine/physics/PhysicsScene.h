#pragma once
// The physics of one scene: its world, the components registered in it, the fixed-step hook that
// syncs transforms, steps the world and delivers contacts, and the map from shapes back to
// colliders.
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class CharacterJoint;

class PhysicsScene : public SceneService {
public:
    explicit PhysicsScene(Scene& scene);
    ~PhysicsScene() override;

    // The scene's physics, made on first use.
    static PhysicsScene& Of(Scene& scene);
    // The current scene's physics, or null when there is no current scene.
    static PhysicsScene* Current();
    // Gravity given to worlds made from now on.
    static void SetDefaultGravity(const glm::vec3& gravity);
    static glm::vec3 DefaultGravity();

    PhysicsWorld& World() { return *_world; }
    Scene& GetScene() const { return _scene; }

    // One fixed step: transforms to bodies, the world step, bodies to transforms, contacts.
    void Step(float dt);
    void SyncTransforms();
    // Syncs only when something may have moved since the last sync (queries call this).
    void SyncIfStale();

    // The collider a shape stands for, also shortly after it left the world.
    Collider* ColliderOf(PhysicsShapeId shape) const;

    // Component registration.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Refresh(Collider& collider);  // shape, trigger flag or centre changed
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(CharacterJoint& joint);
    void Unregister(CharacterJoint& joint);
    void BuildJoint(CharacterJoint& joint);
    // A registered body's solver iterations changed.
    void SolverIterationsChanged() { _solverIterationsStale = true; }
    // A registered body became kinematic or dynamic, changed its interpolation, or was given a
    // move for the next step.
    void MotionChanged(Rigidbody& body);
    void InterpolationChanged(Rigidbody& body);
    void Moved(Rigidbody& body);

private:
    Rigidbody* FindBody(Collider& collider) const;
    void ComputeShapePose(Collider& c, Rigidbody* body, glm::vec3& localPos, glm::quat& localRot) const;
    void SyncCollider(Collider& c);
    void SyncBody(Rigidbody& b);
    void WriteBack();
    void Interpolate();
    void Deliver(const std::vector<ContactEventData>& events);
    void BuildPendingJoints();
    template <class T>
    static void InsertBySequence(std::vector<T*>& list, T* item);
    // A registered body or collider watches its transform, so that a sync finds it when it moved.
    template <class T>
    static void Watch(T& component, bool on);

    Scene& _scene;
    std::unique_ptr<PhysicsWorld> _world;
    HookId _stepHook;
    HookId _interpolationHook;
    std::vector<Rigidbody*> _bodies;        // by registration sequence
    // Those of them a step writes back or a frame interpolates: the dynamic ones and the ones
    // interpolated (by registration sequence), and those given a move since the last step (the
    // kinematic limbs and the sleeping casings need not be looked at every step).
    std::vector<Rigidbody*> _dynamicBodies;
    std::vector<Rigidbody*> _interpolatedBodies;
    std::vector<Rigidbody*> _movedBodies;
    struct WriteBackItem {
        int depth;
        uint64_t sequence;
        Rigidbody* body;
    };
    std::vector<WriteBackItem> _writeBack;
    std::vector<Collider*> _colliders;      // by registration sequence
    std::vector<CharacterJoint*> _joints;   // by registration sequence
    std::vector<Collider*> _recent;         // registered since the last sync
    // By shape id (ids grow with creation and are never reused); an empty handle: none.
    std::vector<Handle<Collider>> _shapeOwners;
    std::vector<PhysicsShapeId> _retired;   // removed shapes whose exits are still to come
    // Scratch lists of a sync: the changed watched transforms, and the bodies and colliders on them.
    std::vector<Transform*> _changed;
    std::vector<std::pair<uint64_t, Rigidbody*>> _syncBodies;  // by registration sequence
    std::vector<std::pair<uint64_t, Collider*>> _syncColliders;
    uint64_t _sequence = 0;
    int64_t _syncedFrame = -1;
    double _syncedFixedTime = -1.0;
    bool _stepping = false;
    bool _jointsPending = false;  // some joint may be unbuilt
    bool _solverIterationsStale = true;
    int _solverIterations = 1;  // the most any registered body asks for
};

}  // namespace engine
