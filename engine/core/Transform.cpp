/*
 * Keeps each object's local pose and derives its world pose from the parent chain. Setters write
 * local values and call MarkDirty, which flags the whole subtree; LocalToWorld rebuilds a matrix
 * only when it is next read. World-space setters first convert into the parent's space, then use
 * the local setters. Versions drawn in MarkDirty also tell InverseTransformPoint when its cached
 * inverse is stale. Parent changes are reported to the scene, which keeps the list of roots.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"

namespace engine {

namespace {
// Versions are drawn from one clock, so that no two world poses of any transforms, at any time,
// share a version: a transform and its version name one world pose (see InverseTransformPoint).
uint64_t s_versionClock = 0;

// The world-to-local matrix last computed, for the transform and version it was computed for:
// the children of one parent (a pool's casings and bullets) are placed in world space one after
// another, each of which took a whole 4x4 inverse of the same matrix.
struct InverseCache {
    const Transform* transform = nullptr;
    uint64_t version = 0;
    glm::mat4 inverse{1.0f};
};
thread_local InverseCache t_inverse;
}  // namespace

Transform::Transform(GameObject* owner) : _gameObject(owner), _version(++s_versionClock) {}

// Children are included because their world poses hang on this one. Any code that writes a local
// field directly must call this afterwards, or cached matrices and inverses stay in use.
void Transform::MarkDirty() {
    _dirty = true;
    _version = ++s_versionClock;
    ListIfWatched();
    for (Transform* c : _children) c->MarkDirty();
}

// Watches form a linked list through the caller's own objects, so nothing is allocated, and a
// watch must stay alive while it is linked. Adding a linked one again does nothing.
void Transform::AddWatch(TransformWatch& watch) {
    if (watch.linked) return;
    watch.linked = true;
    watch.next = _watches;
    _watches = &watch;
}

void Transform::RemoveWatch(TransformWatch& watch) {
    if (!watch.linked) return;
    // Walks the links rather than the nodes, so the head and a middle entry are unlinked in the
    // same way. Call this on the transform the watch was added to.
    for (TransformWatch** at = &_watches; *at; at = &(*at)->next) {
        if (*at != &watch) continue;
        *at = watch.next;
        break;
    }
    watch.next = nullptr;
    watch.linked = false;
}

void Transform::ListWatched() {
    _watchListed = true;
    _gameObject->GetScene().ListWatchedChange(*this);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // Kept at unit length, since the matrix conversion and the products in Rotation expect it and
    // repeated turns would let it drift.
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    _localPosition = p;
    _localRotation = glm::normalize(q);
    MarkDirty();
}

const glm::mat4& Transform::LocalToWorld() const {
    if (_dirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        // Asking the parent may rebuild the chain up to the root. A point is scaled, rotated, then
        // moved, and the parent's matrix comes last: local x 1 under an unrotated parent at x 10
        // with scale 2 lands at x 12.
        _world = _parent ? _parent->LocalToWorld() * local : local;
        _dirty = false;
    }
    return _world;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }

// Multiplies the local rotations up the chain instead of reading the world matrix, where scale
// would be mixed in.
glm::quat Transform::Rotation() const {
    glm::quat q = _localRotation;
    for (Transform* p = _parent; p; p = p->_parent) q = p->_localRotation * q;
    return q;
}

// A per-axis product that ignores rotation, so it is only approximate when a rotated child sits
// under an unevenly scaled parent.
glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = _localScale;
    for (Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent * local, so the local one is inverse(parent) * world.
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    if (_parent) {
        SetLocalPositionAndRotation(_parent->InverseTransformPoint(p), glm::inverse(_parent->Rotation()) * q);
    } else {
        SetLocalPositionAndRotation(p, q);
    }
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }
glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(EulerToQuat(d)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    InverseCache& c = t_inverse;
    // One entry per thread, keyed by address and version. The address alone would not do: a new
    // transform may reuse a freed one's memory, but its version differs.
    if (c.transform != this || c.version != _version) {
        c.inverse = WorldToLocal();
        c.transform = this;
        c.version = _version;
    }
    return glm::vec3(c.inverse * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::SetForward(const glm::vec3& forward) { SetRotation(LookRotation(forward)); }

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& up) {
    glm::vec3 d = worldPoint - Position();
    // Too close to the point to have a direction; the rotation is kept.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(LookRotation(d, up));
}

// Multiplying on the right turns about the transform's own axes.
void Transform::Rotate(const glm::vec3& eulerDegrees) { SetLocalRotation(_localRotation * EulerToQuat(eulerDegrees)); }

// Only unlinks. The caller must tell the scene and mark the subtree dirty, as SetParent does.
void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose must be read before detaching, while the old parent still counts.
    glm::vec3 wp = Position();
    glm::quat wr = Rotation();
    glm::vec3 ws = LossyScale();
    DetachFromParent();
    _gameObject->GetScene().OnReparent(*this, parent);
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    if (worldPositionStays) {
        if (parent) {
            // Solves for the local values that give the old world pose under the new parent. World
            // scale 2 under parent scale 4 becomes 0.5; a zero parent axis gives 0 instead of a
            // division by zero. When worldPositionStays is false the local values are kept, and
            // the object moves with its new parent.
            _localPosition = parent->InverseTransformPoint(wp);
            _localRotation = glm::normalize(glm::inverse(parent->Rotation()) * wr);
            glm::vec3 ps = parent->LossyScale();
            _localScale = glm::vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            _localPosition = wp;
            _localRotation = wr;
            _localScale = ws;
        }
    }
    MarkDirty();
    // Called last, when the links and local pose are already in their new state.
    _gameObject->GetScene().OnParentChanged(*_gameObject);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(_children.size())) return nullptr;
    return _children[size_t(index)];
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return _gameObject->GetScene().RootIndex(*this);
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return int(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& v = _parent->_children;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // Clamped after the removal, so size() is the last place: of three children, index 9 becomes
    // 2. SetAsLastSibling relies on this with its huge index.
    index = std::clamp(index, 0, int(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as a child of itself, which is how SetParent also refuses an object as its
// own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

// Follows one name per level; an empty path gives this transform. The first living child that
// matches is taken and there is no going back: if two children are named "a" and only the second
// holds "b", "a/b" finds nothing.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        Transform* next = nullptr;
        for (Transform* c : cur->_children) {
            if (!c->_gameObject->IsDestroyed() && c->_gameObject->Name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

// Builds a rotation whose +Z points along forward, with +Y as near to up as it can be. A forward
// too short to have a direction gives the identity.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-10f) {
        // Forward is parallel to up: pick any perpendicular right vector.
        r = glm::cross(std::abs(f.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // Already of unit length, because f and r are unit vectors at right angles.
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: +X, +Y, +Z
    return glm::normalize(glm::quat_cast(m));
}

glm::quat EulerToQuat(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: Z, then X, then Y. QuatToEuler undoes exactly this order,
    // so the two must change together.
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[2][1] = -sin(x) (column 2, row 1).
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Within about 0.8 degrees of straight up or down, Y and Z turn about nearly the same axis and
    // cannot be told apart. The other branch puts the whole turn into Y and sets Z to 0.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.0f);
        if (w < 0) w += 360.0f;
        // Brings -90 to 270, and makes a tiny negative rounding error read as 0 rather than almost
        // 360.
        if (w >= 360.0f - 1e-4f) w = 0.0f;
        return w;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace engine
