#pragma once
// The terms panel: the game's terms and privacy note with one accept button.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Scene;
class Transform;
class GameObject;
}  // namespace engine

namespace Veskar {

class TermsPanel : public engine::Component {
public:
    static constexpr const char* Title = "Terms of use";
    static constexpr const char* Text =
        "To keep the game free we show ads. By continuing you accept the terms of use and the privacy policy.";
    static constexpr const char* AcceptLabel = "Accept";

    engine::Event<> OnAccept;

    // What the accept button does.
    void Accept();

    // Builds the panel under the given parent (the template registered as "TermsPanel").
    static engine::GameObject* Build(engine::Scene& scene, engine::Transform* parent);
    static void RegisterTemplate();

private:
    bool _accepted = false;
};

}  // namespace Veskar
