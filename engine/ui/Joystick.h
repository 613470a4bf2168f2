#pragma once
// The on-screen joystick. Its own rectangle is the touch area; with floating on, the base appears
// where the finger lands. The handle follows the finger up to handleRange times the base radius;
// deflections inside the dead zone read as zero. Axes "Horizontal" and "Vertical" are in [-1, 1].
// Releasing, or disabling the joystick, returns it to zero.
#include <string>

#include "engine/ui/EventInterfaces.h"

namespace engine::ui {

class RectTransform;

class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    bool floating = true;
    float handleRange = 1.0f;
    float deadZone = 0.1f;  // fraction of the full deflection
    bool hideWhenReleased = false;

    // Base and handle images; the base's rectangle sets the radius.
    void SetBackground(RectTransform* background);
    void SetHandleRect(RectTransform* handle);
    RectTransform* Background() const;
    RectTransform* HandleRect() const;

    float Horizontal() const { return _input.x; }
    float Vertical() const { return _input.y; }
    glm::vec2 Direction() const { return _input; }
    // "Horizontal" or "Vertical"; other names are logged and read as 0.
    float GetAxis(const std::string& name) const;
    bool IsHeld() const { return _pointerId >= 0; }

    // Applies the dead zone and the unit clamp to a raw deflection (in base radii).
    glm::vec2 Shape(const glm::vec2& raw) const;
    // Base radius in screen pixels.
    float RadiusPixels() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override;
    void Start() override;

private:
    void Track(const glm::vec2& screen);
    void Reset();
    engine::Handle<RectTransform> _background;
    engine::Handle<RectTransform> _handle;
    glm::vec2 _input{0.0f};
    glm::vec2 _centerScreen{0.0f};
    glm::vec2 _restPosition{0.0f};
    int _pointerId = -1;
};

}  // namespace engine::ui
