#pragma once
// The full-screen flash on every hit the player character takes.
#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/ui/Image.h"

class ScreenDamageIndicator : public engine::Component {
public:
    engine::Handle<engine::ui::Image> _damageIndication;
    float _showTime = 0.075f;

    // A new hit inside the flash restarts its wait.
    void PlayDamageIndication();

    void OnDestroy() override;

private:
    void SetShown(bool shown);
    engine::Disposable _disposable;
};
