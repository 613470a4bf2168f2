/*
 * Turns object paths into pointer actions on the scene's ScriptedInput and reports which widgets
 * such actions can reach. Reachable is the shared gate: the path-based actions and the widget
 * listing both ask it for a centre point and for whether that point really hits the object. An
 * action that returns true has only been queued; frames must be stepped, and IsIdle tells when the
 * queue has played out. DragPoints and HoldJoystick skip the hit test.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Automation.h"

#include "engine/core/Log.h"
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

// Gives the object's centre and whether a press there would land on it. A null object is accepted,
// so callers pass the result of Find unchecked. The centre is written even when the hit test then
// fails.
bool Automation::Reachable(GameObject* object, glm::vec2& center) {
    if (!object || !object->ActiveInHierarchy()) return false;
    auto* rt = object->GetComponent<RectTransform>();
    if (!rt) return false;
    EventSystem& es = EventSystem::Of(_scene);
    // Layout is brought up to date first, since both the corners and the raycast depend on it.
    es.UpdateLayout();
    auto c = rt->GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre even for a rotated
    // rectangle.
    center = (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
    // The tap reaches the object when the topmost hit there is the object or lies below it.
    GameObject* hit = es.Raycast(center);
    return hit && hit->transform().IsChildOf(object->transform());
}

bool Automation::Tap(const std::string& path) {
    glm::vec2 c;
    if (!Reachable(_scene.Find(path), c)) {
        Log::Warning("Automation.Tap: {0} cannot be tapped now.", path);
        return false;
    }
    ScriptedInput::Of(_scene).Tap(c);
    return true;
}

bool Automation::PressAndHold(const std::string& path, int frames) {
    glm::vec2 c;
    if (!Reachable(_scene.Find(path), c)) {
        Log::Warning("Automation.PressAndHold: {0} cannot be pressed now.", path);
        return false;
    }
    ScriptedInput::Of(_scene).PressAndHold(c, frames);
    return true;
}

bool Automation::Drag(const std::string& path, const glm::vec2& delta, int frames) {
    glm::vec2 c;
    if (!Reachable(_scene.Find(path), c)) {
        Log::Warning("Automation.Drag: {0} cannot be dragged now.", path);
        return false;
    }
    // Only the starting point was tested; the end may lie over another widget or off the screen.
    ScriptedInput::Of(_scene).Drag(c, c + delta, frames);
    return true;
}

void Automation::DragPoints(const glm::vec2& from, const glm::vec2& to, int frames) {
    ScriptedInput::Of(_scene).Drag(from, to, frames);
}

// Queues a press at the stick's rest point, a move to the wanted deflection, a hold and a release.
// The first active stick is used, and no hit test is made, so something covering it is not
// noticed.
bool Automation::HoldJoystick(float x, float z, int frames) {
    Joystick* stick = nullptr;
    for (Joystick* j : _scene.FindObjectsOfType<Joystick>())
        if (j->IsActiveAndEnabled()) {
            stick = j;
            break;
        }
    if (!stick) {
        Log::Warning("Automation.HoldJoystick: there is no active joystick.");
        return false;
    }
    auto* area = stick->GetComponent<RectTransform>();
    if (!area) return false;
    EventSystem::Of(_scene).UpdateLayout();
    glm::vec2 start = area->ScreenCenter();
    // A fixed stick is pressed at the centre of its background. A floating one, or one without a
    // background, is pressed at the centre of its touch area.
    if (RectTransform* bg = stick->Background(); bg && !stick->floating) start = bg->ScreenCenter();
    float radius = stick->RadiusPixels();
    // Each axis is clamped by itself, so (1, 1) stays a diagonal about 1.41 radii long. With a
    // radius of 80, (0.5, -1) moves the finger by (40, -80) pixels.
    glm::vec2 d(std::clamp(x, -1.0f, 1.0f), std::clamp(z, -1.0f, 1.0f));
    glm::vec2 to = start + d * radius;
    // A separate finger, so a button can be held at the same time.
    const int id = ScriptedInput::FirstPointerId + 1;
    ScriptedInput& in = ScriptedInput::Of(_scene);
    in.Down(start, id);
    in.MoveTo(to, id);
    // Zero or negative frame counts still hold for one frame.
    in.Wait(std::max(frames, 1));
    in.Up(to, id);
    in.Wait(1);
    return true;
}

std::vector<std::string> Automation::ListTappable() {
    std::vector<std::string> out;
    for (const Widget& w : ListTappableWidgets()) out.push_back(w.path);
    return out;
}

std::vector<Automation::Widget> Automation::ListTappableWidgets() {
    std::vector<Widget> out;
    for (Selectable* s : _scene.FindObjectsOfType<Selectable>()) {
        // The cheap state checks come before Reachable, which updates the layout and casts a ray
        // for each widget.
        if (!s->IsActiveAndEnabled() || !s->IsInteractable()) continue;
        glm::vec2 c;
        if (!Reachable(&s->gameObject(), c)) continue;
        Widget w;
        w.path = s->gameObject().Path();
        w.center = c;
        if (auto* rt = s->GetComponent<RectTransform>()) w.size = rt->ScreenRect().Size();
        // The casts look for the specific kinds first; any other Selectable falls through to the
        // generic name. Only sliders and toggles set a value, the rest keep 0.
        if (auto* sl = dynamic_cast<Slider*>(s)) {
            w.kind = "Slider";
            w.value = sl->Value();
        } else if (auto* t = dynamic_cast<Toggle*>(s)) {
            w.kind = "Toggle";
            w.value = t->IsOn() ? 1.0f : 0.0f;
        } else if (dynamic_cast<InputField*>(s)) {
            w.kind = "InputField";
        } else if (dynamic_cast<Button*>(s)) {
            w.kind = "Button";
        } else {
            w.kind = "Selectable";
        }
        out.push_back(std::move(w));
    }
    return out;
}

std::string Automation::DescribeTappable() {
    std::string out;
    // Widget centres count y from the bottom, while the text counts from the top, so y is
    // subtracted from the screen height: at height 720, a centre at y 700 is printed as 20.
    int h = Screen::Height();
    for (const Widget& w : ListTappableWidgets())
        out += fmt::format("{} {} {} {} {} {} {}\n", w.kind, int(std::lround(w.center.x)), int(std::lround(float(h) - w.center.y)),
                           int(std::lround(w.size.x)), int(std::lround(w.size.y)), w.value, w.path);
    return out;
}

bool Automation::Screenshot(const std::string& path) {
    Renderer* r = RenderSystem::Get(_scene);
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    // The dimensions and pixels come from ReadPixels and are used only if it succeeds. The result
    // then is that of WritePng, so false can also mean that the file could not be written.
    if (!r || !r->ReadPixels(w, h, pixels)) {
        Log::Error("Automation.Screenshot: the renderer keeps no pixels, {0} was not written.", path);
        return false;
    }
    return WritePng(path, w, h, pixels);
}

bool Automation::IsIdle() const {
    // A scene without a ScriptedInput service has nothing queued and counts as idle.
    auto* si = _scene.GetService<ScriptedInput>();
    return !si || si->IsIdle();
}

}  // namespace engine::ui
