#pragma once
// The small red badge with a count on a lobby button.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class RedNotify : public engine::Component {
public:
    void SetBadge(engine::GameObject* badge, engine::ui::Text* count);

    void Show(int value);
    void Hide();
    // The badge object's own active flag, whatever its parents.
    bool IsActive() const;

private:
    engine::Handle<engine::GameObject> _redNotify;
    engine::Handle<engine::ui::Text> _text;
};
