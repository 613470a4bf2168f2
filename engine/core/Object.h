#pragma once
// Base of every scene object and component, and the weak handles that refer to them.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t slot = 0;  // 0 = none
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId GetObjectId() const { return _id; }
    // True once destruction was asked for; the object no longer receives callbacks.
    bool IsDestroyed() const { return _destroyed; }

protected:
    void MarkDestroyed();

private:
    ObjectId _id;
    bool _destroyed = false;
};

// Registry of live objects: a slot per object, with a generation that changes when the object is
// marked destroyed, so that handles taken earlier read as empty from then on.
class ObjectRegistry {
public:
    static ObjectId Register(Object* object);
    static void Invalidate(ObjectId id);
    static void Release(ObjectId id);
    static Object* Get(ObjectId id);
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* ptr) {
        if (ptr) {
            if constexpr (std::is_base_of_v<Object, T>) {
                _id = static_cast<const Object*>(ptr)->GetObjectId();
            } else {
                if (auto* o = dynamic_cast<const Object*>(ptr)) _id = o->GetObjectId();
            }
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

    T* Get() const {
        Object* o = ObjectRegistry::Get(_id);
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            // The id was taken from a T, and ids are never shared between objects.
            return static_cast<T*>(o);
        } else {
            return dynamic_cast<T*>(o);
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    void Reset() { _id = {}; }
    ObjectId Id() const { return _id; }
    bool operator==(const Handle& other) const { return _id == other._id; }

private:
    ObjectId _id;
};

}  // namespace engine
