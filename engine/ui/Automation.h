#pragma once
// What the automation driver does with the interface: tap, hold and drag widgets by object path,
// hold the joystick at a deflection, list what can be tapped, take a screenshot. Actions are
// queued on the scene's scripted input and play out as frames are stepped.
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine::ui {

class Automation {
public:
    explicit Automation(Scene& scene) : _scene(scene) {}

    // False (logged) when the object is missing, inactive or not under any hit at its centre.
    bool Tap(const std::string& path);
    bool PressAndHold(const std::string& path, int frames);
    bool Drag(const std::string& path, const glm::vec2& screenDelta, int frames);
    void DragPoints(const glm::vec2& from, const glm::vec2& to, int frames);
    // Holds the scene's first active joystick at (x, z) in [-1, 1] for the frames given.
    bool HoldJoystick(float x, float z, int frames);

    // Paths of active, interactable buttons, toggles, sliders and input fields that a tap at
    // their centre would reach now.
    std::vector<std::string> ListTappable();
    struct Widget {
        std::string path;
        std::string kind;  // "Button", "Toggle", "Slider", "InputField", "ScrollView", "Joystick"...
        glm::vec2 center{0.0f};  // screen pixels, origin bottom-left
        glm::vec2 size{0.0f};
        float value = 0.0f;  // slider value, toggle 0/1
    };
    // The same widgets with where they are and what they hold.
    std::vector<Widget> ListTappableWidgets();
    // One widget a line: "kind x y width height value path", x and y from the top-left corner
    // in window pixels (what xdotool clicks).
    std::string DescribeTappable();
    // Writes the last drawn frame as PNG; false when the renderer keeps no pixels.
    bool Screenshot(const std::string& path);

    bool IsIdle() const;

private:
    bool Reachable(GameObject* object, glm::vec2& center);
    Scene& _scene;
};

}  // namespace engine::ui
