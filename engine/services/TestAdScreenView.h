#pragma once
// Draws the local service's "TEST AD" screen: a canvas above every other, filled edge to edge so
// that no tap reaches the game below, with the placement, the countdown, a finish button that
// wakes up when the countdown has run out and a close button.
#include <memory>

#include "engine/core/Component.h"
#include "engine/services/TestAdScreen.h"

namespace engine {
class Scene;
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui

class TestAdScreenView : public Component {
public:
    static constexpr const char* ObjectName = "TestAdScreen";
    static constexpr int SortingOrder = 32000;

    // A root object of its own; held pointers are released so that nothing below stays pressed.
    static GameObject* Build(Scene& scene, std::weak_ptr<TestAdScreen> screen);

    void Update() override;

private:
    void Refresh();
    void OnFinish();
    void OnClose();

    std::weak_ptr<TestAdScreen> _screen;
    Handle<ui::Text> _countdown;
    Handle<ui::Button> _finish;
};

}  // namespace engine
