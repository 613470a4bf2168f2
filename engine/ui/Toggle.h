#pragma once
// An on/off control. Drawn either as a check graphic shown while on, or as a switch: a
// background tinted onColor/offColor and a handle at +handleOffset (on) or -handleOffset (off).
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    // Check style.
    void SetGraphic(Graphic* g) { _graphic = g; Refresh(); }
    // Switch style.
    void SetSwitch(Graphic* background, RectTransform* handle, float handleOffset, const Color& onColor,
                   const Color& offColor);

    void OnPointerClick(PointerEventData& e) override;
    void Start() override;

private:
    void Refresh();
    bool _isOn = false;
    Handle<Graphic> _graphic;
    Handle<Graphic> _background;
    Handle<RectTransform> _handle;
    float _handleOffset = 0.0f;
    Color _onColor{0.3f, 0.8f, 0.3f, 1.0f};
    Color _offColor{0.5f, 0.5f, 0.5f, 1.0f};
};

}  // namespace engine::ui
