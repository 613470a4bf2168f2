#pragma once
// Turns pointer input into events on interface objects. Pointer changes are queued by the input
// sources (the window, a script) and processed in the input phase of the frame, in order:
// hit test over the visible canvases from the highest sorting order down, then down, up, click,
// long press, begin drag, drag and end drag, each sent to the nearest handler at or above the
// hit object. Pointers are independent, so the joystick and a button can be held at once.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class Graphic;

struct RaycastHit {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    int sortingOrder = 0;
    int depth = 0;  // draw index within all canvases: higher is on top
};

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerInput {
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Down;
    glm::vec2 position{0.0f};
};

class EventSystem : public SceneService {
public:
    explicit EventSystem(Scene& scene);
    ~EventSystem() override;
    // The scene's event system, made (with its input hook) on first use.
    static EventSystem& Of(Scene& scene);
    static EventSystem* Find(const Scene& scene);

    // Drag starts once the pointer moved this many pixels from the press.
    float dragThreshold = 10.0f;
    // A press held this many unscaled seconds without a drag is a long press.
    float longPressTime = 0.5f;
    // When false no pointer input is processed (queued input is dropped).
    bool enabled = true;

    void Queue(const PointerInput& input);
    void PointerDown(int pointerId, const glm::vec2& position) { Queue({pointerId, PointerPhase::Down, position}); }
    void PointerMove(int pointerId, const glm::vec2& position) { Queue({pointerId, PointerPhase::Move, position}); }
    void PointerUp(int pointerId, const glm::vec2& position) { Queue({pointerId, PointerPhase::Up, position}); }
    // Releases every pointer without clicks (focus lost).
    void CancelAll();

    // Processes the queued input and the held pointers; the input hook calls it each frame.
    void Process(double unscaledTime);

    // Every raycast target under the point, topmost first.
    std::vector<RaycastHit> RaycastAll(const glm::vec2& screen) const;
    GameObject* Raycast(const glm::vec2& screen) const;

    const PointerEventData* Pointer(int pointerId) const;
    bool IsPointerDown(int pointerId) const;
    int PressedPointerCount() const;
    bool IsPointerOverGameObject(int pointerId) const;

    // The object with keyboard focus (an input field being edited).
    GameObject* CurrentSelected() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject* object);
    // Typed text and editing keys go to the selected object's input field.
    void TextInput(const std::string& utf8);
    enum class EditKey { Backspace, Enter, Escape };
    void KeyInput(EditKey key);

    // Called by the renderer after a layout pass with the draw order of raycast targets, so hit
    // testing between passes needs no recomputation. Tests may call it through UpdateLayout.
    struct TargetEntry {
        Handle<Graphic> graphic;
        std::array<glm::vec2, 4> quad;  // screen corners
        glm::vec2 min, max;
        int sortingOrder = 0;
        bool blocks = true;
        bool clipped = false;
        glm::vec2 clipMin{0.0f}, clipMax{0.0f};
    };
    void SetTargets(std::vector<TargetEntry> targets) { _targets = std::move(targets); }
    size_t TargetCount() const { return _targets.size(); }

    // Lays every canvas of the scene out and refreshes the hit-test targets.
    void UpdateLayout();

private:
    struct PointerState;
    PointerState& State(int pointerId);
    void HandleInput(const PointerInput& input, double now);
    void Press(PointerState& s, double now);
    void Release(PointerState& s, bool cancelled);
    void Move(PointerState& s);
    void UpdateHover(PointerState& s);

    Scene& _scene;
    HookId _hook;
    std::vector<PointerInput> _queue;
    std::vector<std::unique_ptr<PointerState>> _pointers;
    std::vector<TargetEntry> _targets;
    Handle<GameObject> _selected;
    double _now = 0.0;
};

// Sends an event to the nearest handler of type H at or above the object; returns the object
// that handled it (null for none).
template <class H>
GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr) {
        if (!o->ActiveInHierarchy()) continue;
        for (auto& c : o->Components())
            if (!c->IsDestroyed() && c->Enabled())
                if (dynamic_cast<H*>(c.get())) return o;
    }
    return nullptr;
}

template <class H>
GameObject* ExecuteHierarchy(GameObject* start, const std::function<void(H&)>& call) {
    GameObject* target = GetEventHandler<H>(start);
    if (!target) return nullptr;
    // Handlers may add components or destroy objects: take a snapshot of handles first.
    std::vector<engine::Handle<Component>> handlers;
    for (auto& c : target->Components())
        if (!c->IsDestroyed() && c->Enabled() && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    for (auto& h : handlers)
        if (Component* c = h.Get())
            Scene::Guard(c, "PointerEvent", [&] { call(*dynamic_cast<H*>(c)); });
    return target;
}

}  // namespace engine::ui
