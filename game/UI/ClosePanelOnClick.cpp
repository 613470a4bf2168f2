/*
 * Turns a click that reaches a popup's backdrop into a close through the IPopup on the same
 * object.
 */
#include "UI/ClosePanelOnClick.h"

#include "Audio/AudioManager.h"
#include "UI/IPopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/PointerEventData.h"

void ClosePanelOnClick::OnPointerClick(engine::ui::PointerEventData& e) {
    engine::GameObject* hit = e.PointerCurrentRaycast();
    engine::GameObject& backdrop = gameObject();
    // No hit at all counts as outside; a hit below the backdrop in the tree keeps the popup open.
    if (!hit || hit == &backdrop || !hit->transform().IsChildOf(backdrop.transform())) Close();
}

void ClosePanelOnClick::Close() {
    IPopup* popup = gameObject().GetComponent<IPopup>();
    if (!popup) {
        engine::Log::Error("ClosePanelOnClick.Close: \"{0}\" has no popup to close.", gameObject().Path());
        return;
    }
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
    popup->DestroyPopup();
}
