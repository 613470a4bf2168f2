/*
 * Turns the joystick's two axes into a vector on the ground plane and lights the highlight of the
 * quadrant it points to, answering zero while switched off.
 */
#include "Battle/Player/TouchControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void TouchControls::Start() {
    if (!_joystick) engine::Log::Error("TouchControls: no joystick is set; the controls answer zero.");
}

glm::vec3 TouchControls::GetMoveVector() {
    engine::ui::Joystick* stick = _joystick.Get();
    if (!_active || !stick) return glm::vec3(0.0f);
    return {stick->GetAxis(_horizontalAxis), 0.0f, stick->GetAxis(_verticalAxis)};
}

// More than a query: it also moves the highlight, so it needs the zero vector too, which puts the
// light out.
bool TouchControls::IsControls(const glm::vec3& moveVector) {
    if (!_active) return false;
    bool control = moveVector.x != 0.0f || moveVector.z != 0.0f;
    DirectionMoves(moveVector, control);
    return control;
}

void TouchControls::DirectionMoves(const glm::vec3& v, bool isControls) {
    // Ignores -1, so callers can pass the last index even when nothing is lit.
    auto light = [this](int index, bool on) {
        if (index < 0 || index >= int(_movesJoystics.size())) return;
        if (auto* image = _movesJoystics[size_t(index)].Get()) image->SetEnabled(on);
    };
    if (!isControls) {
        light(_lastDirectionJoystick, false);
        _lastDirectionJoystick = -1;
        return;
    }
    // (0.5, 0.5) gives 0, (0.5, -0.5) gives 1, (-0.5, -0.5) gives 2 and (-0.5, 0.5) gives 3; an
    // axis at exactly 0 counts as negative.
    int index = v.x > 0.0f ? (v.z > 0.0f ? 0 : 1) : (v.z > 0.0f ? 3 : 2);
    if (index == _lastDirectionJoystick) return;
    light(_lastDirectionJoystick, false);
    light(index, true);
    _lastDirectionJoystick = index;
}

void TouchControls::SetWidgets(bool on) {
    if (auto* stick = _joystick.Get()) stick->SetEnabled(on);
    if (auto* canvas = _canvas.Get()) canvas->SetEnabled(on);
}

void TouchControls::Enable() {
    _active = true;
    SetWidgets(true);
}

void TouchControls::Disable() {
    _active = false;
    SetWidgets(false);
}
