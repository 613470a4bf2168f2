/*
 * Plays queued pointer steps into the event system from a hook in the input phase. The gesture
 * methods break a tap, hold or drag into down, move, up and end-of-frame steps on one queue, and
 * RunFrame sends steps until it has consumed one end-of-frame mark. Steps queued without a wait
 * between them therefore arrive in the same frame, and gestures play one after another, even with
 * different pointer ids.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/ScriptedInput.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ScriptedInput::ScriptedInput(Scene& scene) : _scene(scene) {
    // The hook looks the service up through the scene on each run instead of holding this object,
    // and does nothing when there is none.
    Scene* s = &scene;
    // Ahead of the event system, which runs at order 0.
    _hook = scene.AddHook(FramePhase::Input, [s] {
        if (auto* si = s->GetService<ScriptedInput>()) si->RunFrame();
    }, -10);
}

ScriptedInput::~ScriptedInput() = default;

ScriptedInput& ScriptedInput::Of(Scene& scene) {
    EventSystem::Of(scene);
    if (auto* si = scene.GetService<ScriptedInput>()) return *si;
    return *scene.SetService(std::make_unique<ScriptedInput>(scene));
}

void ScriptedInput::Down(const glm::vec2& p, int id) { _steps.push_back({Step::Down, id, p}); }
void ScriptedInput::MoveTo(const glm::vec2& p, int id) { _steps.push_back({Step::Move, id, p}); }
void ScriptedInput::Up(const glm::vec2& p, int id) { _steps.push_back({Step::Up, id, p}); }

void ScriptedInput::Wait(int frames) {
    for (int i = 0; i < frames; ++i) _steps.push_back({Step::EndFrame, 0, {}});
}

void ScriptedInput::Tap(const glm::vec2& p, int id) {
    Down(p, id);
    Wait(1);
    Up(p, id);
    Wait(1);
}

void ScriptedInput::PressAndHold(const glm::vec2& p, int frames, int id) {
    Down(p, id);
    Wait(std::max(frames, 1));
    Up(p, id);
    Wait(1);
}

void ScriptedInput::Drag(const glm::vec2& from, const glm::vec2& to, int frames, int id) {
    frames = std::max(frames, 1);
    Down(from, id);
    Wait(1);
    for (int i = 1; i <= frames; ++i) {
        // From x 0 to 100 over 4 frames the moves land on 25, 50, 75 and 100. With the press and
        // the release the drag takes 6 frames.
        MoveTo(from + (to - from) * (float(i) / float(frames)), id);
        Wait(1);
    }
    Up(to, id);
    Wait(1);
}

bool ScriptedInput::WidgetCenter(const std::string& path, glm::vec2& center) const {
    GameObject* o = _scene.Find(path);
    if (!o || !o->ActiveInHierarchy()) return false;
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt) return false;
    // Layout must run before the corners are read, or the centre could come from outdated
    // rectangles.
    EventSystem::Of(_scene).UpdateLayout();
    auto c = rt->GetWorldCorners();
    center = (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
    return true;
}

void ScriptedInput::RunFrame() {
    EventSystem& es = EventSystem::Of(_scene);
    while (!_steps.empty()) {
        Step s = _steps.front();
        // The step is copied and removed before it is sent, so a handler may queue or clear steps
        // meanwhile.
        _steps.pop_front();
        if (s.kind == Step::EndFrame) break;
        switch (s.kind) {
            case Step::Down: es.PointerDown(s.pointerId, s.position); break;
            case Step::Move: es.PointerMove(s.pointerId, s.position); break;
            case Step::Up: es.PointerUp(s.pointerId, s.position); break;
            case Step::EndFrame: break;
        }
    }
}

}  // namespace engine::ui
