/*
 * Connects a yes/no question to two caller-supplied actions and closes itself after either answer.
 * Init puts the actions into the button listeners; a press runs the chosen action, plays the click
 * and ends in DestroyPopup, which disconnects both buttons before it raises OnClose.
 */
#include "UI/AreYouSurePanel.h"

#include "Audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

void AreYouSurePanel::SetWidgets(engine::ui::Text* description, engine::ui::Button* yes, engine::ui::Button* no) {
    _description = description;
    yesButton = yes;
    noButton = no;
}

// Adds listeners without removing earlier ones, so it is meant to be called once per popup, after
// SetWidgets.
void AreYouSurePanel::Init(const std::string& description, Action yesAction, Action noAction) {
    if (engine::ui::Text* text = _description.Get()) text->SetText(description);
    if (engine::ui::Button* yes = yesButton.Get())
        yes->onClick.AddListener([this, yesAction] { ClickedYes(yesAction); });
    if (engine::ui::Button* no = noButton.Get()) no->onClick.AddListener([this, noAction] { ClickedNo(noAction); });
}

void AreYouSurePanel::ClickedYes(const Action& action) {
    // The action is a reference into the button's own listener, which DestroyPopup clears, so it
    // has to run before the close.
    if (action) action();
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
    DestroyPopup();
}

void AreYouSurePanel::ClickedNo(const Action& action) {
    if (action) action();
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
    DestroyPopup();
}

void AreYouSurePanel::DestroyPopup() {
    if (IsDestroyed()) return;  // a second press in the same frame
    if (engine::ui::Button* yes = yesButton.Get()) yes->onClick.Clear();
    if (engine::ui::Button* no = noButton.Get()) no->onClick.Clear();
    if (_onClose.ListenerCount() > 0) _onClose.Invoke();
    GetScene().Destroy(&gameObject());
}
