/*
 * Turns one pointer's position into a deflection vector and moves the handle to match. A press
 * claims the pointer and fixes the centre, drags are measured from that centre by Track, and
 * release or disabling goes through Reset. Offsets are divided by the base radius in screen
 * pixels, so the input does not depend on the canvas scale.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Joystick::SetBackground(RectTransform* background) { _background = background; }
void Joystick::SetHandleRect(RectTransform* handle) { _handle = handle; }
RectTransform* Joystick::Background() const { return _background.Get(); }
RectTransform* Joystick::HandleRect() const { return _handle.Get(); }

float Joystick::GetAxis(const std::string& name) const {
    if (name == "Horizontal") return _input.x;
    if (name == "Vertical") return _input.y;
    Log::Warning("Joystick.GetAxis: there is no axis named {0}.", name);
    return 0.0f;
}

glm::vec2 Joystick::Shape(const glm::vec2& raw) const {
    float len = glm::length(raw);
    // The range past the dead zone is not rescaled: with 0.1, a length of 0.05 reads 0 while 0.2
    // stays 0.2.
    if (len <= deadZone || len == 0.0f) return glm::vec2(0.0f);
    if (len > 1.0f) return raw / len;
    return raw;
}

float Joystick::RadiusPixels() const {
    RectTransform* bg = _background.Get();
    if (!bg) bg = GetComponent<RectTransform>();
    if (!bg) return 1.0f;
    Rect r = bg->ScreenRect();
    // At least 1 pixel, so Track does not divide by zero when the base has no size.
    return std::max(std::min(r.width, r.height) * 0.5f, 1.0f);
}

void Joystick::Start() {
    if (RectTransform* bg = _background.Get()) _restPosition = bg->AnchoredPosition();
    if (hideWhenReleased)
        if (RectTransform* bg = _background.Get()) bg->gameObject().SetActive(false);
}

void Joystick::OnPointerDown(PointerEventData& e) {
    // The finger that holds the stick keeps it until released; a second one is ignored.
    if (_pointerId >= 0 && _pointerId != e.pointerId) return;
    _pointerId = e.pointerId;
    RectTransform* bg = _background.Get();
    if (bg) {
        if (hideWhenReleased) bg->gameObject().SetActive(true);
        if (floating) {
            bg->SetWorldPosition(glm::vec3(e.position, 0.0f));
            // Updates the base's layout before its centre is read; with an off-centre pivot that
            // centre is not the touch point.
            bg->ForceUpdateRectTransforms();
        }
        _centerScreen = bg->ScreenCenter();
    } else {
        _centerScreen = e.position;
    }
    Track(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
    if (e.pointerId != _pointerId) return;
    Track(e.position);
}

void Joystick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != _pointerId) return;
    Reset();
}

void Joystick::OnDisable() { Reset(); }

void Joystick::Track(const glm::vec2& screen) {
    float radius = RadiusPixels();
    glm::vec2 raw = (screen - _centerScreen) / radius;
    _input = Shape(raw);
    if (RectTransform* h = _handle.Get()) {
        // Taken from raw, not _input, so the handle still follows the finger inside the dead zone.
        glm::vec2 shown = glm::length(raw) > 1.0f ? raw / glm::length(raw) : raw;
        // The handle moves in the base's reference units.
        RectTransform* bg = _background.Get();
        // A base 100 units wide shown 200 pixels wide has radius 100 for the division above but 50
        // here.
        float refRadius = bg ? std::min(bg->GetRect().width, bg->GetRect().height) * 0.5f : radius;
        h->SetAnchoredPosition(shown * refRadius * handleRange);
    }
}

void Joystick::Reset() {
    _pointerId = -1;
    _input = glm::vec2(0.0f);
    if (RectTransform* h = _handle.Get()) h->SetAnchoredPosition(glm::vec2(0.0f));
    if (RectTransform* bg = _background.Get()) {
        if (floating) bg->SetAnchoredPosition(_restPosition);
        if (hideWhenReleased && !bg->IsDestroyed()) bg->gameObject().SetActive(false);
    }
}

}  // namespace engine::ui
