#pragma once
// The medkit station: it grows into view, and while the player character stands inside its
// trigger a slider fills; full, the station goes and the global medkit event is raised.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace engine::ui {
class Canvas;
class Slider;
}  // namespace engine::ui

class BattleInteract : public engine::Component {
public:
    // Set by the template.
    engine::Handle<engine::ui::Canvas> _canvas;
    engine::Handle<engine::ui::Slider> _slider;
    engine::Handle<engine::GameObject> _modelTransform;
    float _fillRate = 0.5f;

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDestroy() override;

    float Fill() const;

private:
    void ResetFill();

    engine::Tween _tween;
    double _lastFillStep = -1.0;
};
