#include "UI/RateUsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

void RateUsPanel::DestroyPopup() {
    if (IsDestroyed()) return;  // a second answer in the same frame
    if (_onClose.ListenerCount() > 0) _onClose.Invoke();
    GetScene().Destroy(&gameObject());
}
