/*
 * Mirrors a scene's colliders, bodies and joints in a PhysicsWorld and keeps the two in step.
 * Registration creates the world objects, records which collider owns each shape and puts a watch
 * on the transform. A step pushes changed transforms into the world, builds joints that were
 * waiting, simulates, writes the new poses back and hands out contact events. Versions stored at
 * each sync tell poses written here from those written elsewhere. Between steps, interpolation
 * moves transforms without touching the bodies. The component lists are kept in registration
 * order, because the order of changes shapes the simulation.
 */
#include "engine/physics/PhysicsScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace engine {
namespace {

// Shared by all scenes, but read into a world only when that world is created; a later change
// reaches an existing world through its own SetGravity.
glm::vec3 g_defaultGravity{0.0f, -9.81f, 0.0f};

template <class T>
void EraseItem(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Compares with a small tolerance, so rounding in a recomputed scale does not count as a new
// shape. Meshes are compared by pointer, not by content.
bool SameShape(const ShapeDesc& a, const ShapeDesc& b) {
    constexpr float eps = 1e-6f;
    return a.type == b.type && glm::all(glm::lessThan(glm::abs(a.halfExtents - b.halfExtents), glm::vec3(eps))) &&
           std::abs(a.radius - b.radius) < eps && std::abs(a.height - b.height) < eps && a.direction == b.direction &&
           a.mesh == b.mesh && glm::all(glm::lessThan(glm::abs(a.meshScale - b.meshScale), glm::vec3(eps))) &&
           a.convex == b.convex;
}

// A quaternion and its negation are the same rotation, hence the absolute value of the dot
// product: for r1 = -r0 the dot is -1, its absolute value 1, and the poses match.
bool SamePose(const glm::vec3& p0, const glm::quat& r0, const glm::vec3& p1, const glm::quat& r1) {
    constexpr float eps = 1e-5f;
    return glm::all(glm::lessThan(glm::abs(p0 - p1), glm::vec3(eps))) && std::abs(std::abs(glm::dot(r0, r1)) - 1.0f) < eps;
}

// Counts the ancestors: 0 for a root, 2 for a grandchild. WriteBack sorts by it.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}

}  // namespace

template <class T>
void PhysicsScene::InsertBySequence(std::vector<T*>& list, T* item) {
    // Needs a list already sorted by sequence. A newly registered item has the highest number and
    // goes to the end, while one put back later returns to its old place: 5 into 1, 4, 9 lands
    // before 9.
    auto pos = std::upper_bound(list.begin(), list.end(), item,
                                [](const T* a, const T* b) { return a->_sequence < b->_sequence; });
    list.insert(pos, item);
}

namespace {
enum WatchKind { WatchBody = 1, WatchCollider = 2 };
}  // namespace

template <class T>
void PhysicsScene::Watch(T& component, bool on) {
    // SyncTransforms and WriteBack get back from a watch to its component by casting the owner to
    // the type that kind names, so the two must be set together.
    component._watch.owner = &component;
    component._watch.kind = std::is_same_v<T, Rigidbody> ? WatchBody : WatchCollider;
    if (on)
        component.transform().AddWatch(component._watch);
    else
        component.transform().RemoveWatch(component._watch);
}

PhysicsScene::PhysicsScene(Scene& scene) : _scene(scene), _world(std::make_unique<PhysicsWorld>()) {
    _world->SetGravity(g_defaultGravity);
    // Both hooks capture this, which is why the destructor removes them before anything else.
    _stepHook = _scene.AddHook(FramePhase::Physics, [this] { Step(Time::FixedDeltaTime()); }, 0);
    _interpolationHook = _scene.AddHook(FramePhase::Update, [this] { Interpolate(); }, -1000);
}

PhysicsScene::~PhysicsScene() {
    _scene.RemoveHook(_stepHook);
    _scene.RemoveHook(_interpolationHook);
    // Components that outlive the service (a scene torn down out of order) must not call back.
    for (auto* c : _colliders) {
        c->_physics = nullptr;
        c->_shape = 0;
        c->_ownObject = 0;
        c->_body = nullptr;
    }
    for (auto* b : _bodies) {
        b->_physics = nullptr;
        b->_object = 0;
    }
    for (auto* j : _joints) {
        j->_physics = nullptr;
        j->_joint = 0;
    }
}

// Creates the service on first use; Current only looks it up and can return null.
PhysicsScene& PhysicsScene::Of(Scene& scene) {
    if (auto* existing = scene.GetService<PhysicsScene>()) return *existing;
    return *scene.SetService(std::make_unique<PhysicsScene>(scene));
}

PhysicsScene* PhysicsScene::Current() {
    Scene* s = Scene::Current();
    return s ? s->GetService<PhysicsScene>() : nullptr;
}

void PhysicsScene::SetDefaultGravity(const glm::vec3& gravity) { g_defaultGravity = gravity; }
glm::vec3 PhysicsScene::DefaultGravity() { return g_defaultGravity; }

// An id beyond the table, or one whose entry was reset, gives null. Entries of shapes that have
// just left are kept for a while, see Unregister.
Collider* PhysicsScene::ColliderOf(PhysicsShapeId shape) const {
    return shape < _shapeOwners.size() ? _shapeOwners[shape].Get() : nullptr;
}

// Walks from the collider's own transform upward and takes the nearest body registered with this
// scene. A body without a world object is passed over, so colliders can fall through to one higher
// up.
Rigidbody* PhysicsScene::FindBody(Collider& collider) const {
    for (Transform* t = &collider.transform(); t; t = t->Parent()) {
        for (auto* b : t->gameObject().GetComponents<Rigidbody>())
            if (b->_object && b->_physics == this) return b;
    }
    return nullptr;
}

void PhysicsScene::ComputeShapePose(Collider& c, Rigidbody* body, glm::vec3& localPos, glm::quat& localRot) const {
    Transform& t = c.transform();
    // With no body, or a body on the same transform, the world object already has the transform's
    // position and rotation. What is left is the scaled centre: (0, 1, 0) at scale 2 gives (0, 2,
    // 0).
    if (!body || &body->transform() == &t) {
        localPos = c.Center() * t.LossyScale();
        localRot = glm::quat(1, 0, 0, 0);
        return;
    }
    Transform& bt = body->transform();
    // Otherwise the collider's world pose is expressed in the body's frame without its scale,
    // since scale is already part of the shape description. With an unrotated body at (10, 0, 0)
    // and a centre at (10, 3, 0), the local position is (0, 3, 0).
    glm::quat baseRot = bt.Rotation();
    glm::quat inv = glm::inverse(baseRot);
    localPos = inv * (t.TransformPoint(c.Center()) - bt.Position());
    localRot = inv * t.Rotation();
}

void PhysicsScene::Register(Collider& c) {
    // A nonzero shape id is the mark of being registered, so a second call does nothing.
    if (c._shape) return;
    c._physics = this;
    c._sequence = ++_sequence;
    Rigidbody* body = FindBody(c);
    Transform& t = c.transform();
    c._layer = c.gameObject().Layer();
    c._desc = c.BuildShape(t.LossyScale());
    ComputeShapePose(c, body, c._localPos, c._localRot);
    PhysicsObjectId object;
    if (body) {
        object = body->_object;
    } else {
        // A collider without a body gets a static object of its own. Its id is kept in _ownObject,
        // which tells the other methods that this object must be moved and destroyed with the
        // collider.
        PhysicsObjectDesc desc;
        desc.motion = MotionType::Static;
        desc.position = t.Position();
        desc.rotation = t.Rotation();
        desc.layer = c._layer;
        object = _world->CreateObject(desc);
        c._ownObject = object;
    }
    c._shape = _world->AddShape(object, c._desc, c._localPos, c._localRot, c.IsTrigger(), c._layer);
    c._body = body;
    c._syncedVersion = t.Version();
    Watch(c, true);
    InsertBySequence(_colliders, &c);
    // The owner table is indexed by shape id and grows on demand: id 7 in a table of 5 resizes it
    // to 8.
    if (c._shape >= _shapeOwners.size()) _shapeOwners.resize(size_t(c._shape) + 1);
    _shapeOwners[c._shape] = Handle<Collider>(&c);
    // Remembered until the next sync, so a collider placed right after its creation is found at
    // its new pose by a query in the same frame.
    _recent.push_back(&c);
}

void PhysicsScene::Unregister(Collider& c) {
    if (!c._shape) return;
    // Destroying the collider's own object takes its shape along; on a body the shape alone is
    // removed and the body stays.
    if (c._ownObject) _world->DestroyObject(c._ownObject);
    else _world->RemoveShape(c._shape);
    // The owner entry is left in place, because the exit events of the next step still name this
    // id. Step clears it after delivering them.
    _retired.push_back(c._shape);
    c._shape = 0;
    c._ownObject = 0;
    c._body = nullptr;
    Watch(c, false);
    EraseItem(_colliders, &c);
    EraseItem(_recent, &c);
}

// Pushes geometry and trigger flag without comparing them to the stored ones. The body stays the
// same, so this does not serve for a change of parent body.
void PhysicsScene::Refresh(Collider& c) {
    if (!c._shape) return;
    c._desc = c.BuildShape(c.transform().LossyScale());
    ComputeShapePose(c, c._body, c._localPos, c._localRot);
    _world->SetShapeGeometry(c._shape, c._desc, c._localPos, c._localRot);
    _world->SetShapeTrigger(c._shape, c.IsTrigger());
}

void PhysicsScene::Register(Rigidbody& b) {
    if (b._object) return;
    b._physics = this;
    b._sequence = ++_sequence;
    Transform& t = b.transform();
    PhysicsObjectDesc desc;
    desc.motion = b._isKinematic ? MotionType::Kinematic : MotionType::Dynamic;
    desc.position = t.Position();
    desc.rotation = t.Rotation();
    desc.layer = b.gameObject().Layer();
    desc.mass = b._mass;
    desc.useGravity = b._useGravity;
    desc.drag = b._drag;
    desc.angularDrag = b._angularDrag;
    desc.constraints = b._constraints;
    desc.collisionDetection = b._collisionDetection;
    b._object = _world->CreateObject(desc);
    b._layer = desc.layer;
    b._syncedVersion = t.Version();
    Watch(b, true);
    b._moved = false;
    // Both ends of the interpolation start at the present pose, so the first frames do not sweep
    // in from somewhere else.
    b._previousPos = b._currentPos = desc.position;
    b._previousRot = b._currentRot = desc.rotation;
    InsertBySequence(_bodies, &b);
    if (!b._isKinematic) InsertBySequence(_dynamicBodies, &b);
    if (b._interpolation != RigidbodyInterpolation::None) InsertBySequence(_interpolatedBodies, &b);
    _solverIterationsStale = true;
    // Colliders below that were static, or part of a body higher up, now belong to this body.
    // They are looked for in the body's own subtree (pooled bullets come and go all the time, and
    // asking every collider of the scene whether it lies below cost a walk up from each), then
    // taken in registration order as before.
    std::vector<Collider*> adopt;
    std::vector<Transform*> open{&t};
    while (!open.empty()) {
        Transform* at = open.back();
        open.pop_back();
        for (const auto& comp : at->gameObject().Components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            // FindBody decides, so a collider below a nearer body stays with that one. Colliders
            // are only collected here, since registering them again changes lists and shape ids.
            if (c && c->_physics == this && c->_shape && c->_body != &b && FindBody(*c) == &b) adopt.push_back(c);
        }
        for (Transform* child : at->Children()) open.push_back(child);
    }
    std::sort(adopt.begin(), adopt.end(), [](const Collider* x, const Collider* y) { return x->_sequence < y->_sequence; });
    // Register ignores a collider that still has a shape, so it has to leave first. Each gets a
    // new sequence number, and the sort above keeps their order among themselves.
    for (auto* c : adopt) {
        Unregister(*c);
        Register(*c);
    }
    // Joints may have been waiting for this body to get its world object.
    BuildPendingJoints();
}

void PhysicsScene::Unregister(Rigidbody& b) {
    if (!b._object) return;
    // Collected before anything is removed, because the loop below erases from _colliders.
    std::vector<Collider*> attached;
    for (auto* c : _colliders)
        if (c->_body == &b) attached.push_back(c);
    // The shapes go with the body's object, so there is no RemoveShape here, but the rest of a
    // collider's removal is done by hand. Their ids are retired as well, so exits can still be
    // resolved.
    for (auto* c : attached) {
        _retired.push_back(c->_shape);
        c->_shape = 0;
        c->_body = nullptr;
        Watch(*c, false);
        EraseItem(_colliders, c);
        EraseItem(_recent, c);
    }
    _world->DestroyObject(b._object);
    // Must be zero before the colliders register again below, otherwise FindBody would hand them
    // back to the body that is leaving.
    b._object = 0;
    Watch(b, false);
    b._moved = false;
    // _movedBodies holds raw pointers, so a listed body has to be taken out before it can go away.
    if (b._movedListed) {
        b._movedListed = false;
        EraseItem(_movedBodies, &b);
    }
    EraseItem(_bodies, &b);
    EraseItem(_dynamicBodies, &b);
    EraseItem(_interpolatedBodies, &b);
    _solverIterationsStale = true;
    // Joints attached to the destroyed object are gone from the world too. Their components are
    // marked unbuilt, so a later step can build them again once the bodies are back.
    for (auto* j : _joints)
        if (j->_joint && !_world->HasJoint(j->_joint)) {
            j->_joint = 0;
            _jointsPending = true;
        }
    // Colliders that stay active fall back to a body above, or become static.
    for (auto* c : attached)
        if (c->IsActiveAndEnabled()) Register(*c);
}

void PhysicsScene::MotionChanged(Rigidbody& b) {
    // Erased before the test, so a repeated call cannot list the body twice.
    EraseItem(_dynamicBodies, &b);
    if (!b._isKinematic) InsertBySequence(_dynamicBodies, &b);
}

void PhysicsScene::InterpolationChanged(Rigidbody& b) {
    EraseItem(_interpolatedBodies, &b);
    if (b._interpolation != RigidbodyInterpolation::None) InsertBySequence(_interpolatedBodies, &b);
}

void PhysicsScene::Moved(Rigidbody& b) {
    // The listing flag is separate from _moved: SyncBody can cancel a move while the body stays
    // listed, and WriteBack then drops it.
    if (b._movedListed) return;
    b._movedListed = true;
    _movedBodies.push_back(&b);
}

void PhysicsScene::Register(CharacterJoint& j) {
    // Looks in the list instead of testing _joint, because a registered joint may still be unbuilt
    // with an id of 0.
    if (std::find(_joints.begin(), _joints.end(), &j) != _joints.end()) return;
    j._physics = this;
    j._sequence = ++_sequence;
    InsertBySequence(_joints, &j);
    BuildJoint(j);
}

void PhysicsScene::Unregister(CharacterJoint& j) {
    // The world may already have dropped the joint together with one of its bodies, so its
    // existence is checked first.
    if (j._joint && _world->HasJoint(j._joint)) _world->DestroyJoint(j._joint);
    j._joint = 0;
    EraseItem(_joints, &j);
}

void PhysicsScene::BuildJoint(CharacterJoint& j) {
    if (j._joint && _world->HasJoint(j._joint)) return;
    j._joint = 0;
    _jointsPending = true;  // until a pass over the joints finds none unbuilt
    if (!j.IsActiveAndEnabled()) return;
    Rigidbody* own = nullptr;
    for (auto* b : j.gameObject().GetComponents<Rigidbody>())
        if (b->_object) own = b;
    if (!own) return;
    Rigidbody* connected = j._connected.Get();
    // A nonzero slot means a connected body was assigned. If it is not in the world yet the joint
    // stays pending, and is not tied to the world instead. With no body assigned, the joint is
    // anchored to the world.
    if (j._connected.Id().slot != 0 && (!connected || !connected->_object)) return;  // wait for it
    Transform& t = j.transform();
    glm::quat inv = glm::inverse(t.Rotation());
    // The rest pose is captured once, at the first build. A joint rebuilt after a body left and
    // returned keeps its original reference, so its limits are not measured from whatever pose the
    // bodies have by then.
    if (!j._hasReference) {
        glm::vec3 cp(0.0f);
        glm::quat cr(1.0f, 0.0f, 0.0f, 0.0f);
        if (connected) {
            cp = connected->transform().Position();
            cr = connected->transform().Rotation();
        }
        glm::quat cinv = glm::inverse(cr);
        j._referenceRotation = cinv * t.Rotation();
        // The anchor in the connected body's frame, or in world space without one. With that body
        // unrotated at (1, 0, 0) and the anchor at (1, 2, 0), this is (0, 2, 0).
        j._connectedAnchor = cinv * (t.TransformPoint(j.anchor) - cp);
        j._hasReference = true;
    }
    ConeTwistJointDesc d;
    d.body = own->_object;
    d.connected = connected ? connected->_object : 0;
    // Rotation is taken out but scale stays in, matching bodies that are created with position and
    // rotation only.
    d.anchor = inv * (t.TransformPoint(j.anchor) - t.Position());
    d.axis = j.axis;
    d.swingAxis = j.swingAxis;
    d.lowTwistLimit = j.lowTwistLimit;
    d.highTwistLimit = j.highTwistLimit;
    d.swing1Limit = j.swing1Limit;
    d.swing2Limit = j.swing2Limit;
    d.enableCollision = j.enableCollision;
    d.enableProjection = j._enableProjection;
    d.projectionDistance = j._projectionDistance;
    d.projectionAngle = j._projectionAngle;
    d.hasReference = true;
    d.referenceRotation = j._referenceRotation;
    d.connectedAnchor = j._connectedAnchor;
    j._joint = _world->CreateConeTwistJoint(d);
}

void PhysicsScene::BuildPendingJoints() {
    // A joint is left unbuilt only by BuildJoint or by its body leaving, both of which note it:
    // otherwise there is nothing to look for (each step asks).
    if (!_jointsPending) return;
    // Cleared first because BuildJoint raises it again, then settled by the check at the end. A
    // disabled joint that is still registered keeps it raised, so it is tried again at each step.
    _jointsPending = false;
    for (auto* j : std::vector<CharacterJoint*>(_joints))
        if (!j->_joint) BuildJoint(*j);
    _jointsPending = std::any_of(_joints.begin(), _joints.end(), [](const CharacterJoint* j) { return !j->_joint; });
}

void PhysicsScene::SyncBody(Rigidbody& b) {
    int layer = b.gameObject().Layer();
    // The layer is compared apart from the version, so a change of layer alone is passed on
    // without setting the pose.
    if (layer != b._layer) {
        b._layer = layer;
        _world->SetLayer(b._object, layer);
    }
    Transform& t = b.transform();
    if (t.Version() == b._syncedVersion) return;
    b._syncedVersion = t.Version();
    glm::vec3 p = t.Position();
    glm::quat r = t.Rotation();
    _world->SetPose(b._object, p, r);
    // A transform written from outside is a teleport: it cancels a pending move, and both
    // interpolation ends jump to the new pose so that no frame shows the path between.
    b._moved = false;
    b._previousPos = b._currentPos = p;
    b._previousRot = b._currentRot = r;
}

void PhysicsScene::SyncCollider(Collider& c) {
    int layer = c.gameObject().Layer();
    if (layer != c._layer) {
        c._layer = layer;
        _world->SetShapeLayer(c._shape, layer);
        if (c._ownObject) _world->SetLayer(c._ownObject, layer);
    }
    Transform& t = c.transform();
    if (t.Version() == c._syncedVersion) return;
    c._syncedVersion = t.Version();
    // Moving a static collider is done by moving its object. Its local pose depends on centre and
    // scale alone, so after a plain move the comparison below finds nothing new and the geometry
    // is left alone.
    if (c._ownObject) _world->SetPose(c._ownObject, t.Position(), t.Rotation());
    ShapeDesc desc = c.BuildShape(t.LossyScale());
    glm::vec3 lp;
    glm::quat lr;
    // For a collider under a body this gives the pose relative to it. When the two moved together
    // the result is unchanged within tolerance, and the shape is not rebuilt.
    ComputeShapePose(c, c._body, lp, lr);
    if (SameShape(desc, c._desc) && SamePose(lp, lr, c._localPos, c._localRot)) return;
    c._desc = desc;
    c._localPos = lp;
    c._localRot = lr;
    _world->SetShapeGeometry(c._shape, c._desc, c._localPos, c._localRot);
}

void PhysicsScene::SyncTransforms() {
    // Only what sits on a transform that moved or changed layer since the last sync can be out of
    // date (a registered body or collider watches its transform). Taken in registration order,
    // bodies first, as a walk over all of them would: the order of the moves shapes the world.
    _scene.TakeWatchedChanges(_changed);
    _syncBodies.clear();
    _syncColliders.clear();
    // Those already in step (the poses the last step wrote back) would be left as they are.
    for (Transform* t : _changed) {
        const uint64_t version = t->Version();
        const int layer = t->gameObject().Layer();
        for (const TransformWatch* w = t->Watches(); w; w = w->next) {
            if (w->kind == WatchBody) {
                auto* b = static_cast<Rigidbody*>(w->owner);
                if (b->_physics == this && b->_object && (b->_syncedVersion != version || b->_layer != layer))
                    _syncBodies.emplace_back(b->_sequence, b);
            } else if (w->kind == WatchCollider) {
                auto* c = static_cast<Collider*>(w->owner);
                if (c->_physics == this && c->_shape && (c->_syncedVersion != version || c->_layer != layer))
                    _syncColliders.emplace_back(c->_sequence, c);
            }
        }
    }
    // Pairs sort by sequence number first, and since no two registrations share a number, the
    // pointers never decide the order.
    std::sort(_syncBodies.begin(), _syncBodies.end());
    std::sort(_syncColliders.begin(), _syncColliders.end());
    for (auto& [sequence, b] : _syncBodies) SyncBody(*b);
    for (auto& [sequence, c] : _syncColliders) SyncCollider(*c);
    _recent.clear();
    // The stamps that SyncIfStale compares: until frame count or fixed time changes, queries take
    // the world as up to date.
    _syncedFrame = Time::FrameCount();
    _syncedFixedTime = Time::FixedTime();
}

void PhysicsScene::SyncIfStale() {
    // A full sync runs at most once per frame and fixed time. A transform moved after that is not
    // seen by queries until the next one or an explicit SyncTransforms, except on colliders
    // registered since the last sync.
    if (Time::FrameCount() != _syncedFrame || Time::FixedTime() != _syncedFixedTime) {
        SyncTransforms();
        return;
    }
    for (auto* c : _recent) SyncCollider(*c);
    _recent.clear();
}

void PhysicsScene::WriteBack() {
    // The awake dynamic bodies and those given a move; a kinematic body without a move has not
    // moved in the step.
    auto& items = _writeBack;
    items.clear();
    for (auto* b : _dynamicBodies)
        if (!_world->IsSleeping(b->_object) || b->_moved) items.push_back({Depth(b->transform()), b->_sequence, b});
    // Takes only kinematic bodies, since dynamic ones with a move were collected by the loop above
    // and would otherwise be listed twice.
    for (auto* b : _movedBodies) {
        b->_movedListed = false;
        if (b->_moved && b->_isKinematic) items.push_back({Depth(b->transform()), b->_sequence, b});
    }
    _movedBodies.clear();
    // Parents first, so a child's world pose is written after its parent has moved; at one depth,
    // in registration order.
    std::sort(items.begin(), items.end(), [](const WriteBackItem& a, const WriteBackItem& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.sequence < b.sequence;
    });
    for (auto& it : items) {
        Rigidbody& b = *it.body;
        glm::vec3 p;
        glm::quat r;
        _world->GetPose(b._object, p, r);
        // Shifts the last pose to previous before storing the new one; Interpolate blends between
        // the two.
        b._previousPos = b._currentPos;
        b._previousRot = b._currentRot;
        b._currentPos = p;
        b._currentRot = r;
        b._moved = false;
        // Interpolated dynamic bodies are skipped here, because Interpolate places their
        // transforms. Kinematic ones are written in any case, since Interpolate passes over them.
        if (b._interpolation == RigidbodyInterpolation::None || b._isKinematic) b.transform().SetPositionAndRotation(p, r);
        // Marks the transform as in step with the body, so the next sync does not take this write
        // for a teleport and push it back.
        b._syncedVersion = b.transform().Version();
    }
    // A collider on the body's own transform keeps its local pose: no resync needed. Nothing but
    // the poses written here has moved since the step's sync, so those are the listed transforms.
    for (Transform* t : _scene.WatchedChanges())
        for (const TransformWatch* w = t->Watches(); w; w = w->next)
            if (w->kind == WatchCollider)
                if (auto* c = static_cast<Collider*>(w->owner);
                    c->_physics == this && c->_shape && c->_body && &c->_body->transform() == t)
                    c->_syncedVersion = t->Version();
}

void PhysicsScene::Interpolate() {
    double since = Time::GameTime() - Time::FixedTime();
    float fixed = Time::FixedDeltaTime();
    // The share of a fixed step that has passed since the last one: 0.005 s into a 0.02 s step
    // gives 0.25, a quarter of the way from the previous pose to the current one. A step length of
    // 0 gives 1, the current pose.
    float alpha = fixed > 0.0f ? static_cast<float>(std::clamp(since / fixed, 0.0, 1.0)) : 1.0f;
    for (auto* b : _interpolatedBodies) {
        if (b->_isKinematic) continue;
        if (_world->IsSleeping(b->_object)) continue;
        // The transform was written since the last sync (a teleport): it wins, and the next step
        // takes it to the body.
        if (b->transform().Version() != b->_syncedVersion) continue;
        glm::vec3 p;
        glm::quat r;
        if (b->_interpolation == RigidbodyInterpolation::Interpolate) {
            p = glm::mix(b->_previousPos, b->_currentPos, alpha);
            r = glm::slerp(b->_previousRot, b->_currentRot, alpha);
        } else {
            // The other mode runs ahead of the last step along the current velocity. Only the
            // position is carried on; the rotation stays that of the step.
            p = b->_currentPos + _world->LinearVelocity(b->_object) * static_cast<float>(since);
            r = b->_currentRot;
        }
        b->transform().SetPositionAndRotation(p, r);
        // As in WriteBack, this keeps a pose made for display from being sent to the body at the
        // next sync.
        b->_syncedVersion = b->transform().Version();
    }
}

namespace {

// Components that hear about a collider's contacts: those on its object, and those on the
// object of the body it belongs to; of those, the ones whose type has the hook (the others' hook
// does nothing).
void Receivers(Collider& c, uint8_t callback, std::vector<Handle<Component>>& out) {
    // Receivers are kept as handles because a handler may destroy components that come later in
    // the list.
    out.clear();
    for (auto& comp : c.gameObject().Components())
        if (comp->Calls(callback)) out.emplace_back(comp.get());
    // A body on the collider's own object was covered by the loop above; the test keeps its
    // components from being called twice.
    Rigidbody* body = c.AttachedRigidbody();
    if (body && &body->gameObject() != &c.gameObject())
        for (auto& comp : body->gameObject().Components())
            if (comp->Calls(callback)) out.emplace_back(comp.get());
}

uint8_t TriggerCallback(ContactPhase phase) {
    switch (phase) {
        case ContactPhase::Enter: return Component::CallsTriggerEnter;
        case ContactPhase::Stay: return Component::CallsTriggerStay;
        case ContactPhase::Exit: return Component::CallsTriggerExit;
    }
    // Reached only by a value that is none of the three phases.
    return Component::CallsAll;
}

// receivers: the caller's scratch list, refilled here.
void SendTrigger(Collider& self, const Handle<Collider>& other, ContactPhase phase, std::vector<Handle<Component>>& receivers) {
    Receivers(self, TriggerCallback(phase), receivers);
    for (auto& h : receivers) {
        // Both sides are resolved again for each receiver, since the handler before may have
        // destroyed either. If the other collider is gone there is nothing left to pass, so the
        // remaining receivers are not called.
        Component* comp = h.Get();
        Collider* o = other.Get();
        if (!o) return;
        if (!comp || !comp->IsActiveAndEnabled()) continue;
        switch (phase) {
            case ContactPhase::Enter: Scene::Guard(comp, "OnTriggerEnter", [&] { comp->OnTriggerEnter(*o); }); break;
            case ContactPhase::Stay: Scene::Guard(comp, "OnTriggerStay", [&] { comp->OnTriggerStay(*o); }); break;
            case ContactPhase::Exit: Scene::Guard(comp, "OnTriggerExit", [&] { comp->OnTriggerExit(*o); }); break;
        }
    }
}

void SendCollision(Collider& self, const Collision& collision, std::vector<Handle<Component>>& receivers) {
    Receivers(self, Component::CallsCollisionEnter, receivers);
    for (auto& h : receivers) {
        Component* comp = h.Get();
        // An earlier handler may have destroyed or disabled this component, so it is checked right
        // before its call.
        if (!comp || !comp->IsActiveAndEnabled()) continue;
        Scene::Guard(comp, "OnCollisionEnter", [&] { comp->OnCollisionEnter(collision); });
    }
}

}  // namespace

void PhysicsScene::Deliver(const std::vector<ContactEventData>& events) {
    // One list of receivers for the whole pass (a handler that makes a delivery of its own runs
    // it with a list of that pass).
    std::vector<Handle<Component>> receivers;
    for (const auto& e : events) {
        if (e.a >= _shapeOwners.size() || e.b >= _shapeOwners.size()) continue;
        // Copied, not referenced: a handler that registers a collider can resize _shapeOwners and
        // move its elements.
        Handle<Collider> ha = _shapeOwners[e.a];
        Handle<Collider> hb = _shapeOwners[e.b];
        if (ha.Id().slot == 0 || hb.Id().slot == 0) continue;
        if (e.trigger) {
            // Only a collider still in the world hears about its pairs; the one that left is
            // named to the other side as long as it exists.
            if (Collider* a = ha.Get(); a && a->_shape == e.a && hb) SendTrigger(*a, hb, e.phase, receivers);
            // Resolved only now, after A's handlers have run, as they may have destroyed B or
            // taken it out of the world.
            if (Collider* b = hb.Get(); b && b->_shape == e.b && ha) SendTrigger(*b, ha, e.phase, receivers);
            continue;
        }
        // Solid contacts are reported on Enter alone; their other phases end here.
        if (e.phase != ContactPhase::Enter) continue;
        Collider* a = ha.Get();
        Collider* b = hb.Get();
        if (!a || !b) continue;
        Collision forA;
        forA.collider = hb;
        forA.rigidbody = Handle<Rigidbody>(b->AttachedRigidbody());
        // The event holds A's velocity relative to B, which is what B's side should read; A gets
        // the opposite. For (3, 0, 0) in the event, A is told (-3, 0, 0).
        forA.relativeVelocity = -e.relativeVelocity;
        Collision forB;
        forB.collider = ha;
        forB.rigidbody = Handle<Rigidbody>(a->AttachedRigidbody());
        forB.relativeVelocity = e.relativeVelocity;
        for (const auto& p : e.points) {
            // The event's normal points toward A, so it is kept for A and flipped for B, and this
            // and other collider swap places.
            forA.contacts.push_back({p.point, p.normal, p.separation, ha, hb});
            forB.contacts.push_back({p.point, -p.normal, p.separation, hb, ha});
        }
        if (a->_shape == e.a) SendCollision(*a, forA, receivers);
        // B is looked up again because A's handlers ran in between and may have destroyed it.
        if (Collider* bb = hb.Get(); bb && bb->_shape == e.b) SendCollision(*bb, forB, receivers);
    }
}

void PhysicsScene::Step(float dt) {
    // Turns away a step started from within a step, such as by a contact handler, which would
    // change the event list while Deliver is walking it.
    if (_stepping) return;
    _stepping = true;
    // Transforms come first, so that joints capture their reference from the same poses the bodies
    // have in the world.
    SyncTransforms();
    BuildPendingJoints();
    if (_solverIterationsStale) {
        _solverIterationsStale = false;
        _solverIterations = 1;
        // The world has a single setting, so the most demanding body decides for all, with 10 as
        // the lower limit: requests of 6 and 20 give 20, a lone 6 gives 10.
        for (auto* b : _bodies) _solverIterations = std::max(_solverIterations, b->_solverIterations);
    }
    _world->SetSolverIterations(_bodies.empty() ? 10 : std::max(_solverIterations, 10));
    _world->Step(dt);
    WriteBack();
    // The world and the written transforms agree now, so a query made by a contact handler at this
    // time does not start a full sync.
    _syncedFrame = Time::FrameCount();
    _syncedFixedTime = Time::FixedTime();
    std::vector<PhysicsShapeId> retiredBefore;
    // Swapped out before delivery: shapes that leave during a handler go to the emptied list and
    // keep their owner entries until the next step has reported their exits.
    retiredBefore.swap(_retired);
    // Straight from the world's list: only a step changes it, and a delivery cannot step (above).
    Deliver(_world->ContactEvents());
    // Shapes that left before this step have had their exits now.
    for (auto id : retiredBefore)
        if (id < _shapeOwners.size()) _shapeOwners[id].Reset();
    _stepping = false;
}

}  // namespace engine
