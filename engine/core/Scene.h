#pragma once
// The scene owns every object, runs the frame and the component callbacks, and frees destroyed
// objects at the end of the frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

enum class FramePhase {
    Input,
    FixedUpdate,  // after the components' FixedUpdate, inside each fixed step
    Physics,      // after FixedUpdate, inside each fixed step: step the world, deliver contacts
    Update,       // after the components' Update
    Timers,       // after the routines
    Tweens,
    LateUpdate,   // after the components' LateUpdate
    Camera,
    Render,
    EndOfFrame,
    Count
};

struct HookId {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Per-scene state of an engine subsystem (the physics world, the navigation mesh...).
class SceneService {
public:
    virtual ~SceneService() = default;
};

using TemplateBuilder = std::function<GameObject*(Scene&, Transform* parent)>;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current() { return s_current; }
    void MakeCurrent() { s_current = this; }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

    // Templates are named builders that make a fresh object tree. The new tree comes to life
    // (Awake, OnEnable) only once the builder has finished, as an instantiated template does.
    static void RegisterTemplate(const std::string& name, TemplateBuilder builder);
    static bool HasTemplate(const std::string& name);
    GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);
    GameObject* Build(const TemplateBuilder& builder, Transform* parent = nullptr);

    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys after the given scaled delay (through a routine-free timer list).
    void Destroy(GameObject* object, float delaySeconds);

    GameObject* Find(std::string_view path, bool includeInactive = true) const;
    GameObject* FindByName(std::string_view name, bool includeInactive = false) const;
    std::vector<GameObject*> Roots() const;

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* r : Roots()) {
            auto v = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), v.begin(), v.end());
        }
        return out;
    }

    // One whole frame: time, input, fixed steps, Update, routines and timers, tweens,
    // LateUpdate, camera, render, end-of-frame destruction.
    void Step(float unscaledDeltaTime);

    HookId AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
    void RemoveHook(HookId id);

    // Looked up by a number each service class draws once (hashing the type's name on every
    // look-up was a measurable share of rays and streams).
    template <class T>
    T* GetService() const {
        const size_t slot = ServiceSlot<T>();
        return slot < _services.size() ? static_cast<T*>(_services[slot].get()) : nullptr;
    }
    template <class T>
    T* SetService(std::unique_ptr<T> service) {
        T* raw = service.get();
        const size_t slot = ServiceSlot<T>();
        if (slot >= _services.size()) _services.resize(slot + 1);
        _services[slot] = std::move(service);
        return raw;
    }

    void BroadcastApplicationFocus(bool focused);

    // Routines (used through Component::StartRoutine).
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);
    size_t RunningRoutineCount() const;

    size_t ObjectCount() const { return _all.size(); }
    // Components enabled but not yet started (they start at the next frame they are active).
    size_t PendingStartCount() const { return _pendingStart.size(); }

    // Engine internals used by GameObject / Transform / Component.
    void OnComponentAdded(Component& component);
    void OnComponentEnabledChanged(Component& component);
    void OnReparent(Transform& child, Transform* newParent);
    void OnParentChanged(GameObject& object);
    void OnActiveSelfChanged(GameObject& object);
    int RootIndex(const Transform& root) const;
    // Watched transforms changed since the last take (see Transform::AddWatcher), each once, in
    // the order they changed. The scene's physics is their one reader: taking clears the list.
    void ListWatchedChange(Transform& t) { _watchedChanges.push_back(&t); }
    const std::vector<Transform*>& WatchedChanges() const { return _watchedChanges; }
    void TakeWatchedChanges(std::vector<Transform*>& out);

    // Calls fn, logging any exception with the origin ("Type.Callback on Path").
    template <class F>
    static void Guard(const Component* origin, const char* what, F&& fn) {
        try {
            fn();
        } catch (...) {
            LogCallbackException(origin, what);
        }
    }
    // Logs the exception being handled; call only from inside a catch block.
    static void LogCallbackException(const Component* origin, const char* what);

private:
    struct Hook {
        uint64_t id;
        FramePhase phase;
        int order;
        std::function<void()> fn;
        bool removed = false;
    };
    struct RoutineEntry;

    void Propagate(GameObject& root, bool parentActive);
    void SettleActiveFlags(GameObject& object, bool parentActive, std::vector<std::pair<GameObject*, bool>>& changed);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void DestroyTree(GameObject& object);
    void DestroyComponentNow(Component& c);
    void RunHooks(FramePhase phase);
    void InsertHook(Hook h);
    void QueueStart(Component& component);
    void RunStarts();
    void RunRoutines();
    bool StepRoutine(RoutineEntry& e);
    void RunDelayedDestroys();
    void FreeDestroyed();
    void MarkFreed(GameObject& object);
    void FreeTree(GameObject* object);

    static inline Scene* s_current = nullptr;

    std::vector<std::unique_ptr<GameObject>> _all;
    std::vector<Transform*> _roots;
    // Components in the order they woke, each with a flag beside it that is set while its OnEnable
    // stands (no OnDisable since). A pass over a hook's list skips the unflagged ones without
    // reading them: pooled bullets, casings and effects waiting unseen are most of the list, and
    // looking at each of them every frame cost a cache miss or two apiece. A freed component
    // leaves a hole; holes are squeezed out, in order, once they are many.
    struct FrameList {
        std::vector<Component*> items;  // nullptr: a hole
        std::vector<uint8_t> live;
        size_t holes = 0;
    };
    enum FrameListKind : uint8_t { Behaviours, Updaters, LateUpdaters, FixedUpdaters, FrameListCount };
    void List(Component& c, FrameListKind kind);
    void Unlist(Component& c);
    void SetEnableDelivered(Component& c, bool delivered);
    void SqueezeFrameLists();
    template <class F>
    void RunFrameList(FrameListKind kind, const char* what, F&& call);
    FrameList _frameLists[FrameListCount];  // [Behaviours]: every awoken component not yet freed
    std::vector<Handle<Component>> _pendingStart;
    // Entries before this index were passed over by an earlier start pass (not active then); one
    // can only become startable by being enabled again, and leaves by being destroyed, both of
    // which set _startsWoken. Until then a pass looks at the newer entries alone: pooled objects
    // that never showed wait here for good, and were looked at every frame.
    size_t _startsScanned = 0;
    bool _startsWoken = false;
    // Reused lists of the objects an activation change reached, one per nesting level (a callback
    // may change another object's active flag), so toggling pooled objects allocates nothing.
    std::vector<std::unique_ptr<std::vector<std::pair<GameObject*, bool>>>> _propagateLists;
    size_t _propagateDepth = 0;
    std::vector<Transform*> _watchedChanges;
    bool _watchedFreed = false;  // a listed transform was freed in this pass
    std::vector<GameObject*> _pendingFreeObjects;
    std::vector<Component*> _pendingFreeComponents;
    std::vector<Hook> _hooks[size_t(FramePhase::Count)];
    uint64_t _nextHook = 0;
    int _runningPhase = -1;
    std::vector<Hook> _addedDuringRun;
    std::vector<std::unique_ptr<RoutineEntry>> _routines;
    uint64_t _nextRoutine = 0;
    struct DelayedDestroy {
        Handle<GameObject> object;
        double at;
    };
    std::vector<DelayedDestroy> _delayedDestroys;
    static size_t NextServiceSlot();
    template <class T>
    static size_t ServiceSlot() {
        static const size_t slot = NextServiceSlot();
        return slot;
    }
    std::vector<std::unique_ptr<SceneService>> _services;  // by ServiceSlot<T>()
    int _building = 0;
    bool _tearingDown = false;
};

}  // namespace engine
