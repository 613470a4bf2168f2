#pragma once
// Pointer input from a script, for headless runs and automation: presses, holds, drags and
// releases at screen points (pixels, origin bottom-left) or on widgets by object path. Steps run
// one per frame in the input phase, ahead of the event system.
#include <deque>
#include <string>

#include "engine/core/Scene.h"

namespace engine::ui {

class ScriptedInput : public SceneService {
public:
    explicit ScriptedInput(Scene& scene);
    ~ScriptedInput() override;
    static ScriptedInput& Of(Scene& scene);

    // Scripted pointers use ids from 100 up, clear of the mouse and of real fingers.
    static constexpr int FirstPointerId = 100;

    // Press and release on the same frame pair: down this frame, up the next.
    void Tap(const glm::vec2& screen, int pointerId = FirstPointerId);
    // Down, held for the frames given, then up.
    void PressAndHold(const glm::vec2& screen, int frames, int pointerId = FirstPointerId);
    // Down at from, moves in equal steps over the frames, up at to.
    void Drag(const glm::vec2& from, const glm::vec2& to, int frames, int pointerId = FirstPointerId);
    // Low-level steps.
    void Down(const glm::vec2& screen, int pointerId = FirstPointerId);
    void MoveTo(const glm::vec2& screen, int pointerId = FirstPointerId);
    void Up(const glm::vec2& screen, int pointerId = FirstPointerId);
    void Wait(int frames);

    // Centre of a widget by object path, after a layout pass; false when missing or inactive.
    bool WidgetCenter(const std::string& path, glm::vec2& center) const;

    bool IsIdle() const { return _steps.empty(); }
    size_t PendingSteps() const { return _steps.size(); }
    void ClearSteps() { _steps.clear(); }

    // Runs the steps due this frame (the input hook calls it).
    void RunFrame();

private:
    struct Step {
        enum Kind { Down, Move, Up, EndFrame } kind;
        int pointerId;
        glm::vec2 position;
    };
    Scene& _scene;
    HookId _hook;
    std::deque<Step> _steps;
};

}  // namespace engine::ui
