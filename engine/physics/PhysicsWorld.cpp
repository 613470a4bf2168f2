/*
 * Wraps a Bullet dynamics world behind plain ids: objects, shapes and joints sit in tables indexed
 * by id, with slot 0 empty so that 0 can mean none. A mutator bumps the change counter, edits the
 * stored description and, when collision shapes or motion are affected, rebuilds the Bullet body
 * at once, which brings its sensors and joints along. The solid shapes of an object share one
 * body, while a trigger shape gets a sensor body of its own. A step applies queued moves, places
 * sensors, runs Bullet, pulls joints together and compares touching pairs with those of the step
 * before to make contact events. Queries map Bullet objects back to shape ids through the record
 * behind the user pointer and sort what they return.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsLayers.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <optional>
#include <cmath>

namespace engine {
namespace {

// Triggers need surfaces that meet or overlap: a point with a gap of 0.005 makes a solid pair
// touch but not a trigger pair.
constexpr float TriggerContactDistance = 0.0f;
// Solid pairs count as touching a little before they interpenetrate, so that a body resting on
// the floor does not flicker between enter and exit.
constexpr float CollisionContactDistance = 0.01f;
// Rays are cut to this length, so that an infinite maxDistance still gives a finite end point.
constexpr float MaxRayDistance = 100000.0f;

// What Bullet objects point back to.
struct BtRecord {
    // The filter refuses pairs with equal owners, so the shapes of one object do not meet each
    // other.
    PhysicsObjectId owner = 0;
    PhysicsShapeId shape = 0;  // set for trigger sensors; the main body resolves by child index
    // The layer the pair filter looks up in the matrix. For a main body it is the object's layer,
    // which may differ from the layers of its shapes.
    int layer = 0;
    bool inert = false;        // a body without solid shapes: it moves but touches nothing
    bool trigger = false;
    bool isStatic = false;
    bool isDynamic = false;
    bool compound = false;         // the main body's shape is a compound: resolve by child index
    PhysicsShapeId firstChild = 0;  // the main body's first solid shape
    // One bit per layer of the solid shapes, or the single layer of a sensor. Queries test their
    // mask against it before any exact work.
    uint32_t childLayerMask = 0;
    uint32_t listedMask = 0;  // the layers whose list holds the object while it is in the world
};

float ShapeVolume(const ShapeDesc& d) {
    switch (d.type) {
        case ShapeType::Box: return 8.0f * d.halfExtents.x * d.halfExtents.y * d.halfExtents.z;
        case ShapeType::Sphere: return 4.18879f * d.radius * d.radius * d.radius;
        case ShapeType::Capsule: {
            // A height under two radii leaves no cylinder, and the capsule then weighs as much as
            // a sphere.
            float cyl = std::max(0.0f, d.height - 2.0f * d.radius);
            return 3.14159265f * d.radius * d.radius * cyl + 4.18879f * d.radius * d.radius * d.radius;
        }
        // A mesh counts as one unit whatever its size, so beside a box of 8 units it pulls the
        // centre by one part in nine.
        case ShapeType::Mesh: return 1.0f;
    }
    return 1.0f;
}

// Refuses NaN and infinities, which would otherwise spread from one body's pose into bounds and
// the solver.
bool ValidVec(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Owns the Bullet world and the tables behind the public ids. Members are destroyed in reverse
// order of declaration, so the tables go before the world; the destructor has to take constraints
// and bodies out of it first.
struct PhysicsWorld::Impl {
    // localPos and localRot are relative to the object's pivot, not to its centre of mass. The
    // description is kept so that the Bullet shape can be made again when the object's motion
    // changes.
    struct Shape {
        PhysicsShapeId id = 0;
        PhysicsObjectId owner = 0;
        ShapeDesc desc;
        glm::vec3 localPos{0.0f};
        glm::quat localRot{1.0f, 0.0f, 0.0f, 0.0f};
        bool trigger = false;
        bool enabled = true;
        int layer = 0;
        // Bullet's triangle shape reads through this array without a copy. It is declared before
        // bt so that it is destroyed after it.
        std::unique_ptr<btTriangleIndexVertexArray> meshData;
        // Null when the mesh was refused. Such a shape keeps its id but takes no part in contacts
        // or queries.
        std::unique_ptr<btCollisionShape> bt;
        // Tells which of the two mesh forms bt holds, so that Rebuild sees when a change of motion
        // calls for the other one.
        bool btConcave = false;
        // Made when the shape is first an enabled trigger, and kept for later use when the shape
        // is disabled.
        std::unique_ptr<btRigidBody> sensor;
        BtRecord rec;
        // Change it through SetSensorInWorld, which keeps the owner's sensor count and the list of
        // sensor owners in step with it.
        bool sensorInWorld = false;
    };

    // The current pose lives in the Bullet body, not here. The body's origin is the centre of
    // mass, and PivotPose goes back from there to the pivot that callers see.
    struct Object {
        PhysicsObjectId id = 0;
        MotionType motion = MotionType::Static;
        int layer = 0;
        float mass = 1.0f;
        bool useGravity = true;
        float drag = 0.0f;
        float angularDrag = 0.05f;
        uint32_t constraints = 0;
        CollisionDetectionMode ccd = CollisionDetectionMode::Discrete;
        // Offset of the body's origin from the pivot, in the pivot's space. For a static object
        // with one unturned shape it is simply that shape's position.
        glm::vec3 com{0.0f};
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btCompoundShape> compound;
        // Stands in as the collision shape while there is no solid shape. The record is then
        // inert, so this sphere touches nothing.
        std::unique_ptr<btSphereShape> placeholder;
        std::vector<PhysicsShapeId> shapes;
        // The enabled solid shapes that have a Bullet shape, in the order of the compound's
        // children, so that a child index leads straight to a shape id.
        std::vector<PhysicsShapeId> mainChildren;
        bool usesCompound = false;
        // Set just before a rebuild and cleared near its end. No joint is built on a body that
        // still has it set.
        bool dirty = true;
        bool inWorld = false;
        BtRecord rec;
        // A move waits for the next step. SetPose clears this but leaves the id in the list of
        // moves, where Step passes over it.
        bool hasMove = false;
        // True only within one step, from applying the queued moves to placing the sensors.
        bool movedThisStep = false;
        int sensors = 0;  // its shapes with a sensor in the world
        glm::vec3 movePos{0.0f};
        glm::quat moveRot{1.0f, 0.0f, 0.0f, 0.0f};
        // Joints that start at this object. Those that merely connect to it are not listed here
        // and have to be searched for in the joint table.
        std::vector<PhysicsJointId> joints;
    };

    // The constraint is null while one of the bodies waits for a rebuild. The frames are kept for
    // projection and for reporting the anchors.
    struct Joint {
        PhysicsJointId id = 0;
        ConeTwistJointDesc desc;
        std::unique_ptr<btConeTwistConstraint> c;
        // In the first body's centre-of-mass space.
        btTransform frameA;
        btTransform frameB;  // in the connected body's centre-of-mass space, or the world
    };

    // Bullet asks this when two bounds begin to overlap, and the answer holds as long as the pair
    // does. That is why a changed layer or matrix needs refreshBroadphaseProxy, which makes the
    // pairs anew.
    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
            auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
            auto* a = static_cast<const BtRecord*>(o0->getUserPointer());
            auto* b = static_cast<const BtRecord*>(o1->getUserPointer());
            if (!a || !b) return false;
            if (a->owner == b->owner) return false;
            if (a->inert || b->inert) return false;
            if (a->isStatic && b->isStatic) return false;
            // Solid pairs without a dynamic body get no response and no events: no pair at all,
            // or every step would run their narrow phase for nothing (animated limbs among each
            // other and against the level).
            if (!a->trigger && !b->trigger && !a->isDynamic && !b->isDynamic) return false;
            return PhysicsLayers::CanCollide(a->layer, b->layer);
        }
    };

    // One contact point of a touching pair. A pair may have several of these; sorting by key puts
    // them side by side.
    struct RawPair {
        // The smaller id fills the upper half: shapes 3 and 7 give 0x0000000300000007. Sorting by
        // key therefore sorts by a, then by b.
        uint64_t key;
        PhysicsShapeId a, b;
        bool trigger;
        int manifold;
        // The bit of this point within its manifold. Bullet keeps at most four points per
        // manifold, so eight bits are enough.
        uint8_t pointMask;
        bool flip;  // shape a sits on body1 of the manifold
    };
    // The part of a pair that outlasts the step. Manifold indices are left out because they mean
    // nothing once Bullet has stepped again.
    struct PairState {
        uint64_t key;
        PhysicsShapeId a, b;
        bool trigger;
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    // Static and kinematic objects move only through this class, which updates their bounds
    // whenever it moves them; the step then refreshes the bounds of dynamic bodies alone instead
    // of every awake object (kinematic ones never sleep).
    struct World : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        // Must be set before the first body is added, since adding and removing go through the
        // layer lists.
        Impl* impl = nullptr;
        // Every object enters and leaves the world here, so the layer lists follow it.
        void addRigidBody(btRigidBody* body, int group, int mask) override {
            // The base call makes the broad phase proxy, and List passes over objects without one,
            // so the order matters.
            btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
            impl->List(body);
        }
        void removeRigidBody(btRigidBody* body) override {
            impl->Unlist(body);
            btDiscreteDynamicsWorld::removeRigidBody(body);
        }
        void updateAabbs() override {
            for (int i = 0; i < m_collisionObjects.size(); ++i) {
                btCollisionObject* co = m_collisionObjects[i];
                if (co->isActive() && !co->isStaticOrKinematicObject()) updateSingleAabb(co);
            }
        }
    };

    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Declared after the dispatcher, broad phase and solver it points to, so that it is also
    // destroyed before them.
    World world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    // The 1 makes one null element, so the first real id is 1. Destroyed entries leave a null slot
    // behind and new ones go to the end, so ids are not used twice.
    std::vector<std::unique_ptr<Object>> objects{1};  // index = id
    std::vector<std::unique_ptr<Shape>> shapes{1};
    std::vector<std::unique_ptr<Joint>> joints{1};
    // New ids are larger than the old ones and go to the end, which keeps the list sorted and lets
    // DestroyObject find an id by binary search.
    std::vector<PhysicsObjectId> liveObjects;  // ascending
    // The objects with a sensor in the world (ascending) and those given a move since the last
    // step: the step visits these instead of walking every object three times.
    std::vector<PhysicsObjectId> sensorOwners;
    // May hold an id twice, or one destroyed since. Step sorts the list, drops doubles and looks
    // each id up before use.
    std::vector<PhysicsObjectId> moved;
    int objectCount = 0;
    // The version of the layer matrix that the present broad phase pairs were filtered with.
    uint64_t layerVersion = 0;
    // Counts every change to the world (objects, shapes, poses, steps), so that a query's gathered
    // candidates can tell they are out of date. Mutators bump it before anything else.
    uint64_t changes = 1;
    void Changed() { ++changes; }

    // The objects in the world by the layers of their solid shapes or sensor. A query on one
    // layer that holds few objects reads its list instead of walking the broad phase's trees (the
    // enemy layer holds a dozen bodies among hundreds of limbs, bullets and walls): the same leaf
    // bounds test on each, so the same candidates, in another order (results go out by shape id).
    static constexpr size_t ListedQueryLimit = 48;
    // A compound with children on layers 3 and 8 stands in both lists. A body without solid shapes
    // has an empty mask and stands in none.
    std::vector<btCollisionObject*> byLayer[32];

    static BtRecord* RecordOf(const btCollisionObject* co) { return static_cast<BtRecord*>(co->getUserPointer()); }
    // The loop clears the lowest set bit each time round: a mask of 0b1010 gives layers 1 and 3.
    // The mask is noted in listedMask so that Unlist finds the same lists after the record has
    // changed.
    void List(btCollisionObject* co) {
        BtRecord* rec = RecordOf(co);
        if (!rec || !co->getBroadphaseHandle()) return;
        rec->listedMask = rec->childLayerMask;
        for (uint32_t m = rec->listedMask; m; m &= m - 1) byLayer[std::countr_zero(m)].push_back(co);
    }
    // Goes by the mask noted when the object was listed, not by the present one. The last entry
    // fills the gap, so the lists keep no order.
    void Unlist(btCollisionObject* co) {
        BtRecord* rec = RecordOf(co);
        if (!rec) return;
        for (uint32_t m = rec->listedMask; m; m &= m - 1) {
            auto& v = byLayer[std::countr_zero(m)];
            auto at = std::find(v.begin(), v.end(), co);
            if (at == v.end()) continue;
            *at = v.back();
            v.pop_back();
        }
        rec->listedMask = 0;
    }
    // After a record's layers changed while its object stays in the world.
    void Relist(btCollisionObject* co) {
        BtRecord* rec = co ? RecordOf(co) : nullptr;
        // An object outside the world needs no correction, since it is listed with its current
        // mask when it enters.
        if (!rec || !co->getBroadphaseHandle() || rec->listedMask == rec->childLayerMask) return;
        Unlist(co);
        List(co);
    }
    // The list a query with this mask may read instead of the trees; null when it must walk them.
    const std::vector<btCollisionObject*>* ListedFor(uint32_t mask) const {
        // With several layers the same object could come from two lists and be tested twice, and
        // an empty mask has no list to offer.
        if (!std::has_single_bit(mask)) return nullptr;
        const auto& v = byLayer[std::countr_zero(mask)];
        return v.size() <= ListedQueryLimit ? &v : nullptr;
    }
    // What the broad phase's bounds query does for one listed object: its leaf's bounds.
    static bool LeafTouches(const btCollisionObject* co, const btDbvtVolume& bounds) {
        const auto* proxy = static_cast<const btDbvtProxy*>(co->getBroadphaseHandle());
        return proxy && proxy->leaf && Intersect(proxy->leaf->volume, bounds);
    }

    // raw and current are scratch storage of GatherContacts. previous carries the touching pairs
    // into the next step, and events can be read until that step replaces them.
    std::vector<RawPair> raw;
    std::vector<PairState> current;
    std::vector<PairState> previous;
    std::vector<ContactEventData> events;

    // Starts from the current layer version, so the first query does not refresh pairs for
    // nothing.
    Impl() {
        world.impl = this;
        world.setGravity(ToBt(gravity));
        world.setForceUpdateAllAabbs(false);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        layerVersion = PhysicsLayers::Version();
    }

    // Constraints go first because they refer to bodies. Removing a body also edits the layer
    // lists, so this has to happen here, while the lists still exist.
    ~Impl() {
        for (auto& j : joints)
            if (j && j->c) world.removeConstraint(j->c.get());
        for (auto& s : shapes)
            if (s && s->sensorInWorld) world.removeRigidBody(s->sensor.get());
        for (auto& o : objects)
            if (o && o->inWorld) world.removeRigidBody(o->body.get());
    }

    // Gives null for 0, for ids past the table and for destroyed entries, so callers have one case
    // to test.
    Object* Obj(PhysicsObjectId id) const {
        if (id == 0 || id >= objects.size()) return nullptr;
        return objects[id].get();
    }
    Shape* Shp(PhysicsShapeId id) const {
        if (id == 0 || id >= shapes.size()) return nullptr;
        return shapes[id].get();
    }
    Joint* Jnt(PhysicsJointId id) const {
        if (id == 0 || id >= joints.size()) return nullptr;
        return joints[id].get();
    }

    // For calls where an unknown id deserves a log line. Methods that use Obj directly pass over
    // such an id in silence.
    Object* Checked(PhysicsObjectId id, const char* method) const {
        Object* o = Obj(id);
        if (!o) Log::Error("PhysicsWorld.{0}: object {1} does not exist.", method, id);
        return o;
    }

    // Pivot pose of an object, read from its body.
    void PivotPose(const Object& o, glm::vec3& pos, glm::quat& rot) const {
        const btTransform& t = o.body->getWorldTransform();
        rot = ToGlm(t.getRotation());
        // A body at (0, 3, 0) without a turn and a com of (0, 1, 0) gives the pivot (0, 2, 0).
        pos = ToGlm(t.getOrigin()) - rot * o.com;
    }
    // The inverse of PivotPose. Both rest on the same com, so a pivot has to be read before com
    // changes and turned back into a body pose after.
    btTransform BodyTransform(const Object& o, const glm::vec3& pos, const glm::quat& rot) const {
        return btTransform(ToBt(rot), ToBt(pos + rot * o.com));
    }

    // Builds the Bullet shape of a shape description; concave meshes only on static bodies.
    bool BuildBtShape(Shape& s, MotionType motion) {
        // The shape goes before the triangle array that it reads from.
        s.bt.reset();
        s.meshData.reset();
        s.btConcave = false;
        const ShapeDesc& d = s.desc;
        switch (d.type) {
            case ShapeType::Box:
                // Zero or negative extents are raised to 1e-4, since a box without thickness is
                // degenerate for the collision tests.
                s.bt = std::make_unique<btBoxShape>(ToBt(glm::max(d.halfExtents, glm::vec3(1e-4f))));
                break;
            case ShapeType::Sphere:
                s.bt = std::make_unique<btSphereShape>(std::max(d.radius, 1e-4f));
                break;
            case ShapeType::Capsule: {
                float r = std::max(d.radius, 1e-4f);
                // Bullet measures a capsule between the centres of its caps, while the description
                // includes the caps: height 2 and radius 0.5 give h = 1.
                float h = std::max(0.0f, d.height - 2.0f * r);
                // Any direction other than 0 or 2 falls through to the capsule along y.
                if (d.direction == 0) s.bt = std::make_unique<btCapsuleShapeX>(r, h);
                else if (d.direction == 2) s.bt = std::make_unique<btCapsuleShapeZ>(r, h);
                else s.bt = std::make_unique<btCapsuleShape>(r, h);
                break;
            }
            case ShapeType::Mesh: {
                // A refused mesh leaves bt null. Rebuild, SyncSensor and ShapeBounds test for
                // that, which is how the shape drops out of everything.
                if (!d.mesh || d.mesh->TriangleCount() == 0 || d.mesh->vertices.empty()) {
                    Log::Error("PhysicsWorld.AddShape: mesh shape {0} has no triangles.", s.id);
                    return false;
                }
                // Bullet follows the indices without checking them, so an index past the end would
                // read outside the vertex list.
                for (uint32_t idx : d.mesh->indices) {
                    if (idx >= d.mesh->vertices.size()) {
                        Log::Error("PhysicsWorld.AddShape: mesh shape {0} has index {1} past its {2} vertices.", s.id,
                                   idx, d.mesh->vertices.size());
                        return false;
                    }
                }
                // Kinematic bodies keep the triangle surface as well. A dynamic body gets the
                // convex hull even when the description does not ask for it.
                bool concave = !d.convex && motion != MotionType::Dynamic;
                if (concave) {
                    btIndexedMesh im;
                    im.m_numTriangles = static_cast<int>(d.mesh->TriangleCount());
                    // Bullet keeps this pointer and the vertex pointer below instead of copying.
                    // The shape's description shares ownership of the mesh and so keeps both
                    // arrays alive.
                    im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(d.mesh->indices.data());
                    im.m_triangleIndexStride = 3 * sizeof(uint32_t);
                    im.m_numVertices = static_cast<int>(d.mesh->vertices.size());
                    im.m_vertexBase = reinterpret_cast<const unsigned char*>(d.mesh->vertices.data());
                    im.m_vertexStride = sizeof(glm::vec3);
                    // The types and strides must match TriangleMesh: 32-bit indices and vertices
                    // of three floats.
                    im.m_indexType = PHY_INTEGER;
                    im.m_vertexType = PHY_FLOAT;
                    s.meshData = std::make_unique<btTriangleIndexVertexArray>();
                    s.meshData->addIndexedMesh(im, PHY_INTEGER);
                    // The two flags ask for compressed bounds in the tree and for the tree to be
                    // built right away.
                    auto bvh = std::make_unique<btBvhTriangleMeshShape>(s.meshData.get(), true, true);
                    // Scaling makes Bullet build the tree again, so an unscaled mesh is spared
                    // that.
                    if (d.meshScale != glm::vec3(1.0f)) bvh->setLocalScaling(ToBt(d.meshScale));
                    s.bt = std::move(bvh);
                    s.btConcave = true;
                } else {
                    auto hull = std::make_unique<btConvexHullShape>();
                    // The scale goes into the points themselves. The false puts off the bounds,
                    // which are worked out once after the last point instead of after each one.
                    for (const auto& v : d.mesh->vertices) hull->addPoint(ToBt(v * d.meshScale), false);
                    hull->recalcLocalAabb();
                    hull->optimizeConvexHull();
                    // Thinner than Bullet's default margin of 0.04, so the hull is padded less
                    // beyond its points.
                    hull->setMargin(0.01f);
                    s.bt = std::move(hull);
                }
                break;
            }
        }
        return true;
    }

    // Copies into the record what the pair filter and the queries need, so that they can do
    // without the object. It reads mainChildren and usesCompound, which must be settled before the
    // call.
    void UpdateRecord(Object& o) {
        o.rec.owner = o.id;
        o.rec.shape = 0;
        o.rec.layer = o.layer;
        o.rec.isStatic = o.motion == MotionType::Static;
        o.rec.isDynamic = o.motion == MotionType::Dynamic;
        o.rec.trigger = false;
        o.rec.inert = o.mainChildren.empty();
        o.rec.compound = o.usesCompound;
        o.rec.firstChild = o.mainChildren.empty() ? 0 : o.mainChildren[0];
        uint32_t mask = 0;
        // Shapes on layers 2 and 5 give the mask 0b100100. The & 31 keeps the shift within 32
        // bits.
        for (auto sid : o.mainChildren) mask |= 1u << (Shp(sid)->layer & 31);
        o.rec.childLayerMask = mask;
        Relist(o.body.get());
    }

    // Writes the stored settings to the Bullet body. Inertia and the swept sphere are taken from
    // the collision shape, so the body must already have its final one.
    void ApplyBodySettings(Object& o) {
        btRigidBody* b = o.body.get();
        int flags = b->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (o.motion == MotionType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
        if (o.motion == MotionType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Without solid shapes the body carries only the placeholder, which must not push
        // anything.
        if (o.mainChildren.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        b->setCollisionFlags(flags);

        btCollisionShape* shape = b->getCollisionShape();
        if (o.motion == MotionType::Dynamic) {
            // Bullet takes a mass of zero for an immovable body, so a dynamic one is held at 1e-4
            // or more.
            float mass = std::max(o.mass, 1e-4f);
            btVector3 inertia(0, 0, 0);
            shape->calculateLocalInertia(mass, inertia);
            b->setMassProps(mass, inertia);
        } else {
            // Velocities are cleared too, or a body that turned kinematic or static would carry
            // over the speed it last had.
            b->setMassProps(0.0f, btVector3(0, 0, 0));
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, 0, 0));
        }
        b->updateInertiaTensor();
        // Drag is a rate per second; Bullet damps by (1 - d) per second.
        b->setDamping(std::clamp(1.0f - std::exp(-o.drag), 0.0f, 1.0f),
                      std::clamp(1.0f - std::exp(-o.angularDrag), 0.0f, 1.0f));
        // Bullet multiplies motion by these factors per world axis: freezing positions X and Z
        // gives (0, 1, 0), and the body moves only up and down.
        btVector3 lin(o.constraints & FreezePositionX ? 0 : 1, o.constraints & FreezePositionY ? 0 : 1,
                      o.constraints & FreezePositionZ ? 0 : 1);
        btVector3 ang(o.constraints & FreezeRotationX ? 0 : 1, o.constraints & FreezeRotationY ? 0 : 1,
                      o.constraints & FreezeRotationZ ? 0 : 1);
        b->setLinearFactor(lin);
        b->setAngularFactor(ang);
        // A bounding radius of 0.2 gives 0.1 for both values: once the body moves more than 0.1 in
        // a step, a sphere of radius 0.1 is swept along its path. The speculative mode is handled
        // like the discrete one.
        if (o.ccd == CollisionDetectionMode::Continuous || o.ccd == CollisionDetectionMode::ContinuousDynamic) {
            btVector3 c;
            btScalar r;
            shape->getBoundingSphere(c, r);
            b->setCcdMotionThreshold(r * 0.5f);
            b->setCcdSweptSphereRadius(r * 0.5f);
        } else {
            b->setCcdMotionThreshold(0.0f);
            b->setCcdSweptSphereRadius(0.0f);
        }
    }

    // Bullet hands the world's gravity to bodies when they are added or when it changes. The flag
    // keeps it from doing so for bodies that opted out.
    void ApplyGravity(Object& o) {
        btRigidBody* b = o.body.get();
        if (o.motion == MotionType::Dynamic && o.useGravity) {
            b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b->setGravity(ToBt(gravity));
        } else {
            b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b->setGravity(btVector3(0, 0, 0));
        }
    }

    void AddToWorld(Object& o) {
        // Group and mask let everything pass; which pairs are made is decided by the Filter
        // callback.
        world.addRigidBody(o.body.get(), 1, -1);
        o.inWorld = true;
        // Bullet takes no new velocity from a sleeping kinematic body, so sleep is ruled out for
        // those. Dynamic ones start awake and may fall asleep later.
        if (o.motion == MotionType::Kinematic) o.body->forceActivationState(DISABLE_DEACTIVATION);
        else if (o.motion == MotionType::Dynamic) o.body->forceActivationState(ACTIVE_TAG);
        // Comes after addRigidBody, which may itself have set the world's gravity on the body.
        ApplyGravity(o);
        world.updateSingleAabb(o.body.get());
    }

    // A kinematic body with no solid shape meets nothing and is moved only by its owner, so it
    // stays out of the world: in the broad phase every move of it was a tree search for pairs
    // that the filter then refused (pickups flying to the character paid that each frame).
    bool NeedsWorld(const Object& o) const {
        if (o.motion != MotionType::Kinematic || !o.mainChildren.empty() || !o.joints.empty()) return true;
        // The object's own list has only the joints that start at it, so those that end at it are
        // looked for in the whole table. A constraint needs both of its bodies in the world.
        for (size_t j = 1; j < joints.size(); ++j)
            if (joints[j] && joints[j]->desc.connected == o.id) return true;
        return false;
    }

    // Makes the Bullet body agree with the object's shapes and motion. The pivot pose is read
    // first, with the old com, and turned into a body pose again at the end with the new one. The
    // object thus stays where callers put it although the body's origin may shift.
    void Rebuild(Object& o) {
        Changed();
        glm::vec3 pos;
        glm::quat rot;
        PivotPose(o, pos, rot);
        // Bullet keeps pairs and contacts made for the old shape. Leaving the world drops them,
        // and entering it again makes new ones.
        if (o.inWorld) {
            world.removeRigidBody(o.body.get());
            o.inWorld = false;
        }
        o.mainChildren.clear();
        float volume = 0.0f;
        glm::vec3 weighted(0.0f);
        for (auto sid : o.shapes) {
            Shape& s = *Shp(sid);
            // Motion decides the form of a mesh, a hull for dynamic bodies and triangles for the
            // others, so a change of motion may mean building it anew.
            bool wantConcave = s.desc.type == ShapeType::Mesh && !s.desc.convex && o.motion != MotionType::Dynamic;
            if (s.desc.type == ShapeType::Mesh && s.bt && s.btConcave != wantConcave) BuildBtShape(s, o.motion);
            // Triggers are left to their sensors. Disabled and refused shapes stay in the object's
            // list but add neither contact nor weight.
            if (s.trigger || !s.enabled || !s.bt) continue;
            o.mainChildren.push_back(sid);
            // The floor keeps the sum above zero, so that the division below works for shapes
            // without size.
            float v = std::max(ShapeVolume(s.desc), 1e-6f);
            volume += v;
            weighted += s.localPos * v;
        }
        // The mean of the shape positions weighted by volume: volumes 1 and 3 at x = 0 and x = 4
        // give 12 / 4 = 3. A static object needs no centre of mass and keeps its pivot, as does
        // one without solid shapes.
        o.com = (o.motion == MotionType::Static || o.mainChildren.empty()) ? glm::vec3(0.0f) : weighted / volume;
        // A static object of one unturned shape off its pivot (a floor whose box sits below its
        // pivot) puts its body on the shape instead of wrapping it in a compound: the compound's
        // extra pass cost every pair touching it a walk per step.
        if (o.motion == MotionType::Static && o.mainChildren.size() == 1 &&
            std::abs(std::abs(Shp(o.mainChildren[0])->localRot.w) - 1.0f) < 1e-6f)
            o.com = Shp(o.mainChildren[0])->localPos;

        // The body may still point at the old compound, but it is out of the world and gets its
        // new shape below before it returns.
        o.compound.reset();
        o.usesCompound = false;
        btCollisionShape* shape = nullptr;
        if (o.mainChildren.empty()) {
            shape = o.placeholder.get();
        } else if (o.mainChildren.size() == 1 &&
                   glm::length(Shp(o.mainChildren[0])->localPos - o.com) < 1e-6f &&
                   std::abs(std::abs(Shp(o.mainChildren[0])->localRot.w) - 1.0f) < 1e-6f) {
            // A shape that sits unturned on the body's origin goes onto the body directly. The
            // test takes |w| near 1 as no turn, because a quaternion and its negative are the same
            // rotation.
            shape = Shp(o.mainChildren[0])->bt.get();
        } else {
            o.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(o.mainChildren.size()));
            for (auto sid : o.mainChildren) {
                Shape& s = *Shp(sid);
                // Children are placed from the centre of mass, not from the pivot. Their order is
                // that of mainChildren, on which ResolveShape relies.
                o.compound->addChildShape(btTransform(ToBt(s.localRot), ToBt(s.localPos - o.com)), s.bt.get());
            }
            o.usesCompound = true;
            shape = o.compound.get();
        }
        o.body->setCollisionShape(shape);
        UpdateRecord(o);
        ApplyBodySettings(o);
        // With the pivot at (0, 2, 0) and com going from zero to (0, 1, 0), the body moves to (0,
        // 3, 0) while the pivot stays.
        btTransform t = BodyTransform(o, pos, rot);
        o.body->setWorldTransform(t);
        // Set as well, so that Bullet does not take the shift of the origin for movement and
        // derive a velocity from it.
        o.body->setInterpolationWorldTransform(t);
        if (NeedsWorld(o)) AddToWorld(o);
        // Must come before the joints, since RebuildJoint turns away from dirty bodies.
        o.dirty = false;
        for (auto sid : o.shapes) SyncSensor(*Shp(sid));
        // Joint frames are measured from the centre of mass, which may just have moved.
        for (auto jid : o.joints) RebuildJoint(*Jnt(jid));
    }

    void Ensure(Object& o) {
        if (o.dirty) Rebuild(o);
    }

    // Called before each step and query. It reacts to a changed layer matrix by making Bullet ask
    // the filter about all pairs again.
    void EnsureAll() {
        if (PhysicsLayers::Version() != layerVersion) {
            Changed();
            layerVersion = PhysicsLayers::Version();
            // Pairs were filtered when they were made: remake them under the new matrix.
            for (auto id : liveObjects) {
                Object& o = *Obj(id);
                if (o.inWorld) world.refreshBroadphaseProxy(o.body.get());
                for (auto sid : o.shapes) {
                    Shape& s = *Shp(sid);
                    if (s.sensorInWorld) world.refreshBroadphaseProxy(s.sensor.get());
                }
            }
        }
        // Every mutator rebuilds its object at once, so nothing else is left dirty here.
    }

    // Records that the shape's sensor was added to or removed from the world.
    void SetSensorInWorld(Shape& s, bool inWorld) {
        // A repeated call must not count the sensor twice.
        if (s.sensorInWorld == inWorld) return;
        s.sensorInWorld = inWorld;
        Object* o = Obj(s.owner);
        if (!o) return;
        // The count goes up after the test and down before it, so the object enters the list with
        // its first sensor (0 to 1) and leaves it with its last (1 to 0).
        if (inWorld ? o->sensors++ == 0 : --o->sensors == 0) {
            auto at = std::lower_bound(sensorOwners.begin(), sensorOwners.end(), o->id);
            if (inWorld) sensorOwners.insert(at, o->id);
            else if (at != sensorOwners.end() && *at == o->id) sensorOwners.erase(at);
        }
    }

    // Trigger shapes are separate sensor bodies that follow their object.
    void SyncSensor(Shape& s) {
        // Takes the sensor out when it is not wanted, otherwise makes or updates it. Record, flags
        // and pose are written before the sensor enters the world.
        Object& o = *Obj(s.owner);
        bool want = s.trigger && s.enabled && s.bt;
        if (!want) {
            if (s.sensorInWorld) {
                world.removeRigidBody(s.sensor.get());
                SetSensorInWorld(s, false);
            }
            return;
        }
        if (!s.sensor) {
            // No mass and no motion state: Bullet does not simulate a sensor, and its pose comes
            // from PlaceSensorAt.
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, s.bt.get());
            s.sensor = std::make_unique<btRigidBody>(info);
            s.sensor->setUserPointer(&s.rec);
        }
        // The world may hold contacts made with the old shape, so the sensor leaves it before it
        // is given another.
        if (s.sensor->getCollisionShape() != s.bt.get()) {
            if (s.sensorInWorld) {
                world.removeRigidBody(s.sensor.get());
                SetSensorInWorld(s, false);
            }
            s.sensor->setCollisionShape(s.bt.get());
        }
        // The filter reads this record as soon as the sensor is added, so it has to be filled in
        // by then.
        s.rec.owner = s.owner;
        s.rec.shape = s.id;
        s.rec.layer = s.layer;
        s.rec.trigger = true;
        s.rec.inert = false;
        s.rec.isStatic = o.motion == MotionType::Static;
        // Stays false even on a dynamic object. The filter lets trigger pairs through without a
        // dynamic side, so a sensor also meets kinematic bodies.
        s.rec.isDynamic = false;
        s.rec.childLayerMask = 1u << (s.layer & 31);
        if (s.sensorInWorld) Relist(s.sensor.get());
        // On a dynamic object the sensor is kinematic to Bullet, and Step carries it along with
        // the body.
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                    (o.motion == MotionType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                     : btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet sorts static bodies from moving ones as they enter the world, so a switch between
        // the two means leaving and entering again.
        bool staticChanged = s.sensorInWorld &&
                             ((s.sensor->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT) !=
                              (flags & btCollisionObject::CF_STATIC_OBJECT));
        if (staticChanged) {
            world.removeRigidBody(s.sensor.get());
            SetSensorInWorld(s, false);
        }
        s.sensor->setCollisionFlags(flags);
        PlaceSensor(o, s);
        if (!s.sensorInWorld) {
            world.addRigidBody(s.sensor.get(), 1, -1);
            SetSensorInWorld(s, true);
            // Bullet skips a pair in which neither side is awake. A sensor that stays awake goes
            // on noticing a body that has fallen asleep inside it.
            if (o.motion != MotionType::Static) s.sensor->forceActivationState(DISABLE_DEACTIVATION);
        }
        world.updateSingleAabb(s.sensor.get());
    }

    void PlaceSensor(const Object& o, Shape& s) {
        glm::vec3 pos;
        glm::quat rot;
        PivotPose(o, pos, rot);
        PlaceSensorAt(s, pos, rot);
    }
    // Joins the pivot pose with the shape's local one: a pivot at (1, 0, 0) turned 90 degrees
    // about y and a local position of (0, 0, 2) put the sensor at (3, 0, 0). Both transforms are
    // written, so the sensor gets no velocity of its own.
    void PlaceSensorAt(Shape& s, const glm::vec3& pos, const glm::quat& rot) {
        btTransform t(ToBt(rot * s.localRot), ToBt(pos + rot * s.localPos));
        s.sensor->setWorldTransform(t);
        s.sensor->setInterpolationWorldTransform(t);
    }

    // With updateAabb false only the pose is written; Step passes that for objects that did not
    // move.
    void SyncSensorsOf(Object& o, bool updateAabb) {
        if (o.sensors == 0) return;  // most moving objects (limbs) have none: no walk over their shapes
        for (auto sid : o.shapes) {
            Shape& s = *Shp(sid);
            if (!s.sensorInWorld) continue;
            PlaceSensor(o, s);
            if (updateAabb) world.updateSingleAabb(s.sensor.get());
        }
    }

    // The world holds a plain pointer to the constraint, so it has to let go before the constraint
    // is freed.
    void RemoveJointFromWorld(Joint& j) {
        if (j.c) {
            world.removeConstraint(j.c.get());
            j.c.reset();
        }
    }

    // Makes the constraint again from the description and the bodies' present centres of mass.
    // Between two bodies without a reference, the pose they have now becomes the rest pose from
    // which the limits are measured.
    void RebuildJoint(Joint& j) {
        RemoveJointFromWorld(j);
        Object* a = Obj(j.desc.body);
        Object* b = Obj(j.desc.connected);
        if (!a || a->dirty || (b && b->dirty)) return;  // rebuilt again once both bodies are
        // The columns of f are the twist axis, the axis across the other two and the swing axis.
        // btMatrix3x3 takes its numbers row by row, hence the order in which they are listed
        // below.
        glm::mat3 f = ConeTwistFrame(j.desc.axis, j.desc.swingAxis);
        // Bullet twists about the frame's x and swings first about its z, then about its y.
        btMatrix3x3 basis(f[0].x, f[1].x, f[2].x, f[0].y, f[1].y, f[2].y, f[0].z, f[1].z, f[2].z);
        // The anchor is given from the pivot; taking off com restates it from the body's origin.
        j.frameA = btTransform(basis, ToBt(j.desc.anchor - a->com));
        btTransform worldFrame = a->body->getWorldTransform() * j.frameA;
        // Spans are held at half a degree or more, so a locked swing is not given a range of zero.
        float span1 = glm::radians(std::max(j.desc.swing1Limit, 0.5f));
        float span2 = glm::radians(std::max(j.desc.swing2Limit, 0.5f));
        // Bullet takes one twist span for both directions, so it gets half the range: limits of
        // -20 and 70 give 45 degrees.
        float twist = glm::radians(std::max((j.desc.highTwistLimit - j.desc.lowTwistLimit) * 0.5f, 0.5f));
        if (j.desc.hasReference) {
            // The limits stay centred on the reference whatever pose the limb has now (a body
            // rebuilt as it turns dynamic at a death keeps the limits it was rigged with).
            glm::quat ref = glm::length(j.desc.referenceRotation) > 1e-6f ? glm::normalize(j.desc.referenceRotation)
                                                                           : glm::quat(1, 0, 0, 0);
            // From here on worldFrame is not in the world when there is a connected body: it is
            // already in that body's centre-of-mass space, and frameB takes it as it is.
            worldFrame = btTransform(btMatrix3x3(ToBt(ref)) * basis,
                                     ToBt(j.desc.connectedAnchor - (b ? b->com : glm::vec3(0.0f))));
        }
        if (b) {
            j.frameB = j.desc.hasReference ? worldFrame : b->body->getWorldTransform().inverse() * worldFrame;
            j.c = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, j.frameA, j.frameB);
        } else {
            j.frameB = worldFrame;
            j.c = std::make_unique<btConeTwistConstraint>(*a->body, j.frameA);
            if (j.desc.hasReference) j.c->setFrames(j.frameA, j.frameB);
        }
        j.c->setLimit(span1, span2, twist);
        // The second argument switches collision between the two bodies off, so it is the opposite
        // of enableCollision.
        world.addConstraint(j.c.get(), !j.desc.enableCollision);
    }

    // Closes gaps that the solver left open, by shifting the first body of a joint toward the
    // connected anchor. Rotation and velocity are left alone.
    void Project() {
        // Goes in order of creation. In a chain whose joints were made from the root outward, a
        // limb is pulled to a parent that has already been shifted.
        for (size_t i = 1; i < joints.size(); ++i) {
            Joint* j = joints[i].get();
            if (!j || !j->c || !j->desc.enableProjection) continue;
            Object* a = Obj(j->desc.body);
            if (!a || a->motion != MotionType::Dynamic) continue;
            btVector3 onA = a->body->getWorldTransform() * j->frameA.getOrigin();
            Object* b = Obj(j->desc.connected);
            // Without a connected body frameB is already in world space.
            btVector3 onB = b ? b->body->getWorldTransform() * j->frameB.getOrigin() : j->frameB.getOrigin();
            btVector3 gap = onB - onA;
            float len = gap.length();
            float limit = std::max(j->desc.projectionDistance, 0.0f);
            // The second test keeps the division below away from zero when the limit is 0.
            if (len <= limit || len < 1e-6f) continue;
            // Leaves a gap of exactly the limit: with a gap of 0.5 and a limit of 0.1 the shift is
            // 0.8 of the gap, which is 0.4.
            btVector3 shift = gap * ((len - limit) / len);
            btTransform t = a->body->getWorldTransform();
            t.setOrigin(t.getOrigin() + shift);
            a->body->setWorldTransform(t);
            a->body->setInterpolationWorldTransform(t);
        }
    }

    // Maps a Bullet object and a child index to the shape it stands for.
    PhysicsShapeId ResolveShape(const btCollisionObject* co, int childIndex) const {
        auto* rec = static_cast<const BtRecord*>(co->getUserPointer());
        if (!rec || rec->inert) return 0;
        if (rec->shape) return rec->shape;
        if (!rec->compound) return rec->firstChild;  // no walk to the object
        const Object* o = Obj(rec->owner);
        if (!o || o->mainChildren.empty()) return 0;
        // An index that names no child, such as the -1 callers pass when they have none, falls
        // back to the first solid shape.
        if (!o->usesCompound || childIndex < 0 || childIndex >= static_cast<int>(o->mainChildren.size()))
            return o->mainChildren[0];
        return o->mainChildren[childIndex];
    }

    // The exact test for the one shape that was met. ProxyPasses lets a compound through when any
    // of its children is on a wanted layer, so the child itself has to be checked again.
    bool ShapePasses(PhysicsShapeId id, uint32_t mask, QueryTriggerInteraction triggers) const {
        const Shape* s = Shp(id);
        if (!s) return false;
        if (!((mask >> (s->layer & 31)) & 1u)) return false;
        if (s->trigger && triggers == QueryTriggerInteraction::Ignore) return false;
        return true;
    }

    // A first sieve on the record alone. It may let a compound through whose matching child is not
    // the one hit, but it does not drop an object with a wanted shape.
    static bool ProxyPasses(const btBroadphaseProxy* proxy, uint32_t mask, QueryTriggerInteraction triggers) {
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* rec = static_cast<const BtRecord*>(co->getUserPointer());
        if (!rec || rec->inert) return false;
        if (rec->trigger && triggers == QueryTriggerInteraction::Ignore) return false;
        return (rec->childLayerMask & mask) != 0;
    }

    // The velocity of the owner's main body, also for a sensor. It is that of the centre of mass,
    // so the body's spin adds nothing.
    glm::vec3 OwnerVelocity(PhysicsShapeId sid) const {
        const Shape* s = Shp(sid);
        if (!s) return glm::vec3(0.0f);
        const Object* o = Obj(s->owner);
        return o ? ToGlm(o->body->getLinearVelocity()) : glm::vec3(0.0f);
    }

    // Turns the contact points of a step into events. Points are collected in raw and sorted by
    // pair, current takes each pair once, and a merge with the sorted previous list decides
    // between enter, stay and exit. AddEvent reads raw and the manifolds, so it has to run before
    // the next step changes them.
    void GatherContacts() {
        raw.clear();
        int n = dispatcher.getNumManifolds();
        for (int m = 0; m < n; ++m) {
            btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
            int count = man->getNumContacts();
            // Bullet keeps a manifold while two bounds overlap, even if the shapes inside do not
            // touch.
            if (count == 0) continue;
            const btCollisionObject* b0 = man->getBody0();
            const btCollisionObject* b1 = man->getBody1();
            auto* r0 = static_cast<const BtRecord*>(b0->getUserPointer());
            auto* r1 = static_cast<const BtRecord*>(b1->getUserPointer());
            if (!r0 || !r1 || r0->inert || r1->inert) continue;
            bool trigger = r0->trigger || r1->trigger;
            // The records carry their object's motion (a body in the world has its object), so
            // no walk to the objects; a sensor is never dynamic itself, but only solid pairs ask.
            if (r0->isStatic && r1->isStatic) continue;
            if (!trigger && !r0->isDynamic && !r1->isDynamic) continue;
            float limit = trigger ? TriggerContactDistance : CollisionContactDistance;
            for (int p = 0; p < count; ++p) {
                const btManifoldPoint& pt = man->getContactPoint(p);
                // The distance is negative for overlap and positive for a gap. Bullet also keeps
                // points with a gap wider than counts as touching here.
                if (pt.getDistance() > limit) continue;
                // For a compound the point's index names the child; for a single shape
                // ResolveShape does not look at it.
                PhysicsShapeId s0 = ResolveShape(b0, pt.m_index0);
                PhysicsShapeId s1 = ResolveShape(b1, pt.m_index1);
                if (!s0 || !s1 || s0 == s1) continue;
                RawPair rp{};
                rp.a = std::min(s0, s1);
                rp.b = std::max(s0, s1);
                rp.key = (uint64_t(rp.a) << 32) | rp.b;
                rp.trigger = trigger;
                rp.manifold = m;
                rp.pointMask = uint8_t(1u << p);
                // With s0 = 7 and s1 = 3, a becomes 3 and sits on body1. AddEvent then has to turn
                // Bullet's normal round, which points toward body0.
                rp.flip = rp.a != s0;
                raw.push_back(rp);
            }
        }
        std::sort(raw.begin(), raw.end(), [](const RawPair& x, const RawPair& y) {
            if (x.key != y.key) return x.key < y.key;
            return x.manifold < y.manifold;
        });
        current.clear();
        for (const auto& rp : raw) {
            // raw is sorted, so doubles are neighbours and a look at the last entry is enough.
            if (!current.empty() && current.back().key == rp.key) continue;
            current.push_back({rp.key, rp.a, rp.b, rp.trigger});
        }
        events.clear();
        size_t i = 0, k = 0;
        // Both lists are sorted by key, so one pass is enough: previous {1-2, 1-5} and current
        // {1-5, 2-3} give exit 1-2, stay 1-5 and enter 2-3.
        while (i < current.size() || k < previous.size()) {
            if (k >= previous.size() || (i < current.size() && current[i].key < previous[k].key)) {
                AddEvent(ContactPhase::Enter, current[i]);
                ++i;
            } else if (i >= current.size() || previous[k].key < current[i].key) {
                AddEvent(ContactPhase::Exit, previous[k]);
                ++k;
            } else {
                AddEvent(ContactPhase::Stay, current[i]);
                ++i;
                ++k;
            }
        }
        // Swapping instead of copying lets both lists keep their storage.
        std::swap(previous, current);
    }

    // An exit carries no velocity, since a shape of the pair may already be gone. Contact points
    // come only with the enter of a solid pair.
    void AddEvent(ContactPhase phase, const PairState& ps) {
        ContactEventData e;
        e.phase = phase;
        e.trigger = ps.trigger;
        e.a = ps.a;
        e.b = ps.b;
        if (phase != ContactPhase::Exit) e.relativeVelocity = OwnerVelocity(ps.a) - OwnerVelocity(ps.b);
        if (phase == ContactPhase::Enter && !ps.trigger) {
            // Finds the first entry of the pair; the loop then runs on while the key stays the
            // same, which may cover several manifolds.
            auto lo = std::lower_bound(raw.begin(), raw.end(), ps.key,
                                       [](const RawPair& r, uint64_t key) { return r.key < key; });
            for (auto it = lo; it != raw.end() && it->key == ps.key; ++it) {
                btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(it->manifold);
                for (int p = 0; p < man->getNumContacts(); ++p) {
                    // An entry has one bit set and so picks one point; the other points of the
                    // manifold have entries of their own.
                    if (!(it->pointMask & (1u << p))) continue;
                    const btManifoldPoint& pt = man->getContactPoint(p);
                    ContactPointData cp;
                    // Halfway between the two surfaces, which lie apart by the separation.
                    cp.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
                    glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);  // from body1 toward body0
                    cp.normal = it->flip ? -normal : normal;
                    cp.separation = pt.getDistance();
                    e.points.push_back(cp);
                }
            }
        }
        events.push_back(std::move(e));
    }

    // Gathers either the nearest hit of a ray or all of them. Bullet first asks needsCollision
    // about an object and then reports exact hits to addSingleResult, whose return value tells it
    // how far along the ray hits still matter.
    struct RayCallback : btCollisionWorld::RayResultCallback {
        const Impl* impl;
        uint32_t mask;
        QueryTriggerInteraction triggers;
        bool all;
        btVector3 from, to;
        RaycastHitData best;
        // Needed only when `all` is true.
        std::vector<RaycastHitData>* hits = nullptr;
        // The length of the ray, which turns a hit fraction into a distance: 0.25 on a ray of 40
        // gives 10.
        float length = 0.0f;

        bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyPasses(proxy, mask, triggers); }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // Bullet passes no shape info for a lone convex shape. For a convex child of a
            // compound the child's index arrives in m_triangleIndex.
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            PhysicsShapeId sid = impl->ResolveShape(r.m_collisionObject, child);
            if (!sid || !impl->ShapePasses(sid, mask, triggers)) return m_closestHitFraction;
            btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            RaycastHitData h;
            h.shape = sid;
            h.distance = r.m_hitFraction * length;
            h.point = ToGlm(from.lerp(to, r.m_hitFraction));
            h.normal = glm::length(ToGlm(normal)) > 1e-8f ? glm::normalize(ToGlm(normal)) : glm::vec3(0.0f);
            // The closest fraction is left as it was, so Bullet does not cut the ray short and
            // goes on to report hits further away.
            if (all) {
                hits->push_back(h);
                m_collisionObject = r.m_collisionObject;
                return m_closestHitFraction;
            }
            // The first hit is taken in any case. Of hits reported at the same fraction the lower
            // shape id wins, whatever order they come in.
            if (!m_collisionObject || r.m_hitFraction < m_closestHitFraction ||
                (r.m_hitFraction == m_closestHitFraction && sid < best.shape)) {
                m_closestHitFraction = r.m_hitFraction;
                m_collisionObject = r.m_collisionObject;
                best = h;
            }
            return m_closestHitFraction;
        }
    };

    // Receives the contact points between a probe and the objects it is tested against. A shape
    // may be reported once per point; TakeOverlapResults removes the doubles.
    struct OverlapCallback : btCollisionWorld::ContactResultCallback {
        const Impl* impl;
        const btCollisionObject* query;
        uint32_t mask;
        QueryTriggerInteraction triggers;
        std::vector<PhysicsShapeId>* found;

        OverlapCallback(const Impl* impl, const btCollisionObject* query, uint32_t mask,
                        QueryTriggerInteraction triggers, std::vector<PhysicsShapeId>* found)
            : impl(impl), query(query), mask(mask), triggers(triggers), found(found) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyPasses(proxy, mask, triggers); }

        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Bullet also reports points with a small gap, and these are not an overlap.
            if (cp.getDistance() > 0.0f) return 0;
            const btCollisionObject* other = w0->getCollisionObject();
            int index = index0;
            // The probe can be on either side of a contact, so the side that is not the probe is
            // the one to resolve.
            if (other == query) {
                other = w1->getCollisionObject();
                index = index1;
            }
            PhysicsShapeId sid = impl->ResolveShape(other, index);
            if (sid && impl->ShapePasses(sid, mask, triggers)) found->push_back(sid);
            return 0;
        }
    };

    // Shared by all overlap queries so that they need not allocate. Two queries on one world must
    // therefore not run at the same time.
    std::vector<PhysicsShapeId> overlapScratch;
    std::vector<RaycastHitData> rayScratch;

    // The general way, which lets Bullet's narrow phase compare any probe shape with the world.
    // The probe is a local object that does not enter the world.
    int Overlap(btCollisionShape& shape, const btTransform& pose, PhysicsShapeId* out, int capacity, uint32_t mask,
                QueryTriggerInteraction triggers) {
        EnsureAll();
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        probe.setWorldTransform(pose);
        overlapScratch.clear();
        OverlapCallback cb(this, &probe, mask, triggers, &overlapScratch);
        world.contactTest(&probe, cb);
        return TakeOverlapResults(out, capacity);
    }

    // Sorts, drops doubles and cuts to the capacity: 5, 3, 5, 9 with a capacity of 2 gives 3 and
    // 5. The count returned is the number written, not the number found.
    int TakeOverlapResults(PhysicsShapeId* out, int capacity) {
        std::sort(overlapScratch.begin(), overlapScratch.end());
        overlapScratch.erase(std::unique(overlapScratch.begin(), overlapScratch.end()), overlapScratch.end());
        int count = std::min<int>(capacity, static_cast<int>(overlapScratch.size()));
        for (int i = 0; i < count; ++i) out[i] = overlapScratch[i];
        return count;
    }

    // Exact sphere test against a box, sphere or capsule posed at `pose`; false with `known`
    // cleared for any other shape, which then goes through the general narrow phase.
    static bool SphereTouchesPrimitive(const btCollisionShape* shape, const btTransform& pose, const btVector3& c,
                                       btScalar r, bool& known) {
        known = true;
        // In the shape's own space a box lies along the axes and a capsule's segment along one of
        // them.
        const btVector3 local = pose.invXform(c);
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                const btVector3 he = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
                // q is the point of the box nearest to the centre. With half extents of 1, a
                // centre at (2, 0, 0) and a radius of 0.8, q is (1, 0, 0) and 1 > 0.64 means no
                // touch. A centre inside the box gives a distance of 0.
                btVector3 q(std::clamp(local.x(), -he.x(), he.x()), std::clamp(local.y(), -he.y(), he.y()),
                            std::clamp(local.z(), -he.z(), he.z()));
                return (local - q).length2() <= r * r;
            }
            case SPHERE_SHAPE_PROXYTYPE: {
                // Two spheres touch when their centres are no further apart than the sum of the
                // radii.
                const btScalar reach = r + static_cast<const btSphereShape*>(shape)->getRadius();
                return local.length2() <= reach * reach;
            }
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto* cap = static_cast<const btCapsuleShape*>(shape);
                const int axis = cap->getUpAxis();
                const btScalar h = cap->getHalfHeight();
                btVector3 q(0, 0, 0);
                // The nearest point on the segment between the centres of the caps; from there the
                // capsule is tested like a sphere.
                q[axis] = std::clamp(local[axis], -h, h);
                const btScalar reach = r + cap->getRadius();
                return (local - q).length2() <= reach * reach;
            }
            default: known = false; return false;
        }
    }

    // Sphere overlap: broad phase by bounds, then an exact test per box, sphere or capsule child
    // (the general GJK/EPA narrow phase costs microseconds per shape and dominated blasts and
    // strikes); objects holding any other shape take the general contact test.
    int OverlapSphere(const glm::vec3& center, float radius, PhysicsShapeId* out, int capacity, uint32_t mask,
                      QueryTriggerInteraction triggers) {
        EnsureAll();
        overlapScratch.clear();
        struct Collect : btBroadphaseAabbCallback {
            std::vector<const btCollisionObject*>* hits;
            uint32_t mask;
            QueryTriggerInteraction triggers;
            bool process(const btBroadphaseProxy* proxy) override {
                if (ProxyPasses(proxy, mask, triggers))
                    hits->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                // Asks Bullet to go on with the walk, since all candidates are wanted.
                return true;
            }
        } collect;
        candidateScratch.clear();
        collect.hits = &candidateScratch;
        collect.mask = mask;
        collect.triggers = triggers;
        const btVector3 c = ToBt(center);
        const btVector3 ext(radius, radius, radius);
        if (const auto* listed = ListedFor(mask)) {
            const btDbvtVolume bounds = btDbvtVolume::FromMM(c - ext, c + ext);
            for (const btCollisionObject* co : *listed)
                if (LeafTouches(co, bounds)) collect.process(co->getBroadphaseHandle());
        } else {
            world.getBroadphase()->aabbTest(c - ext, c + ext, collect);
        }

        // The general narrow phase's probe is made only for an object that needs it.
        std::optional<btSphereShape> sphere;
        std::optional<btCollisionObject> probe;
        std::optional<OverlapCallback> cb;
        for (const btCollisionObject* co : candidateScratch) {
            const btCollisionShape* shape = co->getCollisionShape();
            const btTransform& t = co->getWorldTransform();
            bool general = false;
            if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
                const auto* compound = static_cast<const btCompoundShape*>(shape);
                // One child of another kind sends the whole object through the general test.
                // Children already found are then reported a second time, and TakeOverlapResults
                // removes the doubles.
                for (int i = 0; i < compound->getNumChildShapes() && !general; ++i) {
                    bool known = false;
                    bool hit = SphereTouchesPrimitive(compound->getChildShape(i), t * compound->getChildTransform(i),
                                                      c, radius, known);
                    if (!known) general = true;
                    else if (hit) {
                        PhysicsShapeId sid = ResolveShape(co, i);
                        if (sid && ShapePasses(sid, mask, triggers)) overlapScratch.push_back(sid);
                    }
                }
            } else {
                bool known = false;
                bool hit = SphereTouchesPrimitive(shape, t, c, radius, known);
                if (!known) general = true;
                else if (hit) {
                    // The body holds a single shape here, so there is no child index to pass.
                    PhysicsShapeId sid = ResolveShape(co, -1);
                    if (sid && ShapePasses(sid, mask, triggers)) overlapScratch.push_back(sid);
                }
            }
            if (general) {
                if (!probe) {
                    sphere.emplace(radius);
                    probe.emplace();
                    probe->setCollisionShape(&*sphere);
                    probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
                    cb.emplace(this, &*probe, mask, triggers, &overlapScratch);
                }
                // The candidate passed ProxyPasses when it was gathered, so only this one pair is
                // tested. The cast is needed because Bullet takes both objects as non-const.
                world.contactPairTest(&*probe, const_cast<btCollisionObject*>(co), *cb);
            }
        }
        return TakeOverlapResults(out, capacity);
    }

    std::vector<const btCollisionObject*> candidateScratch;

    // The objects of the broad phase whose bounds reach into the cube around the fan's origin
    // and that pass its mask: a superset of what any of its rays can meet.
    void GatherFan(PhysicsWorld::RayFan& fan) {
        struct Collect : btBroadphaseAabbCallback {
            PhysicsWorld::RayFan* fan;
            bool process(const btBroadphaseProxy* proxy) override {
                if (!ProxyPasses(proxy, fan->layerMask, fan->triggers)) return true;
                // Cutting the list short could lose a hit, so a full list marks the fan as
                // overflowing and RaycastFan sends its rays through the whole world instead.
                if (fan->count == PhysicsWorld::RayFan::Capacity) {
                    fan->overflow = true;
                    return false;
                }
                fan->candidates[fan->count++] = proxy->m_clientObject;
                return true;
            }
        } collect;
        fan.count = 0;
        fan.overflow = false;
        collect.fan = &fan;
        // A little wider than the reach, so that a ray's end rounded outward still lies inside.
        const btScalar half = fan.reach + 0.01f + fan.reach * 1e-4f;
        // A reach of 10 has given a half width of 10.011.
        const btVector3 c = ToBt(fan.origin);
        const btVector3 ext(half, half, half);
        if (const auto* listed = ListedFor(fan.layerMask)) {
            const btDbvtVolume bounds = btDbvtVolume::FromMM(c - ext, c + ext);
            for (const btCollisionObject* co : *listed)
                if (LeafTouches(co, bounds) && !collect.process(co->getBroadphaseHandle())) break;
        } else {
            world.getBroadphase()->aabbTest(c - ext, c + ext, collect);
        }
        // The list is good for this state of the world. The next change moves the counter on, and
        // RaycastFan then gathers again.
        fan.gathered = changes;
    }

    // What the world's ray test does for one ray, over the gathered objects only: the same bounds
    // test the broad phase makes on each object's leaf, then the exact test against its shape.
    // Only whether anything was hit is asked, so the first hit ends it.
    bool RayTestCandidates(const PhysicsWorld::RayFan& fan, RayCallback& cb) const {
        btVector3 rayDir = cb.to - cb.from;
        rayDir.normalize();
        // An axis along which the ray does not move gets a huge inverse in place of a division by
        // zero.
        btVector3 inverse(rayDir[0] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rayDir[0],
                          rayDir[1] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rayDir[1],
                          rayDir[2] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rayDir[2]);
        // Tells for each axis whether the ray runs backward and so meets the upper bound first.
        unsigned int signs[3] = {inverse[0] < 0.0, inverse[1] < 0.0, inverse[2] < 0.0};
        // The length of the ray, since rayDir has length 1.
        const btScalar lambdaMax = rayDir.dot(cb.to - cb.from);
        btTransform fromT, toT;
        fromT.setIdentity();
        fromT.setOrigin(cb.from);
        toT.setIdentity();
        toT.setOrigin(cb.to);
        for (int i = 0; i < fan.count; ++i) {
            auto* co = static_cast<btCollisionObject*>(const_cast<void*>(fan.candidates[i]));
            const auto* proxy = static_cast<const btDbvtProxy*>(co->getBroadphaseHandle());
            if (!proxy || !proxy->leaf) continue;
            btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
            btScalar tmin = 1.0f;
            if (!btRayAabb2(cb.from, inverse, signs, bounds, tmin, 0.0f, lambdaMax)) continue;
            btCollisionWorld::rayTestSingle(fromT, toT, co, co->getCollisionShape(), co->getWorldTransform(), cb);
            // Set by addSingleResult once a hit has passed the test for its own shape, so a hit on
            // an unwanted child does not end the loop.
            if (cb.m_collisionObject) return true;
        }
        return false;
    }
};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// Bullet bodies hold a gravity of their own, so those in the world are given the new one here.
// Others get it in AddToWorld. Sleeping bodies are not woken by this.
void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _impl->Changed();
    _impl->gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
    for (auto id : _impl->liveObjects) {
        auto& o = *_impl->Obj(id);
        if (o.inWorld) _impl->ApplyGravity(o);
    }
}

glm::vec3 PhysicsWorld::Gravity() const { return _impl->gravity; }

// Applies to the whole world, not to one object. Values below 1 become 1.
void PhysicsWorld::SetSolverIterations(int iterations) {
    _impl->Changed();
    _impl->world.getSolverInfo().m_numIterations = std::max(1, iterations);
}

PhysicsObjectId PhysicsWorld::CreateObject(const PhysicsObjectDesc& desc) {
    _impl->Changed();
    auto o = std::make_unique<Impl::Object>();
    o->id = static_cast<PhysicsObjectId>(_impl->objects.size());
    o->motion = desc.motion;
    o->layer = PhysicsLayers::IsValid(desc.layer) ? desc.layer : 0;
    // The comparison is false for NaN as well, so zero, negative and NaN masses all become 1.
    o->mass = desc.mass > 0.0f ? desc.mass : 1.0f;
    o->useGravity = desc.useGravity;
    o->drag = desc.drag;
    o->angularDrag = desc.angularDrag;
    o->constraints = desc.constraints;
    o->ccd = desc.collisionDetection;
    o->placeholder = std::make_unique<btSphereShape>(0.05f);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, o->placeholder.get());
    o->body = std::make_unique<btRigidBody>(info);
    // The record is part of the heap object, so its address stays good when the owning pointer
    // moves into the table.
    o->body->setUserPointer(&o->rec);
    // A quaternion of almost no length cannot be normalised and is taken as no turn.
    glm::quat rot = glm::length(desc.rotation) > 1e-6f ? glm::normalize(desc.rotation) : glm::quat(1, 0, 0, 0);
    btTransform t(ToBt(rot), ToBt(desc.position));
    // Rebuild reads the pivot back from the body, so the pose must be set before it runs. com is
    // still zero here, and the body's origin is the pivot itself.
    o->body->setWorldTransform(t);
    o->body->setInterpolationWorldTransform(t);
    PhysicsObjectId id = o->id;
    _impl->objects.push_back(std::move(o));
    _impl->liveObjects.push_back(id);
    ++_impl->objectCount;
    // Looks the object up by id, which is why it is put into the table first.
    _impl->Rebuild(*_impl->Obj(id));
    return id;
}

void PhysicsWorld::DestroyObject(PhysicsObjectId id) {
    _impl->Changed();
    auto* o = _impl->Obj(id);
    if (!o) return;
    // Loops over a copy, because DestroyJoint erases from the object's own list.
    for (auto jid : std::vector<PhysicsJointId>(o->joints)) DestroyJoint(jid);
    // Joints of other limbs that hang from this body go too.
    for (size_t j = 1; j < _impl->joints.size(); ++j) {
        auto* jt = _impl->joints[j].get();
        if (jt && jt->desc.connected == id) DestroyJoint(jt->id);
    }
    // From here the body is out of the world, so the shapes it points to can be freed below.
    if (o->inWorld) _impl->world.removeRigidBody(o->body.get());
    for (auto sid : o->shapes) {
        auto* s = _impl->Shp(sid);
        if (s->sensorInWorld) {
            _impl->world.removeRigidBody(s->sensor.get());
            // Has to happen while the object still exists, since it lowers the object's count and
            // takes it off the list of sensor owners.
            _impl->SetSensorInWorld(*s, false);
        }
        _impl->shapes[sid].reset();
    }
    // Pairs that touched in the last step stay in the list of previous pairs, so the next step
    // still reports their exit with the ids of the removed shapes.
    _impl->objects[id].reset();
    auto& live = _impl->liveObjects;
    live.erase(std::lower_bound(live.begin(), live.end(), id));
    --_impl->objectCount;
}

bool PhysicsWorld::HasObject(PhysicsObjectId id) const { return _impl->Obj(id) != nullptr; }
int PhysicsWorld::ObjectCount() const { return _impl->objectCount; }

PhysicsShapeId PhysicsWorld::AddShape(PhysicsObjectId objectId, const ShapeDesc& desc, const glm::vec3& localPosition,
                                      const glm::quat& localRotation, bool trigger, int layer) {
    _impl->Changed();
    auto* o = _impl->Checked(objectId, "AddShape");
    if (!o) return 0;
    auto s = std::make_unique<Impl::Shape>();
    s->id = static_cast<PhysicsShapeId>(_impl->shapes.size());
    s->owner = objectId;
    s->desc = desc;
    // A position that is not finite puts the shape on the pivot.
    s->localPos = ValidVec(localPosition) ? localPosition : glm::vec3(0.0f);
    s->localRot = glm::length(localRotation) > 1e-6f ? glm::normalize(localRotation) : glm::quat(1, 0, 0, 0);
    s->trigger = trigger;
    s->layer = PhysicsLayers::IsValid(layer) ? layer : 0;
    // A refused mesh still gets an id and a place in the object's list; it just has no Bullet
    // shape.
    _impl->BuildBtShape(*s, o->motion);
    PhysicsShapeId id = s->id;
    _impl->shapes.push_back(std::move(s));
    o->shapes.push_back(id);
    o->dirty = true;
    _impl->Rebuild(*o);
    return id;
}

void PhysicsWorld::RemoveShape(PhysicsShapeId id) {
    _impl->Changed();
    auto* s = _impl->Shp(id);
    if (!s) return;
    auto* o = _impl->Obj(s->owner);
    if (s->sensorInWorld) {
        _impl->world.removeRigidBody(s->sensor.get());
        _impl->SetSensorInWorld(*s, false);
    }
    // Must leave the list before the rebuild, which looks up every shape named there.
    o->shapes.erase(std::find(o->shapes.begin(), o->shapes.end(), id));
    // The body may still point at this shape: rebuild before freeing it.
    bool wasSolid = !s->trigger;
    // The table slot is empty from here on, while keep holds the Bullet shape until the method
    // returns.
    auto keep = std::move(_impl->shapes[id]);
    // A trigger is not part of the main body, so its removal leaves the body as it is.
    if (wasSolid) {
        o->dirty = true;
        _impl->Rebuild(*o);
    }
}

void PhysicsWorld::SetShapeGeometry(PhysicsShapeId id, const ShapeDesc& desc, const glm::vec3& localPosition,
                                    const glm::quat& localRotation) {
    _impl->Changed();
    auto* s = _impl->Shp(id);
    if (!s) return;
    auto* o = _impl->Obj(s->owner);
    // Keep the old Bullet shape alive until the body no longer refers to it.
    auto oldShape = std::move(s->bt);
    auto oldMesh = std::move(s->meshData);
    // The sensor must not stay in the world while its shape is replaced. The rebuild below puts it
    // back through SyncSensor.
    if (s->sensorInWorld) {
        _impl->world.removeRigidBody(s->sensor.get());
        _impl->SetSensorInWorld(*s, false);
    }
    s->desc = desc;
    s->localPos = ValidVec(localPosition) ? localPosition : glm::vec3(0.0f);
    s->localRot = glm::length(localRotation) > 1e-6f ? glm::normalize(localRotation) : glm::quat(1, 0, 0, 0);
    _impl->BuildBtShape(*s, o->motion);
    o->dirty = true;
    _impl->Rebuild(*o);
}

// The rebuild handles both sides of the change: the shape joins or leaves the main body, and
// SyncSensor removes or adds its sensor.
void PhysicsWorld::SetShapeTrigger(PhysicsShapeId id, bool trigger) {
    _impl->Changed();
    auto* s = _impl->Shp(id);
    if (!s || s->trigger == trigger) return;
    s->trigger = trigger;
    auto* o = _impl->Obj(s->owner);
    o->dirty = true;
    _impl->Rebuild(*o);
}

void PhysicsWorld::SetShapeLayer(PhysicsShapeId id, int layer) {
    _impl->Changed();
    auto* s = _impl->Shp(id);
    if (!s || !PhysicsLayers::IsValid(layer) || s->layer == layer) return;
    s->layer = layer;
    auto* o = _impl->Obj(s->owner);
    // The geometry stays the same, so records and layer lists are enough and no rebuild is needed.
    // The main body's pairs go by the object's layer and are left alone.
    _impl->UpdateRecord(*o);
    if (s->sensorInWorld) {
        s->rec.layer = layer;
        s->rec.childLayerMask = 1u << layer;
        _impl->Relist(s->sensor.get());
        // The sensor's pairs were filtered by its old layer, so Bullet has to make them again.
        _impl->world.refreshBroadphaseProxy(s->sensor.get());
    }
}

void PhysicsWorld::SetShapeEnabled(PhysicsShapeId id, bool enabled) {
    _impl->Changed();
    auto* s = _impl->Shp(id);
    if (!s || s->enabled == enabled) return;
    s->enabled = enabled;
    auto* o = _impl->Obj(s->owner);
    // A trigger only has its sensor added or removed. A solid shape changes the body's collision
    // shape and centre of mass, which takes a rebuild.
    if (s->trigger) {
        _impl->SyncSensor(*s);
    } else {
        o->dirty = true;
        _impl->Rebuild(*o);
    }
}

bool PhysicsWorld::HasShape(PhysicsShapeId id) const { return _impl->Shp(id) != nullptr; }

PhysicsObjectId PhysicsWorld::ShapeObject(PhysicsShapeId id) const {
    auto* s = _impl->Shp(id);
    return s ? s->owner : 0;
}

bool PhysicsWorld::ShapeIsTrigger(PhysicsShapeId id) const {
    auto* s = _impl->Shp(id);
    return s && s->trigger;
}

// Works from the Bullet shape at the object's present pose, so it need not wait for a step. When
// it returns false, min and max are left untouched.
bool PhysicsWorld::ShapeBounds(PhysicsShapeId id, glm::vec3& min, glm::vec3& max) {
    auto* s = _impl->Shp(id);
    if (!s || !s->enabled || !s->bt) return false;
    auto* o = _impl->Obj(s->owner);
    _impl->Ensure(*o);
    glm::vec3 pos;
    glm::quat rot;
    _impl->PivotPose(*o, pos, rot);
    btTransform t(ToBt(rot * s->localRot), ToBt(pos + rot * s->localPos));
    btVector3 a, b;
    s->bt->getAabb(t, a, b);
    min = ToGlm(a);
    max = ToGlm(b);
    return true;
}

// Takes a full rebuild, since motion decides the form of meshes, the centre of mass, the body's
// flags and whether an empty object is in the world at all.
void PhysicsWorld::SetMotion(PhysicsObjectId id, MotionType motion) {
    _impl->Changed();
    auto* o = _impl->Checked(id, "SetMotion");
    if (!o || o->motion == motion) return;
    o->motion = motion;
    o->dirty = true;
    _impl->Rebuild(*o);
}

MotionType PhysicsWorld::Motion(PhysicsObjectId id) const {
    auto* o = _impl->Obj(id);
    return o ? o->motion : MotionType::Static;
}

// The object's layer steers which pairs are made, so those are refreshed. Queries go by the layers
// of the shapes and give the same results as before.
void PhysicsWorld::SetLayer(PhysicsObjectId id, int layer) {
    _impl->Changed();
    auto* o = _impl->Checked(id, "SetLayer");
    if (!o || !PhysicsLayers::IsValid(layer) || o->layer == layer) return;
    o->layer = layer;
    _impl->UpdateRecord(*o);
    if (o->inWorld) _impl->world.refreshBroadphaseProxy(o->body.get());
}

void PhysicsWorld::SetMass(PhysicsObjectId id, float mass) {
    _impl->Changed();
    auto* o = _impl->Checked(id, "SetMass");
    if (!o) return;
    // Written with a negation so that NaN is refused too.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("PhysicsWorld.SetMass: mass {0} is not positive.", mass);
        return;
    }
    o->mass = mass;
    _impl->Ensure(*o);
    // Inertia is worked out from the mass, so setting the mass alone would not do.
    _impl->ApplyBodySettings(*o);
}

float PhysicsWorld::Mass(PhysicsObjectId id) const {
    auto* o = _impl->Obj(id);
    return o ? o->mass : 0.0f;
}

// Places the object at once, as a jump: both transforms are written, so no velocity is derived
// from it. A dynamic body keeps the velocity it had.
void PhysicsWorld::SetPose(PhysicsObjectId id, const glm::vec3& position, const glm::quat& rotation) {
    _impl->Changed();
    auto* o = _impl->Obj(id);
    if (!o || !ValidVec(position)) return;
    _impl->Ensure(*o);
    glm::quat rot = glm::length(rotation) > 1e-6f ? glm::normalize(rotation) : glm::quat(1, 0, 0, 0);
    btTransform t = _impl->BodyTransform(*o, position, rot);
    o->body->setWorldTransform(t);
    o->body->setInterpolationWorldTransform(t);
    // The jump overrides a move that was still waiting for the next step.
    o->hasMove = false;
    if (o->motion == MotionType::Dynamic) o->body->activate(true);
    // Bounds are updated now, so that a query made before the next step finds the object in its
    // new place.
    if (o->inWorld) _impl->world.updateSingleAabb(o->body.get());
    _impl->SyncSensorsOf(*o, true);
}

// Only notes the target, which Step applies, so queries until then see the old pose. A second call
// before the step replaces the target.
void PhysicsWorld::MovePose(PhysicsObjectId id, const glm::vec3& position, const glm::quat& rotation) {
    _impl->Changed();
    auto* o = _impl->Obj(id);
    if (!o || !ValidVec(position)) return;
    if (!o->hasMove) _impl->moved.push_back(id);
    o->hasMove = true;
    o->movePos = position;
    o->moveRot = glm::length(rotation) > 1e-6f ? glm::normalize(rotation) : glm::quat(1, 0, 0, 0);
}

void PhysicsWorld::GetPose(PhysicsObjectId id, glm::vec3& position, glm::quat& rotation) const {
    auto* o = _impl->Obj(id);
    if (!o) {
        position = glm::vec3(0.0f);
        rotation = glm::quat(1, 0, 0, 0);
        return;
    }
    _impl->PivotPose(*o, position, rotation);
}

// The body's origin already is the centre of mass, so no offset is added.
glm::vec3 PhysicsWorld::WorldCenterOfMass(PhysicsObjectId id) const {
    auto* o = _impl->Obj(id);
    return o ? ToGlm(o->body->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::LinearVelocity(PhysicsObjectId id) const {
    auto* o = _impl->Obj(id);
    return o ? ToGlm(o->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetLinearVelocity(PhysicsObjectId id, const glm::vec3& velocity) {
    _impl->Changed();
    auto* o = _impl->Obj(id);
    if (!o || o->motion != MotionType::Dynamic || !ValidVec(velocity)) return;
    // The factor clears frozen axes: with X frozen, (5, 0, 2) becomes (0, 0, 2).
    o->body->setLinearVelocity(ToBt(velocity) * o->body->getLinearFactor());
    // A velocity of zero does not wake a sleeping body.
    if (glm::length(velocity) > 0.0f) o->body->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(PhysicsObjectId id) const {
    auto* o = _impl->Obj(id);
    return o ? ToGlm(o->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(PhysicsObjectId id, const glm::vec3& velocity) {
    _impl->Changed();
    auto* o = _impl->Obj(id);
    if (!o || o->motion != MotionType::Dynamic || !ValidVec(velocity)) return;
    // Frozen turning axes are cleared in the same way as frozen positions in SetLinearVelocity.
    o->body->setAngularVelocity(ToBt(velocity) * o->body->getAngularFactor());
    if (glm::length(velocity) > 0.0f) o->body->activate(true);
}

void PhysicsWorld::SetUseGravity(PhysicsObjectId id, bool useGravity) {
    _impl->Changed();
    auto* o = _impl->Obj(id);
    if (!o || o->useGravity == useGravity) return;
    o->useGravity = useGravity;
    if (o->inWorld) _impl->ApplyGravity(*o);
    // A body that sleeps in the air would not start to fall by itself.
    if (o->motion == MotionType::Dynamic) o->body->activate(true);
}

void PhysicsWorld::SetDrag(PhysicsObjectId id, float drag, float angularDrag) {
    _impl->Changed();
    auto* o = _impl->Obj(id);
    if (!o) return;
    // Negative drag would mean speeding up, so it is taken as none.
    o->drag = std::max(0.0f, drag);
    o->angularDrag = std::max(0.0f, angularDrag);
    _impl->ApplyBodySettings(*o);
}

void PhysicsWorld::SetConstraints(PhysicsObjectId id, uint32_t constraints) {
    _impl->Changed();
    auto* o = _impl->Obj(id);
    if (!o) return;
    o->constraints = constraints;
    _impl->ApplyBodySettings(*o);
}

void PhysicsWorld::SetCollisionDetection(PhysicsObjectId id, CollisionDetectionMode mode) {
    _impl->Changed();
    auto* o = _impl->Obj(id);
    if (!o) return;
    o->ccd = mode;
    _impl->ApplyBodySettings(*o);
}

// Static and kinematic objects do not count as sleeping, whatever state Bullet has for them.
bool PhysicsWorld::IsSleeping(PhysicsObjectId id) const {
    auto* o = _impl->Obj(id);
    return o && o->motion == MotionType::Dynamic && !o->body->isActive();
}

void PhysicsWorld::WakeUp(PhysicsObjectId id) {
    _impl->Changed();
    auto* o = _impl->Obj(id);
    if (o && o->motion == MotionType::Dynamic) o->body->activate(true);
}

void PhysicsWorld::Sleep(PhysicsObjectId id) {
    _impl->Changed();
    auto* o = _impl->Obj(id);
    if (o && o->motion == MotionType::Dynamic) {
        // Velocities are cleared first, so that the body does not go on at its old speed when it
        // is woken.
        o->body->setLinearVelocity(btVector3(0, 0, 0));
        o->body->setAngularVelocity(btVector3(0, 0, 0));
        o->body->setActivationState(ISLAND_SLEEPING);
    }
}

// Force and Acceleration add up until the next step, while Impulse and VelocityChange alter the
// velocity at once. For a free body of mass 2 and a value of 10, a step of 0.02 gains 0.1 by Force
// and 0.2 by Acceleration; Impulse gives 5 and VelocityChange gives 10.
void PhysicsWorld::AddForce(PhysicsObjectId id, const glm::vec3& force, ForceMode mode) {
    _impl->Changed();
    auto* o = _impl->Obj(id);
    if (!o || o->motion != MotionType::Dynamic || !ValidVec(force)) return;
    _impl->Ensure(*o);
    btRigidBody* b = o->body.get();
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(f); break;
        case ForceMode::Acceleration: b->applyCentralForce(f * o->mass); break;
        case ForceMode::Impulse: b->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor()); break;
    }
    b->activate(true);
}

void PhysicsWorld::AddForceAtPosition(PhysicsObjectId id, const glm::vec3& force, const glm::vec3& position,
                                      ForceMode mode) {
    _impl->Changed();
    auto* o = _impl->Obj(id);
    if (!o || o->motion != MotionType::Dynamic || !ValidVec(force) || !ValidVec(position)) return;
    _impl->Ensure(*o);
    btRigidBody* b = o->body.get();
    // Bullet wants the point as an offset from the centre of mass, in world axes. A point off the
    // centre also turns the body.
    btVector3 rel = ToBt(position) - b->getWorldTransform().getOrigin();
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: b->applyForce(f, rel); break;
        case ForceMode::Acceleration: b->applyForce(f * o->mass, rel); break;
        case ForceMode::Impulse: b->applyImpulse(f, rel); break;
        // Multiplying by the mass makes the centre gain the value itself, whatever the mass.
        case ForceMode::VelocityChange: b->applyImpulse(f * o->mass, rel); break;
    }
    b->activate(true);
}

void PhysicsWorld::AddTorque(PhysicsObjectId id, const glm::vec3& torque, ForceMode mode) {
    _impl->Changed();
    auto* o = _impl->Obj(id);
    if (!o || o->motion != MotionType::Dynamic || !ValidVec(torque)) return;
    _impl->Ensure(*o);
    btRigidBody* b = o->body.get();
    btVector3 t = ToBt(torque);
    // Bullet stores the inverse of the inertia, so it is inverted back. Multiplying by it cancels
    // the division Bullet makes, and a torque given as an acceleration turns bodies of any inertia
    // alike.
    btMatrix3x3 inertia = b->getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        case ForceMode::Acceleration: b->applyTorque(inertia * t); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor()); break;
    }
    b->activate(true);
}

void PhysicsWorld::AddExplosionForce(PhysicsObjectId id, float force, const glm::vec3& position, float radius,
                                     float upwardsModifier, ForceMode mode) {
    _impl->Changed();
    auto* o = _impl->Obj(id);
    if (!o || o->motion != MotionType::Dynamic || !ValidVec(position) || !std::isfinite(force)) return;
    glm::vec3 center = WorldCenterOfMass(id);
    float distance = glm::length(center - position);
    float falloff = 1.0f;
    if (radius > 0.0f) {
        // The push fades in a straight line: with a radius of 4, a centre 1 away gets 0.75 of the
        // force. A radius of 0 or less means neither limit nor fading.
        if (distance > radius) return;
        falloff = 1.0f - distance / radius;
    }
    // Lowering the apparent source tilts the push upward. The fading above still goes by the true
    // distance.
    glm::vec3 apparent = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 dir = center - apparent;
    float len = glm::length(dir);
    // A centre that lies on the apparent source has no direction of its own and is pushed straight
    // up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(id, dir * (force * falloff), mode);
}

// Builds a right-handed frame whose columns are the twist axis, the cross product and the swing
// axis. An axis of (1, 0, 0) and a swing of (1, 1, 0) give the columns (1, 0, 0), (0, 0, -1) and
// (0, 1, 0).
glm::mat3 ConeTwistFrame(const glm::vec3& axisIn, const glm::vec3& swingAxis) {
    glm::vec3 axis = glm::length(axisIn) > 1e-6f ? glm::normalize(axisIn) : glm::vec3(1, 0, 0);
    // Takes away the part of the swing axis that runs along the twist axis, so that the two are at
    // right angles.
    glm::vec3 swing = swingAxis - axis * glm::dot(axis, swingAxis);
    // A swing axis that is zero or parallel to the twist axis leaves nothing, so another is made.
    // The helper is y unless the axis runs close to y, in which case it is x; this keeps the cross
    // product clear of zero.
    if (glm::length(swing) < 1e-6f) {
        swing = std::abs(axis.y) < 0.9f ? glm::cross(axis, glm::vec3(0, 1, 0)) : glm::cross(axis, glm::vec3(1, 0, 0));
    }
    swing = glm::normalize(swing);
    return glm::mat3(axis, glm::cross(swing, axis), swing);
}

PhysicsJointId PhysicsWorld::CreateConeTwistJoint(const ConeTwistJointDesc& desc) {
    _impl->Changed();
    auto* a = _impl->Checked(desc.body, "CreateConeTwistJoint");
    if (!a) return 0;
    // A connected id of 0 is allowed and ties the body to the world.
    if (desc.connected != 0 && !_impl->Obj(desc.connected)) {
        Log::Error("PhysicsWorld.CreateConeTwistJoint: connected object {0} does not exist.", desc.connected);
        return 0;
    }
    if (desc.connected == desc.body) {
        Log::Error("PhysicsWorld.CreateConeTwistJoint: object {0} cannot be joined to itself.", desc.body);
        return 0;
    }
    auto j = std::make_unique<Impl::Joint>();
    j->id = static_cast<PhysicsJointId>(_impl->joints.size());
    j->desc = desc;
    PhysicsJointId id = j->id;
    _impl->joints.push_back(std::move(j));
    a->joints.push_back(id);
    _impl->Ensure(*a);
    // A kinematic object without solid shapes is kept out of the world until it has a joint, so it
    // may have to enter now, before the constraint is made.
    if (!a->inWorld) _impl->AddToWorld(*a);
    if (auto* b = _impl->Obj(desc.connected)) {
        _impl->Ensure(*b);
        if (!b->inWorld) _impl->AddToWorld(*b);
    }
    _impl->RebuildJoint(*_impl->Jnt(id));
    return id;
}

// A body that entered the world only for this joint stays there until its next rebuild.
void PhysicsWorld::DestroyJoint(PhysicsJointId id) {
    _impl->Changed();
    auto* j = _impl->Jnt(id);
    if (!j) return;
    _impl->RemoveJointFromWorld(*j);
    if (auto* a = _impl->Obj(j->desc.body)) a->joints.erase(std::remove(a->joints.begin(), a->joints.end(), id), a->joints.end());
    _impl->joints[id].reset();
}

bool PhysicsWorld::HasJoint(PhysicsJointId id) const { return _impl->Jnt(id) != nullptr; }

void PhysicsWorld::SetJointProjection(PhysicsJointId id, bool enabled, float distance, float angle) {
    _impl->Changed();
    auto* j = _impl->Jnt(id);
    if (!j) return;
    // Project reads these values after each step, so the constraint need not be made again.
    j->desc.enableProjection = enabled;
    j->desc.projectionDistance = std::max(0.0f, distance);
    j->desc.projectionAngle = angle;
}

// The distance between the two points is the gap that Project closes. Returns false while the
// constraint is not built.
bool PhysicsWorld::JointWorldAnchors(PhysicsJointId id, glm::vec3& onBody, glm::vec3& onConnected) const {
    auto* j = _impl->Jnt(id);
    if (!j || !j->c) return false;
    auto* a = _impl->Obj(j->desc.body);
    onBody = ToGlm(a->body->getWorldTransform() * j->frameA.getOrigin());
    auto* b = _impl->Obj(j->desc.connected);
    onConnected = ToGlm(b ? b->body->getWorldTransform() * j->frameB.getOrigin() : j->frameB.getOrigin());
    return true;
}

void PhysicsWorld::Step(float dt) {
    _impl->Changed();
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        Log::Error("PhysicsWorld.Step: step {0} is not positive.", dt);
        return;
    }
    _impl->EnsureAll();
    // In ascending order, as a walk over all objects would take them: the order of the bounds
    // updates shapes the broad phase.
    auto& moved = _impl->moved;
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    for (auto id : moved) {
        auto* live = _impl->Obj(id);
        // Skips objects destroyed since the move was queued and those for which SetPose cancelled
        // it.
        if (!live || !live->hasMove) continue;
        auto& o = *live;
        o.hasMove = false;
        o.movedThisStep = true;
        btTransform t = _impl->BodyTransform(o, o.movePos, o.moveRot);
        o.body->setWorldTransform(t);
        // A kinematic body keeps its last pose as the start of the sweep, so Bullet derives its
        // velocity from the move and pushes what is in the way.
        if (o.motion != MotionType::Kinematic) o.body->setInterpolationWorldTransform(t);
        if (o.motion == MotionType::Dynamic) o.body->activate(true);
        if (o.inWorld) _impl->world.updateSingleAabb(o.body.get());
    }
    // Sensors have to be in place before Bullet looks for contacts, or they would report where
    // their objects were before the move.
    for (auto id : _impl->sensorOwners) {
        auto& o = *_impl->Obj(id);
        if (o.motion == MotionType::Static) continue;
        // The step refreshes no kinematic bounds: a sensor that moves here updates its own.
        _impl->SyncSensorsOf(o, o.movedThisStep);
    }
    for (auto id : moved)
        if (auto* o = _impl->Obj(id)) o->movedThisStep = false;
    moved.clear();
    // With 0 substeps Bullet takes one step of exactly dt, without saving up time or
    // interpolating.
    _impl->world.stepSimulation(dt, 0, dt);
    // Comes after the solver and before the sensors are placed again, so that they follow the
    // corrected poses.
    _impl->Project();
    // Dynamic bodies have moved during the step. Their sensors catch up here, so that queries made
    // before the next step find them in place.
    for (auto id : _impl->sensorOwners) {
        auto& o = *_impl->Obj(id);
        if (o.motion == MotionType::Dynamic) _impl->SyncSensorsOf(o, true);
    }
    _impl->GatherContacts();
}

// The list is refilled by the next step, so read it or copy it before then.
const std::vector<ContactEventData>& PhysicsWorld::ContactEvents() const { return _impl->events; }

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers, RaycastHitData* hit) {
    float len = glm::length(direction);
    // The negated comparisons also refuse NaN. A direction of almost no length cannot be
    // normalised.
    if (!(len > 1e-6f) || !(maxDistance > 0.0f) || !ValidVec(origin) || !ValidVec(direction)) return false;
    _impl->EnsureAll();
    float dist = std::min(maxDistance, MaxRayDistance);
    glm::vec3 dir = direction / len;
    Impl::RayCallback cb;
    cb.impl = _impl.get();
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.all = false;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * dist);
    cb.length = dist;
    _impl->world.rayTest(cb.from, cb.to, cb);
    // Set only for a hit that passed the layer and trigger tests. On a miss `hit` keeps its old
    // contents.
    if (!cb.m_collisionObject) return false;
    if (hit) *hit = cb.best;
    return true;
}

// Tells only whether a ray hits anything. Rays from the same origin share one gathered list of
// candidates, which saves a walk through the broad phase for each of them.
bool PhysicsWorld::RaycastFan(RayFan& fan, const glm::vec3& direction, float maxDistance) {
    float len = glm::length(direction);
    if (!(len > 1e-6f) || !(maxDistance > 0.0f) || !ValidVec(fan.origin) || !ValidVec(direction)) return false;
    _impl->EnsureAll();
    float dist = std::min(maxDistance, MaxRayDistance);
    // The gathered cube does not cover a ray longer than the reach, so such a ray goes through the
    // whole world.
    if (!(dist <= fan.reach)) return Raycast(fan.origin, direction, maxDistance, fan.layerMask, fan.triggers, nullptr);
    // Any change to the world since the list was made calls for a new one. Until then the
    // candidate pointers stay good.
    if (fan.gathered != _impl->changes) _impl->GatherFan(fan);
    if (fan.overflow) return Raycast(fan.origin, direction, maxDistance, fan.layerMask, fan.triggers, nullptr);
    glm::vec3 dir = direction / len;
    Impl::RayCallback cb;
    cb.impl = _impl.get();
    cb.mask = fan.layerMask;
    cb.triggers = fan.triggers;
    cb.all = false;
    cb.from = ToBt(fan.origin);
    cb.to = ToBt(fan.origin + dir * dist);
    cb.length = dist;
    return _impl->RayTestCandidates(fan, cb);
}

int PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             RaycastHitData* hits, int capacity, uint32_t layerMask, QueryTriggerInteraction triggers) {
    float len = glm::length(direction);
    if (!hits || capacity <= 0 || !(len > 1e-6f) || !(maxDistance > 0.0f) || !ValidVec(origin) || !ValidVec(direction))
        return 0;
    _impl->EnsureAll();
    float dist = std::min(maxDistance, MaxRayDistance);
    glm::vec3 dir = direction / len;
    _impl->rayScratch.clear();
    Impl::RayCallback cb;
    cb.impl = _impl.get();
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.all = true;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * dist);
    cb.length = dist;
    cb.hits = &_impl->rayScratch;
    _impl->world.rayTest(cb.from, cb.to, cb);
    auto& v = _impl->rayScratch;
    // Nearest first, and by shape id at equal distance, so the order does not depend on how Bullet
    // walked the world.
    std::sort(v.begin(), v.end(), [](const RaycastHitData& a, const RaycastHitData& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.shape < b.shape;
    });
    // Cut after sorting, so a small capacity keeps the nearest hits.
    int count = std::min<int>(capacity, static_cast<int>(v.size()));
    std::copy(v.begin(), v.begin() + count, hits);
    return count;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, PhysicsShapeId* results, int capacity,
                                uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (!results || capacity <= 0 || !ValidVec(center)) return 0;
    // A radius of 0 is allowed and is raised to 1e-4 below, which makes it a test of a point. The
    // negation catches NaN.
    if (!(radius >= 0.0f) || !std::isfinite(radius)) {
        Log::Error("PhysicsWorld.OverlapSphere: radius {0} is not a valid size.", radius);
        return 0;
    }
    return _impl->OverlapSphere(center, std::max(radius, 1e-4f), results, capacity, layerMask, triggers);
}

int PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                             PhysicsShapeId* results, int capacity, uint32_t layerMask,
                             QueryTriggerInteraction triggers) {
    if (!results || capacity <= 0 || !ValidVec(center)) return 0;
    if (!ValidVec(halfExtents) || halfExtents.x < 0.0f || halfExtents.y < 0.0f || halfExtents.z < 0.0f) {
        Log::Error("PhysicsWorld.OverlapBox: half extents ({0}, {1}, {2}) are not a valid size.", halfExtents.x,
                   halfExtents.y, halfExtents.z);
        return 0;
    }
    // Flat boxes are allowed: a half extent of 0 is raised to 1e-4.
    btBoxShape box(ToBt(glm::max(halfExtents, glm::vec3(1e-4f))));
    // The margin must stay smaller than the thinnest side. A smallest half extent of 0.5 gives the
    // full 0.01, while one of 0.01 gives 0.005.
    float minHalf = std::max(1e-4f, std::min({halfExtents.x, halfExtents.y, halfExtents.z}));
    box.setMargin(std::min(0.01f, minHalf * 0.5f));
    glm::quat rot = glm::length(rotation) > 1e-6f ? glm::normalize(rotation) : glm::quat(1, 0, 0, 0);
    return _impl->Overlap(box, btTransform(ToBt(rot), ToBt(center)), results, capacity, layerMask, triggers);
}

}  // namespace engine
