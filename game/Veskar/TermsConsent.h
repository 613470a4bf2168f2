#pragma once
// The consent step before the ad service starts: a device preference remembers that the user
// accepted the terms; until then the terms panel is shown on the scene's canvas and the step
// waits for its accept button.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace Veskar {

class TermsPanel;

class TermsConsent : public engine::Component {
public:
    static constexpr const char* UserAcceptTermsKey = "UserAcceptTerms";
    static constexpr const char* PanelTemplate = "TermsPanel";

    // Finds the canvas the panel goes on; null when the scene has none.
    using CanvasFinder = std::function<engine::Transform*(engine::Scene&)>;
    static void SetCanvasFinder(CanvasFinder finder);

    // Calls onAccepted at once when the terms were accepted before, else once the panel's accept
    // button is pressed. A second run while one waits replaces the waiting callback.
    void Run(std::function<void()> onAccepted);
    bool Waiting() const { return bool(_onAccepted); }
    TermsPanel* Panel() const;

    void OnDestroy() override;

private:
    void HandleAccepted();

    std::function<void()> _onAccepted;
    engine::Handle<TermsPanel> _panel;
    engine::EventToken _acceptToken;
};

}  // namespace Veskar
