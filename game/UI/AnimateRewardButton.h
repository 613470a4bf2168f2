#pragma once
// The lobby's out-of-keys ad button: while shown, its rays turn and the whole button pulses.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class AnimateRewardButton : public engine::Component {
public:
    // Scene data.
    engine::Handle<engine::ui::Button> adButton;
    engine::Handle<engine::GameObject> _rotationTransform;
    engine::Handle<engine::GameObject> _rootTransform;
    engine::Handle<engine::ui::Text> _buttonTextTMP;

    // Shows (with the text) or hides the button's object.
    void Show(bool show, const std::string& text);
    void SetText(const std::string& text);
    void InteractableButtons(bool interactable);

    bool Animating() const { return _rotation.IsActive() || _pulse.IsActive(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Tween _rotation;
    engine::Tween _pulse;
};
