/*
 * Owns a scene's objects and drives them frame by frame. Step advances the shared clock, then runs
 * fixed steps, pending Start calls, Update, routines, delayed destroys, LateUpdate and rendering,
 * with hooks in between. Activity changes go through Propagate, which settles the flags before it
 * calls back, and ActivateComponent enters woken components in the lists that Step walks.
 * Destroying calls OnDisable and OnDestroy at once but only queues the memory, which FreeDestroyed
 * releases at the end of Step. Callbacks may re-enter this code, hence the index loops, the copies
 * and the flags set before calls.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "engine/core/FrameProfiler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// The render phase (drawing, and in a window the wait for the frame before), so that a profile
// can tell the simulation of a frame from its drawing.
ProfileZone s_renderZone("Scene.Render");

std::unordered_map<std::string, TemplateBuilder>& Templates() {
    // Built on the first call, so templates can be registered from static initialisers in other
    // files whatever order those run in.
    static std::unordered_map<std::string, TemplateBuilder> t;
    return t;
}
}  // namespace

// One started routine. It owns the root coroutine frame, and destroying that frame also destroys a
// child it awaits, through the promise's destructor, and so on down the chain. The coroutine must
// be suspended at that moment, so stopping only sets the flag and the entry is erased later.
struct Scene::RoutineEntry {
    uint64_t id;
    Handle<Component> owner;
    const Component* ownerRaw;
    Routine::HandleType root;
    bool stopped = false;
    ~RoutineEntry() {
        if (root) root.destroy();
    }
};

size_t Scene::NextServiceSlot() {
    // One counter for all scenes, so a slot number handed out once means the same thing in each of
    // them.
    static std::atomic<size_t> next{0};
    return next.fetch_add(1);
}

Scene::Scene() {
    if (!s_current) s_current = this;
}

Scene::~Scene() {
    Scene* previous = s_current;
    // Made current for the teardown, so that callbacks which ask for the current scene get this
    // one.
    s_current = this;
    _tearingDown = true;
    // Let every component see OnDisable and OnDestroy before anything is freed.
    for (Transform* r : std::vector<Transform*>(_roots)) DestroyTree(r->gameObject());
    // Routine frames go before the objects, because the locals in them may still refer to
    // components.
    _routines.clear();
    FreeDestroyed();
    _all.clear();
    _services.clear();
    s_current = previous == this ? nullptr : previous;
}

void Scene::LogCallbackException(const Component* origin, const char* what) {
    // Rethrows the exception being handled to learn its type, so this must be called from inside a
    // catch block; with no exception in flight, the bare throw ends the program.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("{0}.{1} on \"{2}\" threw: {3}", origin ? origin->TypeName() : std::string("?"), what,
                   origin && origin->_gameObject ? origin->gameObject().Path() : std::string("?"), e.what());
    } catch (...) {
        Log::Error("{0}.{1} threw an unknown exception", origin ? origin->TypeName() : std::string("?"), what);
    }
}

namespace {
// Whether the frame calls the component's per-frame hooks now; inlined, as it runs for every
// component every frame.
inline bool Runs(const Component* c, bool started, bool enabled, const GameObject& go) {
    return started && enabled && !c->IsDestroyed() && go.ActiveInHierarchy();
}
}  // namespace

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* go = owned.get();
    // The object's place in _all, kept up to date by FreeTree so that it can remove the object
    // without a search.
    go->_sceneIndex = _all.size();
    _all.push_back(std::move(owned));
    // A destroyed parent is treated as none: the new object becomes a root instead of joining a
    // tree about to be freed.
    if (parent && !parent->gameObject().IsDestroyed()) {
        go->_transform._parent = parent;
        parent->_children.push_back(&go->_transform);
        // While a template is being built, objects start inactive, so components added to them do
        // not wake until Build propagates the finished tree.
        go->_activeInHierarchy = _building == 0 && parent->gameObject().ActiveInHierarchy();
    } else {
        _roots.push_back(&go->_transform);
        go->_activeInHierarchy = _building == 0;
    }
    return go;
}

void Scene::RegisterTemplate(const std::string& name, TemplateBuilder builder) { Templates()[name] = std::move(builder); }

bool Scene::HasTemplate(const std::string& name) { return Templates().count(name) != 0; }

GameObject* Scene::Instantiate(const std::string& templateName, Transform* parent) {
    auto it = Templates().find(templateName);
    if (it == Templates().end()) {
        Log::Error("Scene.Instantiate: no template named \"{0}\".", templateName);
        return nullptr;
    }
    TemplateBuilder builder = it->second;  // a builder may register templates itself
    return Build(builder, parent);
}

GameObject* Scene::Build(const TemplateBuilder& builder, Transform* parent) {
    ++_building;
    GameObject* root = nullptr;
    try {
        root = builder(*this, parent);
    } catch (const std::exception& e) {
        Log::Error("Scene.Build: template builder threw: {0}", e.what());
    }
    --_building;
    // Only the outermost build wakes anything. If template A instantiates B, _building goes 1, 2,
    // 1, 0, and B's objects wake with A's when they hang below A's root. Awake thus finds the
    // whole tree in place.
    if (root && !root->IsDestroyed() && _building == 0) {
        Transform* p = root->transform().Parent();
        Propagate(*root, p ? p->gameObject().ActiveInHierarchy() : true);
    }
    return root;
}

void Scene::OnComponentAdded(Component& c) {
    if (c._gameObject->ActiveInHierarchy() && !c._gameObject->IsDestroyed()) ActivateComponent(c);
}

void Scene::OnComponentEnabledChanged(Component& c) {
    // A component that has not been awoken needs nothing here: ActivateComponent looks at _enabled
    // after Awake and delivers OnEnable then.
    if (!c._gameObject->ActiveInHierarchy() || !c._awoken) return;
    if (c._enabled && !c._enableDelivered) {
        // Set before the callback, so that a change of _enabled made inside OnEnable is compared
        // with the new state and each OnEnable is paired with one OnDisable.
        SetEnableDelivered(c, true);
        Guard(&c, "OnEnable", [&] { c.OnEnable(); });
        QueueStart(c);
    } else if (!c._enabled && c._enableDelivered) {
        SetEnableDelivered(c, false);
        Guard(&c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Scene::OnActiveSelfChanged(GameObject& object) {
    if (_building > 0) return;
    Transform* p = object.transform().Parent();
    Propagate(object, p ? p->gameObject().ActiveInHierarchy() : true);
}

void Scene::OnReparent(Transform& child, Transform* newParent) {
    // Expects the child's old _parent to be still in place: a null one means the child is in
    // _roots now. A root moved to no parent is thus taken out and appended again, which puts it
    // last.
    if (!child._parent) {
        _roots.erase(std::remove(_roots.begin(), _roots.end(), &child), _roots.end());
    }
    if (!newParent) _roots.push_back(&child);
}

void Scene::OnParentChanged(GameObject& object) {
    if (_building > 0 || object.IsDestroyed()) return;
    Transform* p = object.transform().Parent();
    Propagate(object, p ? p->gameObject().ActiveInHierarchy() : true);
}

void Scene::TakeWatchedChanges(std::vector<Transform*>& out) {
    out.clear();
    // Swapping hands the caller the list and keeps the caller's old buffer for the next changes.
    // The flags are cleared to match, as MarkFreed relies on them to know whether the list needs a
    // sweep.
    out.swap(_watchedChanges);
    for (Transform* t : out) t->_watchListed = false;
}

int Scene::RootIndex(const Transform& root) const {
    auto it = std::find(_roots.begin(), _roots.end(), &root);
    return it == _roots.end() ? -1 : int(it - _roots.begin());
}

// Settles the active flags of the whole subtree first, so that callbacks see the hierarchy as it
// now is (a parent's Awake finds its children active), then runs the callbacks depth-first.
void Scene::Propagate(GameObject& root, bool parentActive) {
    // A callback may change activity and so enter Propagate again; each depth has its own list,
    // reused from call to call. The lists are held by pointer, so that a deeper call growing
    // _propagateLists does not move the one in use here.
    if (_propagateDepth == _propagateLists.size())
        _propagateLists.push_back(std::make_unique<std::vector<std::pair<GameObject*, bool>>>());
    std::vector<std::pair<GameObject*, bool>>& changed = *_propagateLists[_propagateDepth];
    changed.clear();
    ++_propagateDepth;
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{_propagateDepth};
    SettleActiveFlags(root, parentActive, changed);
    for (auto& [object, now] : changed) {
        if (object->IsDestroyed() || object->_activeInHierarchy != now) continue;  // a callback changed it again
        // By index, with the size read anew, since a callback may add components to this object.
        for (size_t i = 0; i < object->_components.size(); ++i) {
            // A callback has flipped the object, and the nested Propagate has already dealt with
            // its components, so the rest of this round would be out of date.
            if (object->_activeInHierarchy != now) break;
            Component& c = *object->_components[i];
            if (now)
                ActivateComponent(c);
            else
                DeactivateComponent(c);
        }
    }
}

void Scene::SettleActiveFlags(GameObject& object, bool parentActive, std::vector<std::pair<GameObject*, bool>>& changed) {
    if (object.IsDestroyed()) return;
    bool now = parentActive && object._activeSelf;
    bool pending = false;
    // Components added while building may still be waiting for Awake.
    if (now)
        for (auto& c : object._components) pending |= !c->_awoken && !c->IsDestroyed();
    // An object is also listed when its own flag stays true but a component still awaits Awake. An
    // active object with nothing pending is not listed, yet the walk goes on below it, since a
    // descendant may have something pending.
    if (now != object._activeInHierarchy || pending) {
        object._activeInHierarchy = now;
        changed.emplace_back(&object, now);
    } else if (!now) {
        return;  // inactive before and after: so is everything below
    }
    for (size_t i = 0; i < object._transform._children.size(); ++i)
        SettleActiveFlags(object._transform._children[i]->gameObject(), now, changed);
}

void Scene::ActivateComponent(Component& c) {
    if (c.IsDestroyed()) return;
    if (!c._awoken) {
        // Set first, so that a nested activation from inside Awake cannot wake the component a
        // second time.
        c._awoken = true;
        // Listed before Awake, so the lists keep the order of waking: a parent that wakes its
        // child inside its own Awake still comes before that child in each list they share.
        if (!c._inUpdateList) {
            c._inUpdateList = true;
            List(c, Behaviours);
            if (c._frameCallbacks & Component::CallsUpdate) List(c, Updaters);
            if (c._frameCallbacks & Component::CallsLateUpdate) List(c, LateUpdaters);
            if (c._frameCallbacks & Component::CallsFixedUpdate) List(c, FixedUpdaters);
        }
        Guard(&c, "Awake", [&] { c.Awake(); });
    }
    // Awake may have destroyed the component or deactivated its object; OnEnable is then not due.
    if (c.IsDestroyed() || !c._gameObject->ActiveInHierarchy()) return;
    // If Awake itself turned _enabled off and on again, OnEnable has already been delivered and is
    // not repeated.
    if (c._enabled && !c._enableDelivered) {
        SetEnableDelivered(c, true);
        Guard(&c, "OnEnable", [&] { c.OnEnable(); });
        QueueStart(c);
    }
}

void Scene::List(Component& c, FrameListKind kind) {
    FrameList& list = _frameLists[kind];
    // The slot is the index in this list, through which Unlist and SetEnableDelivered reach the
    // entry without a search. SqueezeFrameLists must rewrite it whenever it moves an entry.
    c._frameSlots[kind] = uint32_t(list.items.size());
    list.items.push_back(&c);
    list.live.push_back(c._enableDelivered);
}

void Scene::Unlist(Component& c) {
    for (size_t k = 0; k < FrameListCount; ++k) {
        uint32_t& slot = c._frameSlots[k];
        if (slot == Component::NoSlot) continue;
        FrameList& list = _frameLists[k];
        // Leaves a hole instead of erasing, so the slots of the other components stay right. The
        // cleared live flag makes RunFrameList pass over the null pointer.
        list.items[slot] = nullptr;
        list.live[slot] = 0;
        ++list.holes;
        slot = Component::NoSlot;
    }
}

void Scene::SetEnableDelivered(Component& c, bool delivered) {
    c._enableDelivered = delivered;
    // The flags in the frame lists mirror _enableDelivered, so that field must be changed through
    // here once the component is listed. BroadcastApplicationFocus does not read the flags and
    // asks each component instead.
    for (size_t k = Updaters; k < FrameListCount; ++k)
        if (uint32_t slot = c._frameSlots[k]; slot != Component::NoSlot) _frameLists[k].live[slot] = delivered;
}

// Squeezes a list once a quarter of it is holes, keeping the order; at most as many entries move
// as were freed since the last squeeze, times three.
void Scene::SqueezeFrameLists() {
    for (size_t k = 0; k < FrameListCount; ++k) {
        FrameList& list = _frameLists[k];
        // With 12 entries, 2 holes give 8 < 12 and the list is left alone, while 3 holes give 12
        // and it is squeezed.
        if (list.holes == 0 || list.holes * 4 < list.items.size()) continue;
        size_t to = 0;
        for (size_t from = 0; from < list.items.size(); ++from) {
            Component* c = list.items[from];
            if (!c) continue;
            if (to != from) {
                list.items[to] = c;
                list.live[to] = list.live[from];
                c->_frameSlots[k] = uint32_t(to);
            }
            ++to;
        }
        list.items.resize(to);
        list.live.resize(to);
        list.holes = 0;
    }
}

// One hook over its list as it stands when the pass begins (components woken during the pass wait
// for the next); an unflagged entry cannot run (Runs needs the component enabled and active,
// which it only is once its OnEnable has been delivered), so it is passed over unread.
template <class F>
void Scene::RunFrameList(FrameListKind kind, const char* what, F&& call) {
    FrameList& list = _frameLists[kind];
    // The size is fixed here but the list is indexed anew each time, as a hook may wake components
    // and make the vectors grow and move.
    const size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
        if (!list.live[i]) continue;
        Component* c = list.items[i];
        // The live flag says only that OnEnable was delivered; a component whose Start is still to
        // come is held back here.
        if (Runs(c, c->_started, c->_enabled, *c->_gameObject)) Guard(c, what, [&] { call(c); });
    }
}

void Scene::DeactivateComponent(Component& c) {
    // Stopped before OnDisable. A routine started from within OnDisable is refused by
    // StartRoutine, since the object already counts as inactive.
    StopRoutinesOf(c);
    if (c._enableDelivered) {
        SetEnableDelivered(c, false);
        Guard(&c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    DestroyTree(*object);
    // Only the top of the tree is queued; its descendants are freed with it by FreeTree.
    _pendingFreeObjects.push_back(object);
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0.0f) {
        Destroy(object);
        return;
    }
    // The delay runs on scaled game time, so it stands still while the time scale is zero. The
    // handle lets RunDelayedDestroys pass over an object that has gone in the meantime.
    _delayedDestroys.push_back({Handle<GameObject>(object), Time::GameTime() + delaySeconds});
}

void Scene::DestroyTree(GameObject& object) {
    if (object.IsDestroyed()) return;
    // Remembered because the flag is cleared next, before callbacks can look at it. A child's flag
    // stays untouched until its own turn in the recursion, which is how OnDisable still reaches
    // the child's components.
    bool wasActive = object._activeInHierarchy;
    object._activeInHierarchy = false;
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c.IsDestroyed()) continue;
        StopRoutinesOf(c);
        if (wasActive && c._enableDelivered) {
            SetEnableDelivered(c, false);
            Guard(&c, "OnDisable", [&] { c.OnDisable(); });
        }
    }
    // All OnDisable calls of this object come before its first OnDestroy, so a component can still
    // reach its siblings, not yet marked destroyed by this pass, while being disabled.
    object.MarkDestroyed();
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c.IsDestroyed()) continue;
        bool awoken = c._awoken;
        c.MarkDestroyed();
        if (c._startQueued && !c._started) _startsWoken = true;  // its entry goes at the next pass
        // A component that was never awoken hears nothing of its end.
        if (awoken) Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    for (size_t i = 0; i < object._transform._children.size(); ++i)
        DestroyTree(object._transform._children[i]->gameObject());
}

void Scene::Destroy(Component* component) {
    if (!component || component->IsDestroyed()) return;
    DestroyComponentNow(*component);
    _pendingFreeComponents.push_back(component);
}

void Scene::DestroyComponentNow(Component& c) {
    StopRoutinesOf(c);
    if (c._enableDelivered) {
        SetEnableDelivered(c, false);
        Guard(&c, "OnDisable", [&] { c.OnDisable(); });
    }
    bool awoken = c._awoken;
    c.MarkDestroyed();
    // RunStarts normally skips entries it has already looked at; this makes it scan them all again
    // and drop this one.
    if (c._startQueued && !c._started) _startsWoken = true;
    if (awoken) Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
}

GameObject* Scene::Find(std::string_view path, bool includeInactive) const {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Transform* r : _roots) {
        GameObject& go = r->gameObject();
        if (go.IsDestroyed() || go.Name() != first) continue;
        // For "A/B/C" the root must be named "A" and "B/C" is looked up below it. If that fails,
        // or the match is inactive and those are not wanted, the search goes on with the next root
        // of the same name.
        Transform* t = slash == std::string_view::npos ? r : r->Find(path.substr(slash + 1));
        if (t && (includeInactive || t->gameObject().ActiveInHierarchy())) return &t->gameObject();
    }
    return nullptr;
}

namespace {
GameObject* FindInTree(Transform& t, std::string_view name, bool includeInactive) {
    GameObject& go = t.gameObject();
    // An inactive object ends the search of its whole subtree, since nothing below it can be
    // active.
    if (go.IsDestroyed() || (!includeInactive && !go.ActiveInHierarchy())) return nullptr;
    if (go.Name() == name) return &go;
    for (Transform* c : t.Children())
        if (auto* f = FindInTree(*c, name, includeInactive)) return f;
    return nullptr;
}
}  // namespace

GameObject* Scene::FindByName(std::string_view name, bool includeInactive) const {
    for (Transform* r : _roots)
        if (auto* f = FindInTree(*r, name, includeInactive)) return f;
    return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    for (Transform* r : _roots)
        if (!r->gameObject().IsDestroyed()) out.push_back(&r->gameObject());
    return out;
}

HookId Scene::AddHook(FramePhase phase, std::function<void()> fn, int order) {
    Hook h{++_nextHook, phase, order, std::move(fn)};
    // A hook added while its phase runs joins after the pass, so the running list never moves.
    if (_runningPhase == int(phase))
        _addedDuringRun.push_back(std::move(h));
    else
        InsertHook(std::move(h));
    return HookId{_nextHook};
}

void Scene::InsertHook(Hook h) {
    auto& list = _hooks[size_t(h.phase)];
    // Hooks of equal order run in the order they were added: with orders 0, 0, 10, a new 0 goes in
    // at index 2, after the other zeros.
    auto pos = std::upper_bound(list.begin(), list.end(), h.order, [](int o, const Hook& x) { return o < x.order; });
    list.insert(pos, std::move(h));
}

void Scene::RemoveHook(HookId id) {
    for (auto& list : _hooks)
        for (auto& h : list)
            if (h.id == id.id) h.removed = true;
    for (auto& h : _addedDuringRun)
        if (h.id == id.id) h.removed = true;
}

void Scene::RunHooks(FramePhase phase) {
    auto& list = _hooks[size_t(phase)];
    // A hook may run another phase, so the outer phase is restored afterwards. Hooks added
    // meanwhile are merged once no phase is running, which a negative _runningPhase stands for.
    int outer = _runningPhase;
    _runningPhase = int(phase);
    for (const Hook& h : list) {
        if (h.removed) continue;
        try {
            h.fn();
        } catch (const std::exception& e) {
            Log::Error("Scene.RunHooks: a frame hook threw: {0}", e.what());
        }
    }
    _runningPhase = outer;
    list.erase(std::remove_if(list.begin(), list.end(), [](const Hook& h) { return h.removed; }), list.end());
    if (!_addedDuringRun.empty() && _runningPhase < 0) {
        auto added = std::move(_addedDuringRun);
        _addedDuringRun.clear();
        for (Hook& h : added)
            if (!h.removed) InsertHook(std::move(h));
    }
}

void Scene::QueueStart(Component& c) {
    // Once per component: a pooled effect shown and hidden again before any frame would
    // otherwise add an entry at every showing.
    if (c._started) return;
    if (c._startQueued) {
        // Its entry may lie among those RunStarts has already passed over, so the next pass must
        // begin at the front again.
        _startsWoken = true;
        return;
    }
    c._startQueued = true;
    _pendingStart.emplace_back(&c);
}

void Scene::RunStarts() {
    // Entries before _startsScanned were found not ready, and they become ready only through
    // QueueStart, which sets _startsWoken. With 10 such entries and 2 new ones, just the 2 are
    // looked at.
    const size_t from = _startsWoken ? 0 : std::min(_startsScanned, _pendingStart.size());
    _startsWoken = false;
    // Starts requested while starting run in the same pass.
    for (size_t i = from; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i].Get();
        // A component that is disabled or inactive keeps its entry and gets its Start once it is
        // enabled again.
        if (!c || c->_started || !c->IsActiveAndEnabled()) continue;
        // Set before the call, so that Start is not repeated if it throws or if the component is
        // disabled and enabled inside it.
        c->_started = true;
        Guard(c, "Start", [&] { c->Start(); });
    }
    _pendingStart.erase(std::remove_if(_pendingStart.begin() + std::ptrdiff_t(from), _pendingStart.end(),
                                       [](const Handle<Component>& h) {
                                           Component* c = h.Get();
                                           return !c || c->_started;
                                       }),
                        _pendingStart.end());
    _startsScanned = _pendingStart.size();
}

void Scene::Step(float unscaledDt) {
    Scene* previous = s_current;
    s_current = this;
    if (unscaledDt < 0.0f) unscaledDt = 0.0f;
    Time::_unscaledDelta = unscaledDt;
    // A long frame is cut before scaling: with a maximum of 0.1 and a scale of 2, a step of 0.5
    // gives a delta of 0.2. This also limits how many fixed steps one frame can run up. Unscaled
    // time takes the full 0.5.
    Time::_delta = std::min(unscaledDt, Time::MaximumDeltaTime) * Time::_timeScale;
    ++Time::_frameCount;
    Time::_time += Time::_delta;
    Time::_unscaledTime += unscaledDt;

    RunHooks(FramePhase::Input);

    Time::_fixedAccumulator += Time::_delta;
    // With a fixed delta of 0.02, an accumulator of 0.045 gives two steps and leaves 0.005 for the
    // next frame. Epsilon lets a sum that rounding left just short still count as a full step.
    while (Time::_fixedAccumulator + Time::Epsilon >= Time::_fixedDelta) {
        Time::_fixedAccumulator -= Time::_fixedDelta;
        Time::_fixedTime += Time::_fixedDelta;
        Time::_inFixed = true;
        RunFrameList(FixedUpdaters, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
        RunHooks(FramePhase::FixedUpdate);
        RunHooks(FramePhase::Physics);
        Time::_inFixed = false;
    }
    // A step taken thanks to Epsilon can leave a tiny negative rest, which is dropped here.
    if (Time::_fixedAccumulator < 0.0) Time::_fixedAccumulator = 0.0;

    // After the fixed steps and before Update: a component woken in the Input phase gets Start and
    // its first Update in this frame, but its first FixedUpdate in the next one at the earliest.
    RunStarts();
    RunFrameList(Updaters, "Update", [](Component* c) { c->Update(); });
    RunHooks(FramePhase::Update);

    // Routines go on after every Update and before LateUpdate, so LateUpdate and the camera hooks
    // see what they moved.
    RunRoutines();
    RunDelayedDestroys();
    RunHooks(FramePhase::Timers);
    RunHooks(FramePhase::Tweens);

    RunFrameList(LateUpdaters, "LateUpdate", [](Component* c) { c->LateUpdate(); });
    RunHooks(FramePhase::LateUpdate);
    RunHooks(FramePhase::Camera);
    {
        ProfileScope render(s_renderZone);
        RunHooks(FramePhase::Render);
    }
    RunHooks(FramePhase::EndOfFrame);
    FreeDestroyed();
    // Gives back the scene that was current before; if there was none, this one stays current.
    s_current = previous ? previous : this;
}

void Scene::BroadcastApplicationFocus(bool focused) {
    const FrameList& list = _frameLists[Behaviours];
    size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        // Freed components leave null holes in the list, hence the check. Start need not have run
        // for a component to be told.
        if (c && c->IsActiveAndEnabled()) Guard(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
    }
}

void Scene::RunDelayedDestroys() {
    if (_delayedDestroys.empty()) return;
    // Taken out first, because the OnDestroy callbacks run below may ask for further delayed
    // destroys, which then go into the emptied list beside those not yet due.
    auto due = std::move(_delayedDestroys);
    _delayedDestroys.clear();
    for (auto& d : due) {
        if (!d.object) continue;
        if (Time::GameTime() + Time::Epsilon >= d.at)
            Destroy(d.object.Get());
        else
            _delayedDestroys.push_back(d);
    }
}

// Everything freed in one pass is first marked, then dropped from each list in a single sweep, so
// that freeing many objects does not search the lists once per object.
void Scene::FreeDestroyed() {
    // Destructors run while freeing may destroy more, so this repeats until both queues are empty.
    while (!_pendingFreeComponents.empty() || !_pendingFreeObjects.empty()) {
        auto comps = std::move(_pendingFreeComponents);
        auto objs = std::move(_pendingFreeObjects);
        _pendingFreeComponents.clear();
        _pendingFreeObjects.clear();

        std::vector<GameObject*> marked;
        for (GameObject* go : objs) {
            // Already marked through a parent earlier in the queue, or queued twice.
            if (go->_freed) continue;
            MarkFreed(*go);
            marked.push_back(go);
        }
        if (_watchedFreed) {
            _watchedFreed = false;
            // Must come before anything is freed, as the test reads each transform's object.
            _watchedChanges.erase(std::remove_if(_watchedChanges.begin(), _watchedChanges.end(),
                                                 [](const Transform* t) { return t->_gameObject->_freed; }),
                                  _watchedChanges.end());
        }
        // Trees whose parent goes as well are freed with that parent.
        std::vector<GameObject*> tops;
        std::vector<Transform*> parents;
        bool rootsChanged = false;
        for (GameObject* go : marked) {
            Transform* p = go->_transform._parent;
            // If a child was destroyed first and its parent later in the frame, both are in
            // marked; only the parent becomes a top, and FreeTree reaches the child through it.
            if (p && p->_gameObject->_freed) continue;
            tops.push_back(go);
            if (p)
                parents.push_back(p);
            else
                rootsChanged = true;
        }
        std::vector<Component*> loose;
        for (Component* c : comps) {
            // Components of freed objects go with their object. The _freeing flag also stops a
            // component queued twice from being erased twice.
            if (c->_gameObject->_freed || c->_freeing) continue;
            c->_freeing = true;
            Unlist(*c);
            loose.push_back(c);
        }
        SqueezeFrameLists();
        if (rootsChanged)
            _roots.erase(std::remove_if(_roots.begin(), _roots.end(),
                                        [](const Transform* t) { return t->_gameObject->_freed; }),
                         _roots.end());
        // Sorted only to remove duplicates, so a parent that loses three children has its child
        // list swept once.
        std::sort(parents.begin(), parents.end());
        parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
        for (Transform* p : parents) {
            auto& v = p->_children;
            v.erase(std::remove_if(v.begin(), v.end(),
                                   [](Transform* t) {
                                       if (!t->_gameObject->_freed) return false;
                                       t->_parent = nullptr;
                                       return true;
                                   }),
                    v.end());
        }

        for (Component* c : loose) {
            ++c->_gameObject->_componentsVersion;
            auto& v = c->_gameObject->_components;
            v.erase(std::remove_if(v.begin(), v.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                    v.end());
        }
        for (GameObject* go : tops) FreeTree(go);
    }
}

void Scene::MarkFreed(GameObject& go) {
    go._freed = true;
    _watchedFreed |= go._transform._watchListed;
    for (auto& c : go._components) {
        // Unlisted while the components still exist, as Unlist reads their slots. Marking an
        // object twice does no harm: its slots are then already NoSlot.
        c->_freeing = true;
        Unlist(*c);
    }
    for (Transform* c : go._transform._children) MarkFreed(*c->_gameObject);
}

void Scene::FreeTree(GameObject* go) {
    for (Transform* c : go->_transform._children) {
        c->_parent = nullptr;
        // Children first, while this object's child list still exists; the object itself goes
        // last.
        FreeTree(c->_gameObject);
    }
    go->_transform._children.clear();
    // Swap-remove from the owning list; the object's memory goes with its unique_ptr.
    size_t index = go->_sceneIndex;
    if (index < _all.size() && _all[index].get() == go) {
        // Freeing index 2 of 5 moves the last object from 4 to 2, corrects its _sceneIndex and
        // drops the end. The order of _all is therefore not the order of creation.
        if (index != _all.size() - 1) {
            std::swap(_all[index], _all.back());
            _all[index]->_sceneIndex = index;
        }
        _all.pop_back();
    }
}

RoutineId Scene::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (owner.IsDestroyed() || !owner.gameObject().ActiveInHierarchy()) {
        Log::Warning("{0}.StartRoutine: the object \"{1}\" is inactive; the routine does not start.", owner.TypeName(),
                     owner.gameObject().Path());
        return {};
    }
    auto e = std::make_unique<RoutineEntry>();
    e->id = ++_nextRoutine;
    e->owner = Handle<Component>(&owner);
    e->ownerRaw = &owner;
    e->root = routine.Release();
    // The entry's address stays put even if the routine starts others during its first step and
    // _routines grows.
    RoutineEntry* raw = e.get();
    _routines.push_back(std::move(e));
    uint64_t id = raw->id;
    // Run at once up to the first wait.
    if (!StepRoutine(*raw)) raw->stopped = true;
    return RoutineId{id};
}

void Scene::StopRoutine(RoutineId id) {
    for (auto& e : _routines)
        if (e->id == id.id) e->stopped = true;
}

void Scene::StopRoutinesOf(const Component& owner) {
    if (_routines.empty()) return;
    for (auto& e : _routines)
        if (e->ownerRaw == &owner) e->stopped = true;
}

size_t Scene::RunningRoutineCount() const {
    size_t n = 0;
    for (auto& e : _routines) n += !e->stopped;
    return n;
}

namespace {
bool WaitOver(const Routine::promise_type& p) {
    switch (p.kind) {
        case WaitKind::None: return true;
        // Strictly greater, so a wait begun in frame 7 is over in frame 8, even if the routine is
        // stepped again within frame 7.
        case WaitKind::NextFrame: return Time::FrameCount() > p.frame;
        case WaitKind::ScaledSeconds: return Time::GameTime() + Time::Epsilon >= p.until;
        case WaitKind::RealSeconds: return Time::UnscaledTime() + Time::Epsilon >= p.until;
        // Called again at each check, after await_ready has already tried it once in the frame the
        // wait began.
        case WaitKind::Until: return !p.predicate || p.predicate();
        case WaitKind::While: return !p.predicate || !p.predicate();
    }
    return true;
}
}  // namespace

// Advances the routine as far as it can this frame; false once it has ended.
bool Scene::StepRoutine(RoutineEntry& e) {
    for (;;) {
        if (e.stopped || !e.owner) return false;
        // Find the innermost running child.
        Routine::HandleType parent{};
        Routine::HandleType cur = e.root;
        // If A awaits B and B awaits C, this ends with cur at C and parent at B. Only the
        // innermost routine can run; the others are suspended until their child ends.
        while (cur.promise().child) {
            parent = cur;
            cur = cur.promise().child;
        }
        if (!WaitOver(cur.promise())) return true;
        // Cleared before resuming, because the next co_await writes its own wait into the same
        // promise.
        cur.promise().kind = WaitKind::None;
        cur.promise().predicate = nullptr;
        cur.resume();
        // The routine may have stopped itself or destroyed its owner; the entry still exists,
        // since stopping only marks it.
        if (e.stopped) return false;
        if (cur.promise().child) continue;  // started a child: run it at once
        if (!cur.done()) return true;
        if (cur.promise().exception) {
            try {
                std::rethrow_exception(cur.promise().exception);
            } catch (const std::exception& ex) {
                Component* owner = e.owner.Get();
                Log::Error("{0} routine threw: {1}", owner ? owner->TypeName() : std::string("?"), ex.what());
            } catch (...) {
                Log::Error("A routine threw an unknown exception");
            }
            // An exception in a child is not passed on to its parent: it ends the whole routine,
            // and the frames are destroyed along with the entry.
            return false;
        }
        if (!parent) return false;  // the root routine has ended
        // The link is cut before the frame is destroyed, or the parent's promise would later
        // destroy it a second time. The parent's kind is None, set when it awaited the child, so
        // the next turn of the loop resumes it.
        parent.promise().child = {};
        cur.destroy();
        // The parent goes on in the same frame.
    }
}

void Scene::RunRoutines() {
    // Routines started during this pass have already run to their first wait and are not stepped
    // again until the next one.
    size_t n = _routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *_routines[i];
        if (e.stopped) continue;
        if (!e.owner || !e.owner->gameObject().ActiveInHierarchy()) {
            e.stopped = true;
            continue;
        }
        if (!StepRoutine(e)) e.stopped = true;
    }
    // The frames of stopped routines are destroyed here, when none of them is running any more.
    _routines.erase(std::remove_if(_routines.begin(), _routines.end(), [](const auto& e) { return e->stopped; }),
                    _routines.end());
}

}  // namespace engine
