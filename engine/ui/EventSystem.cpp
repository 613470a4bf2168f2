/*
 * Queues pointer changes and turns them into handler calls when Process runs in the input phase.
 * Process rebuilds the hit-test targets from the layout, replays the queue through HandleInput,
 * which raycasts and hands over to Press, Move or Release, and then looks for long presses. Each
 * pointer id keeps one PointerState across frames: Press stores the press position, the press and
 * drag objects and the click eligibility that Move and Release act on later. Objects are kept as
 * handles and fetched again between calls, because a handler may destroy them.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace engine::ui {

// Held through unique_ptr, so a PointerState reference stays valid when a new pointer id makes the
// list grow.
struct EventSystem::PointerState {
    PointerEventData data;
};

EventSystem::EventSystem(Scene& scene) : _scene(scene) {
    // The hook captures the scene and looks the service up on each run instead of holding this, so
    // it does nothing when no event system is registered.
    Scene* s = &scene;
    _hook = scene.AddHook(FramePhase::Input, [s] {
        if (auto* es = s->GetService<EventSystem>()) es->Process(Time::UnscaledTime());
    });
}

// The scene frees its services while it is torn down; its hooks go with it.
EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Of(Scene& scene) {
    if (auto* es = scene.GetService<EventSystem>()) return *es;
    return *scene.SetService(std::make_unique<EventSystem>(scene));
}

EventSystem* EventSystem::Find(const Scene& scene) { return scene.GetService<EventSystem>(); }

void EventSystem::Queue(const PointerInput& input) { _queue.push_back(input); }

// Finds the state for this id or adds one. States are not removed again, so the list grows with
// the number of distinct ids seen.
EventSystem::PointerState& EventSystem::State(int pointerId) {
    for (auto& p : _pointers)
        if (p->data.pointerId == pointerId) return *p;
    _pointers.push_back(std::make_unique<PointerState>());
    _pointers.back()->data.pointerId = pointerId;
    return *_pointers.back();
}

// Null until an event with this id has been processed; unlike State, it adds nothing.
const PointerEventData* EventSystem::Pointer(int pointerId) const {
    for (auto& p : _pointers)
        if (p->data.pointerId == pointerId) return &p->data;
    return nullptr;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    const PointerEventData* p = Pointer(pointerId);
    return p && p->pressed;
}

int EventSystem::PressedPointerCount() const {
    int n = 0;
    for (auto& p : _pointers) n += p->data.pressed ? 1 : 0;
    return n;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* p = Pointer(pointerId);
    return p && p->currentRaycast;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = _selected.Get();
    if (old == object) return;
    // Stored before the old field is deactivated, so code run by the deactivation already sees the
    // new selection.
    _selected = object;
    if (old)
        if (auto* field = old->GetComponent<InputField>(); field && field->IsFocused()) field->DeactivateInputField();
}

void EventSystem::TextInput(const std::string& utf8) {
    if (GameObject* o = _selected.Get())
        if (auto* field = o->GetComponent<InputField>()) field->AppendText(utf8);
}

void EventSystem::KeyInput(EditKey key) {
    GameObject* o = _selected.Get();
    auto* field = o ? o->GetComponent<InputField>() : nullptr;
    if (!field) return;
    switch (key) {
        case EditKey::Backspace: field->Backspace(); break;
        case EditKey::Enter:
        case EditKey::Escape: field->Submit(); break;
    }
}

// Makes one target for each item that takes hits, in draw order, which RaycastAll relies on.
// World-space items are left out because the corners are compared directly with screen positions.
void EventSystem::UpdateLayout() {
    int w = Screen::Width(), h = Screen::Height();
    std::vector<TargetEntry> targets;
    for (const UiDrawItem& item : UiLayout::Update(_scene, w, h)) {
        Graphic* g = item.graphic;
        if (!g->raycastTarget || !item.blocksRaycasts) continue;
        if (item.worldSpace) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        TargetEntry e;
        e.graphic = g;
        auto corners = rt->GetWorldCorners();
        e.min = e.max = glm::vec2(corners[0]);
        for (int i = 0; i < 4; ++i) {
            e.quad[size_t(i)] = glm::vec2(corners[size_t(i)]);
            e.min = glm::min(e.min, e.quad[size_t(i)]);
            e.max = glm::max(e.max, e.quad[size_t(i)]);
        }
        e.sortingOrder = item.sortingOrder;
        e.clipped = item.clipped;
        e.clipMin = item.clipMin;
        e.clipMax = item.clipMax;
        if (e.clipped) {
            // Hidden by its mask entirely: nothing to hit.
            if (e.clipMax.x <= e.clipMin.x || e.clipMax.y <= e.clipMin.y) continue;
        }
        targets.push_back(e);
    }
    _targets = std::move(targets);
}

namespace {
// Positive when p lies to the left of the line from a to b with y up, negative to the right, zero
// on it: a (0, 0), b (10, 0), p (5, 3) gives 10 * 3 - 0 * 5 = 30.
float Cross(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Expects p to have passed the target's bounds test already.
bool InQuad(const std::array<glm::vec2, 4>& q, const glm::vec2& p) {
    // Axis-aligned quads (nearly all) pass on the bounds test alone.
    if (q[0].x == q[1].x && q[1].y == q[2].y) return true;
    // A point is inside a convex quad when it is on the same side of all four edges, so mixed
    // signs mean outside. This works for either winding, and a point on an edge counts as inside.
    bool pos = false, neg = false;
    for (size_t i = 0; i < 4; ++i) {
        float c = Cross(q[i], q[(i + 1) % 4], p);
        pos = pos || c > 0.0f;
        neg = neg || c < 0.0f;
    }
    return !(pos && neg);
}
}  // namespace

std::vector<RaycastHit> EventSystem::RaycastAll(const glm::vec2& screen) const {
    std::vector<RaycastHit> hits;
    // Runs from the last drawn target to the first, so the front hit is the topmost. The decrement
    // sits in the condition because an unsigned index cannot drop below zero.
    for (size_t i = _targets.size(); i-- > 0;) {
        const TargetEntry& t = _targets[i];
        if (screen.x < t.min.x || screen.y < t.min.y || screen.x > t.max.x || screen.y > t.max.y) continue;
        if (t.clipped && (screen.x < t.clipMin.x || screen.y < t.clipMin.y || screen.x > t.clipMax.x || screen.y > t.clipMax.y))
            continue;
        if (!InQuad(t.quad, screen)) continue;
        Graphic* g = t.graphic.Get();
        // Targets come from the last layout pass; the graphic may have been destroyed or disabled
        // since.
        if (!g || !g->IsActiveAndEnabled()) continue;
        glm::vec3 local = g->transform().InverseTransformPoint(glm::vec3(screen, 0.0f));
        if (!g->IsRaycastLocationValid(glm::vec2(local))) continue;
        hits.push_back({g, &g->gameObject(), t.sortingOrder, int(i)});
    }
    return hits;
}

GameObject* EventSystem::Raycast(const glm::vec2& screen) const {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

void EventSystem::Process(double unscaledTime) {
    _now = unscaledTime;
    if (!enabled) {
        _queue.clear();
        return;
    }
    // Every frame, so game code and scroll views read current rectangles even with no renderer.
    UpdateLayout();
    // Taken out before the loop, so input that a handler queues waits for the next Process instead
    // of changing the list being walked.
    auto queue = std::move(_queue);
    _queue.clear();
    for (const PointerInput& in : queue) HandleInput(in, unscaledTime);

    // Long presses of pointers held in place.
    for (auto& p : _pointers) {
        PointerEventData& d = p->data;
        if (!d.pressed || d.dragging || d.longPressFired) continue;
        // Epsilon absorbs rounding: with a time of 0.5, a press at 10.0 fires in the first frame
        // from about 10.5 on.
        if (unscaledTime - d.pressTime + Time::Epsilon < double(longPressTime)) continue;
        // A pointer without a drag handler does not get its dragging flag set, so the distance is
        // checked here too.
        if (glm::distance(d.position, d.pressPosition) >= dragThreshold) continue;
        GameObject* hit = d.pressRaycast.Get();
        if (!GetEventHandler<ILongPressHandler>(hit)) continue;
        // Both flags change before the handler runs: the press fires only once, and the later
        // release sends no click.
        d.longPressFired = true;
        d.eligibleForClick = false;
        ExecuteHierarchy<ILongPressHandler>(hit, [&](ILongPressHandler& h) { h.OnLongPress(d); });
    }
}

void EventSystem::HandleInput(const PointerInput& in, double now) {
    PointerState& s = State(in.pointerId);
    PointerEventData& d = s.data;
    d.delta = in.position - d.position;
    d.position = in.position;
    d.used = false;
    switch (in.phase) {
        case PointerPhase::Down:
            // A Down for a pointer that is still held ends the earlier press first, so its
            // handlers get their up and end drag before the new press overwrites the state.
            if (d.pressed) Release(s, false);
            // The jump from where the pointer was last seen is not a movement, so a press starts
            // with no delta.
            d.delta = glm::vec2(0.0f);
            d.currentRaycast = Raycast(in.position);
            UpdateHover(s);
            d.pressTime = now;
            Press(s, now);
            break;
        case PointerPhase::Move:
            d.currentRaycast = Raycast(in.position);
            UpdateHover(s);
            Move(s);
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            d.currentRaycast = Raycast(in.position);
            Release(s, in.phase == PointerPhase::Cancel);
            break;
    }
}

void EventSystem::Press(PointerState& s, double) {
    PointerEventData& d = s.data;
    GameObject* hit = d.currentRaycast.Get();
    d.pressPosition = d.position;
    d.pressRaycast = hit;
    d.pressed = true;
    d.dragging = false;
    d.longPressFired = false;
    d.eligibleForClick = true;

    // A tap outside the focused input field ends its editing.
    if (GameObject* sel = _selected.Get())
        if (!hit || !hit->transform().IsChildOf(sel->transform())) SetSelectedGameObject(nullptr);

    // Runs after the deselection above, so a handler can select its own object here without that
    // being undone.
    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    GameObject* click = GetEventHandler<IPointerClickHandler>(hit);
    // Release clicks only if the click handler it finds is this object. A child that takes the
    // down event therefore keeps a click handler above it from being clicked.
    d.pointerPress = press ? press : click;
    // Fixed at the press, so the drag keeps going to this object after the pointer leaves it.
    d.pointerDrag = GetEventHandler<IDragHandler>(hit);
}

void EventSystem::Move(PointerState& s) {
    PointerEventData& d = s.data;
    if (!d.pressed) return;
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    // Measured from the press, not from the last move: with a threshold of 10, moves to 6 and then
    // 11 pixels away start the drag on the second, which sends begin drag and drag together.
    if (!d.dragging && glm::distance(d.position, d.pressPosition) >= dragThreshold) {
        d.dragging = true;
        d.eligibleForClick = false;
        ExecuteHierarchy<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    if (d.dragging)
        if (GameObject* dr = d.pointerDrag.Get())
            ExecuteHierarchy<IDragHandler>(dr, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerState& s, bool cancelled) {
    PointerEventData& d = s.data;
    if (!d.pressed) return;
    // Cleared before any handler runs, so a CancelAll from inside one does not release this
    // pointer a second time.
    d.pressed = false;
    if (GameObject* press = d.pointerPress.Get())
        ExecuteHierarchy<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Looked up again from what is under the pointer now, after the up event, so lifting the
    // pointer away from the pressed object sends no click.
    GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(d.currentRaycast.Get());
    if (!cancelled && d.eligibleForClick && clickTarget && clickTarget == d.pointerPress.Get())
        ExecuteHierarchy<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging)
        if (GameObject* drag = d.pointerDrag.Get())
            ExecuteHierarchy<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.pointerDrag.Reset();
    // A finger that lifts leaves whatever it hovered.
    d.currentRaycast.Reset();
    UpdateHover(s);
}

void EventSystem::CancelAll() {
    for (auto& p : _pointers) Release(*p, true);
    // A Down still waiting in the queue would otherwise press again after the cancel.
    _queue.clear();
}

namespace {
// Calls handlers at every level from the object upwards, not just the nearest, and stops at the
// first ancestor that stopAt also sits under. Going from one button to its sibling in a panel
// sends exit and enter to the buttons and neither to the panel, which the pointer has not left.
template <class H>
void SendToChain(GameObject* from, GameObject* stopAt, const std::function<void(H&)>& call) {
    for (GameObject* o = from; o; o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr) {
        if (stopAt && stopAt->transform().IsChildOf(o->transform())) break;
        std::vector<Handle<Component>> handlers;
        for (auto& c : o->Components())
            if (!c->IsDestroyed() && c->Enabled() && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
        for (auto& h : handlers)
            if (Component* c = h.Get()) Scene::Guard(c, "PointerEvent", [&] { call(*dynamic_cast<H*>(c)); });
    }
}
}  // namespace

void EventSystem::UpdateHover(PointerState& s) {
    PointerEventData& d = s.data;
    GameObject* now = d.currentRaycast.Get();
    GameObject* old = d.pointerEnter.Get();
    if (now == old) return;
    // Updated before the calls, so handlers already see the new object; exits are sent before
    // enters.
    d.pointerEnter = now;
    if (old) SendToChain<IPointerExitHandler>(old, now, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    if (now) SendToChain<IPointerEnterHandler>(now, old, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

}  // namespace engine::ui
