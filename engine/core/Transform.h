#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// A mirror of a transform kept elsewhere (a physics body or shape), linked into the transform's
// list of watches. While that list is not empty, a change of the transform's world pose or of
// its object's layer lists the transform once with its scene, until the mirror takes the list
// (Scene::TakeWatchedChanges): a sync then visits the changed ones instead of all of them.
struct TransformWatch {
    void* owner = nullptr;  // what the watcher gets back, with its own tag
    int kind = 0;
    TransformWatch* next = nullptr;
    bool linked = false;
};

class Transform {
public:
    explicit Transform(GameObject* owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_gameObject; }
    GameObject& GetGameObject() const { return *_gameObject; }

    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 EulerAngles() const;          // world, degrees
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    glm::vec3 Forward() const;  // rotation * +Z
    glm::vec3 Right() const;    // rotation * +X
    glm::vec3 Up() const;       // rotation * +Y
    void SetForward(const glm::vec3& forward);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& up = glm::vec3(0, 1, 0));
    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(const glm::vec3& eulerDegrees);  // local axes

    Transform* Parent() const { return _parent; }
    // Re-parents; with worldPositionStays the world pose is kept, else the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return int(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // True when this is ancestor itself or lies below it.
    bool IsChildOf(const Transform& ancestor) const;
    Transform* Find(std::string_view path) const;
    Transform* Root();

    // Increments whenever the world pose of this transform changes (its own or a parent's).
    uint64_t Version() const { return _version; }

    // The watch stays linked until removed (before its owner goes).
    void AddWatch(TransformWatch& watch);
    void RemoveWatch(TransformWatch& watch);
    const TransformWatch* Watches() const { return _watches; }

private:
    friend class Scene;
    friend class GameObject;
    void MarkDirty();
    void ListIfWatched() {
        if (_watches && !_watchListed) ListWatched();
    }
    void ListWatched();
    void DetachFromParent();

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _world{1.0f};
    mutable bool _dirty = true;
    bool _watchListed = false;
    TransformWatch* _watches = nullptr;
    uint64_t _version = 0;
};

// Rotation that turns +Z to forward with up as close to the given up as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
glm::quat EulerToQuat(const glm::vec3& degrees);  // applied Z, then X, then Y
glm::vec3 QuatToEuler(const glm::quat& q);        // degrees in [0, 360)

}  // namespace engine
