/*
 * Gathers scene geometry into a build input, bakes it with NavMeshBuilder and hands the mesh to
 * the scene's NavScene through Install. BuildNavMesh does all this at once; UpdateNavMesh gathers
 * on the calling thread, bakes in a std::async task and leaves Update to collect the result.
 * BuildNavMesh and RemoveData raise _generation, and a background result started under an older
 * value is dropped. One background bake runs at a time per surface, and requests made meanwhile
 * collapse into the single flag _updateQueued.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/INavMeshSource.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {

// Shared by all surfaces, not kept per surface.
bool g_synchronous = false;

void AddBoxCollider(const BoxCollider& box, NavMeshBuildInput& input) {
    const glm::mat4& m = const_cast<BoxCollider&>(box).transform().LocalToWorld();
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        glm::vec3 local = box.Center() + glm::vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f) *
                                             box.Size();
        // Corners go through the full matrix, so a rotated box keeps its shape instead of growing
        // to an axis-aligned one. Their bit order is the one the face table in AddBox relies on.
        corners[i] = glm::vec3(m * glm::vec4(local, 1.0f));
    }
    input.AddBox(corners);
}

// A coarse sphere or capsule: rings of an octagon, enough for Recast to see the solid.
void AddRound(const glm::vec3& center, const glm::quat& rotation, float radius, float halfSegment, int axis,
              NavMeshBuildInput& input) {
    constexpr int Segments = 8;
    constexpr int Rings = 4;  // per cap
    // Places a ring point with the given axis as the long one and the circle on the other two.
    // With axis 1, `along` goes to y, the cosine to z and the sine to x.
    auto point = [&](float along, float ringRadius, float angle) {
        glm::vec3 p(0.0f);
        p[axis] = along;
        p[(axis + 1) % 3] = std::cos(angle) * ringRadius;
        p[(axis + 2) % 3] = std::sin(angle) * ringRadius;
        return center + rotation * p;
    };
    std::vector<std::pair<float, float>> rings;  // (along, radius) from bottom to top
    // The lower cap, from -90 to 0 degrees. With radius 0.5 and halfSegment 0.5 it starts at the
    // pole (-1, 0) and ends at the full ring (-0.5, 0.5).
    for (int i = 0; i <= Rings; ++i) {
        float a = -1.5707963f + 1.5707963f * i / Rings;
        rings.emplace_back(-halfSegment + std::sin(a) * radius, std::cos(a) * radius);
    }
    // The upper cap repeats the full ring at +halfSegment, so the band between the caps becomes
    // the cylinder wall. For a sphere halfSegment is 0 and that band has no height.
    for (int i = 0; i <= Rings; ++i) {
        float a = 1.5707963f * i / Rings;
        rings.emplace_back(halfSegment + std::sin(a) * radius, std::cos(a) * radius);
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int s = 0; s < Segments; ++s) {
            float a0 = 6.2831853f * s / Segments, a1 = 6.2831853f * (s + 1) / Segments;
            glm::vec3 p00 = point(rings[r].first, rings[r].second, a0);
            glm::vec3 p01 = point(rings[r].first, rings[r].second, a1);
            glm::vec3 p10 = point(rings[r + 1].first, rings[r + 1].second, a0);
            glm::vec3 p11 = point(rings[r + 1].first, rings[r + 1].second, a1);
            input.AddTriangle(p00, p10, p11);
            input.AddTriangle(p00, p11, p01);
        }
    }
}

void AddMesh(const MeshCollider& mesh, NavMeshBuildInput& input) {
    if (!mesh.Mesh()) return;
    const glm::mat4& m = const_cast<MeshCollider&>(mesh).transform().LocalToWorld();
    // Mesh indices count from 0, so they are shifted past the vertices already gathered: after 24
    // vertices, index 0 becomes 24.
    auto base = static_cast<uint32_t>(input.vertices.size());
    for (const auto& v : mesh.Mesh()->vertices) input.vertices.push_back(glm::vec3(m * glm::vec4(v, 1.0f)));
    for (uint32_t i : mesh.Mesh()->indices) input.indices.push_back(base + i);
}

// A collider of another type matches no branch and adds nothing.
void AddCollider(Collider& c, NavMeshBuildInput& input) {
    Transform& t = c.transform();
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
        AddBoxCollider(*box, input);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
        // AddRound applies rotation and position but no scale, so the scale has to go in through
        // BuildShape.
        ShapeDesc d = sphere->BuildShape(t.LossyScale());
        AddRound(t.TransformPoint(c.Center()), t.Rotation(), d.radius, 0.0f, 1, input);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
        ShapeDesc d = capsule->BuildShape(t.LossyScale());
        // Half the straight part between the caps: height 2 and radius 0.5 give 0.5. A capsule
        // shorter than its diameter is clamped to 0 and becomes a sphere.
        AddRound(t.TransformPoint(c.Center()), t.Rotation(), d.radius, std::max(0.0f, d.height * 0.5f - d.radius),
                 d.direction, input);
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
        AddMesh(*mesh, input);
    }
}

}  // namespace

void NavMeshSurface::SetSynchronousUpdates(bool synchronous) { g_synchronous = synchronous; }
bool NavMeshSurface::SynchronousUpdates() { return g_synchronous; }

NavMeshBuildInput NavMeshSurface::CollectInput(std::vector<Handle<Component>>* used) const {
    NavMeshBuildInput input;
    GameObject& self = const_cast<NavMeshSurface*>(this)->gameObject();
    std::vector<Collider*> colliders;
    std::vector<INavMeshSource*> sources;
    std::vector<NavMeshObstacle*> obstacles;
    if (collectObjects == CollectObjects::Children) {
        colliders = self.GetComponentsInChildren<Collider>();
        sources = self.GetComponentsInChildren<INavMeshSource>();
        obstacles = self.GetComponentsInChildren<NavMeshObstacle>();
    } else {
        colliders = GetScene().FindObjectsOfType<Collider>();
        sources = GetScene().FindObjectsOfType<INavMeshSource>();
        obstacles = GetScene().FindObjectsOfType<NavMeshObstacle>();
    }
    // Masking the layer with 31 keeps the shift within the 32 bits of layerMask.
    auto inMask = [&](const GameObject& go) { return (layerMask >> (go.Layer() & 31)) & 1u; };
    for (auto* c : colliders) {
        // Only what stands still: colliders of moving bodies and triggers are not ground.
        if (!c->Enabled() || c->IsTrigger() || !c->IsInWorld() || c->AttachedRigidbody()) continue;
        if (!inMask(c->gameObject())) continue;
        AddCollider(*c, input);
        if (used) used->emplace_back(c);
    }
    for (auto* s : sources) {
        auto* comp = dynamic_cast<Component*>(s);
        // The enabled flag and the layer come from the component, so a source that is not a
        // Component is skipped.
        if (!comp || !comp->Enabled() || !inMask(comp->gameObject())) continue;
        s->CollectNavMeshGeometry(input);
        if (used) used->emplace_back(comp);
    }
    // Obstacles are not filtered by layerMask; being enabled and carving is what counts.
    for (auto* o : obstacles)
        if (o->Enabled() && o->carving) {
            input.obstacles.push_back(o->Volume());
            if (used) used->emplace_back(o);
        }
    return input;
}

// The common end of both kinds of bake. LastError is overwritten each time, so a success clears an
// older message.
bool NavMeshSurface::Install(Result result, const char* method) {
    _lastError = result.error;
    NavScene& nav = NavScene::Of(GetScene());
    if (!result.data) {
        Log::Error("NavMeshSurface.{0}: the bake of \"{1}\" failed: {2}.", method, gameObject().Path(), result.error);
        _data.reset();
        nav.SetMesh(nullptr);
        return false;
    }
    _data = std::move(result.data);
    // A surface that is not active keeps the mesh in _data, and OnEnable puts it in use later.
    if (IsActiveAndEnabled()) nav.SetMesh(_data);
    return true;
}

bool NavMeshSurface::BuildNavMesh() {
    // A background bake still running was started from older geometry: its result must not
    // replace this one.
    ++_generation;
    Result r;
    // No handles are asked for, since the bake ends before this call returns and nothing can be
    // destroyed in between.
    r.data = NavMeshBuilder::Build(CollectInput(), settings, r.error);
    return Install(std::move(r), "BuildNavMesh");
}

// True means the request was accepted, not that a bake succeeded; a failed bake shows in LastError
// and the log.
bool NavMeshSurface::UpdateNavMesh() {
    if (_pending.valid()) {
        _updateQueued = true;
        return true;
    }
    StartUpdate();
    return true;
}

void NavMeshSurface::StartUpdate() {
    _updateQueued = false;
    _pendingSources.clear();
    // The scene is read here, before the task starts, so the worker thread touches only its own
    // copies of the geometry and settings.
    NavMeshBuildInput input = CollectInput(g_synchronous ? nullptr : &_pendingSources);
    NavMeshBuildSettings s = settings;
    auto bake = [input = std::move(input), s]() {
        Result r;
        r.data = NavMeshBuilder::Build(input, s, r.error);
        return r;
    };
    if (g_synchronous) {
        Install(bake(), "UpdateNavMesh");
        return;
    }
    // Remembered so that Update can tell whether a synchronous bake or a removal came after this
    // start.
    _pendingGeneration = _generation;
    // The destructor of a future from std::async waits for its task, so destroying the surface
    // during a bake blocks until it ends.
    _pending = std::async(std::launch::async, std::move(bake));
}

void NavMeshSurface::Update() {
    if (!_pending.valid()) return;
    // A zero wait only polls, so a long bake does not hold up the frame.
    if (_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // get() leaves _pending invalid, which ends IsUpdating and lets StartUpdate below launch the
    // next task.
    Result result = _pending.get();
    bool sourcesAlive = true;
    for (const auto& h : _pendingSources) sourcesAlive &= bool(h);
    _pendingSources.clear();
    // Tested before the sources, so an outdated bake is dropped and not redone merely because an
    // object is gone. A bake started at generation 3 is refused once BuildNavMesh has moved it to
    // 4.
    if (_pendingGeneration != _generation) {
        Log::Info("NavMeshSurface.UpdateNavMesh: a refresh of \"{0}\" started before the last bake is dropped.",
                  gameObject().Path());
    } else if (!sourcesAlive) {
        // Baked from geometry that has since gone: bake again from what is there now.
        Log::Info("NavMeshSurface.UpdateNavMesh: part of the geometry of a refresh of \"{0}\" is gone; it is redone.",
                  gameObject().Path());
        _updateQueued = true;
    } else {
        Install(std::move(result), "UpdateNavMesh");
    }
    // Comes last, when the finished task is already consumed. It serves both requests made during
    // the bake and the redo asked for above.
    if (_updateQueued) StartUpdate();
}

void NavMeshSurface::RemoveData() {
    // Makes a bake still running count as outdated, so it cannot bring the mesh back.
    ++_generation;
    _data.reset();
    if (auto* nav = GetScene().GetService<NavScene>()) nav->SetMesh(nullptr);
}

void NavMeshSurface::OnEnable() {
    if (_data) NavScene::Of(GetScene()).SetMesh(_data);
}

void NavMeshSurface::OnDisable() {
    auto* nav = GetScene().GetService<NavScene>();
    // Clears the scene's mesh only if it is this surface's own; another surface may have put its
    // mesh in use since.
    if (nav && _data && nav->Mesh() == _data) nav->SetMesh(nullptr);
}

}  // namespace engine
