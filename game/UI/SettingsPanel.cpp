/*
 * Connects the settings popup's widgets to Settings and RateUs. SetWidgets and SetColors come
 * first, then Show fills in the values and binds the listeners; from there each widget event goes
 * to its handler, which forwards the change and redraws what depends on it. DestroyPopup undoes
 * the binding, tells the close listeners and destroys the object. Widgets and services are checked
 * at every use, so a missing one only disables its own part.
 */
#include "UI/SettingsPanel.h"

#include <cmath>

#include "Audio/AudioManager.h"
#include "Settings.h"
#include "SharedData.h"
#include "UI/RateUs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"

namespace {
void Click() {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
}
}  // namespace

void SettingsPanel::SetWidgets(const Widgets& w) {
    _musicSlider = w.musicSlider;
    _soundsSlider = w.soundsSlider;
    vibroButton = w.vibroButton;
    _vibroSwitchingImage = w.vibroSwitchingImage;
    _handleVibroRect = w.handleVibroRect;
    closeButton = w.closeButton;
    privacyButton = w.privacyButton;
    rateUsButton = w.rateUsButton;
    _versionText = w.versionText;
}

void SettingsPanel::SetColors(const engine::Color& on, const engine::Color& off) {
    _onColor = on;
    _offColor = off;
}

void SettingsPanel::Show(Settings* settings, RateUs* rateUs, float musicValue, float soundsValue, bool vibro) {
    _settings = settings;
    _rateUs = rateUs;
    // Filled before the listeners are bound, so opening the panel stores nothing.
    if (auto* s = _musicSlider.Get()) s->SetValueWithoutNotify(musicValue);
    if (auto* s = _soundsSlider.Get()) s->SetValueWithoutNotify(soundsValue);
    // Listeners are added once however often Show is called; a second set would make one tap act
    // twice. Each one added here needs its removal in DestroyPopup.
    if (!_bound) {
        if (auto* s = _musicSlider.Get()) s->onValueChanged.AddListener(this, &SettingsPanel::OnMusicChanged);
        if (auto* s = _soundsSlider.Get()) s->onValueChanged.AddListener(this, &SettingsPanel::OnSoundsChanged);
        if (auto* b = closeButton.Get()) b->onClick.AddListener(this, &SettingsPanel::OnCloseClicked);
        if (auto* b = privacyButton.Get()) b->onClick.AddListener(this, &SettingsPanel::OnPrivacyClicked);
        if (auto* b = rateUsButton.Get()) b->onClick.AddListener(this, &SettingsPanel::OnRateUsClicked);
        if (auto* b = vibroButton.Get()) b->onClick.AddListener(this, &SettingsPanel::OnVibroClicked);
        _bound = true;
    }
    RefreshRateButton();
    // The handle's distance from the middle is read from the layout, so this must precede
    // DrawSwitch. The absolute value makes a repeated Show work on either side: a handle at -24
    // gives 24, and is then drawn at 24 for on or -24 for off.
    if (auto* handle = _handleVibroRect.Get()) _handleXSwithcing = std::fabs(handle->AnchoredPosition().x);
    if (auto* text = _versionText.Get()) text->SetText("v" + engine::Application::Version());
    DrawSwitch(vibro);
}

void SettingsPanel::RefreshRateButton() {
    RateUs* rateUs = _rateUs.Get();
    // Hidden only when RateUs is there and reports IsLoveIt; without a RateUs the button stays
    // visible.
    if (engine::ui::Button* b = rateUsButton.Get()) b->gameObject().SetActive(!(rateUs && rateUs->IsLoveIt()));
}

void SettingsPanel::DrawSwitch(bool on) {
    if (auto* image = _vibroSwitchingImage.Get()) image->color = on ? _onColor : _offColor;
    if (auto* handle = _handleVibroRect.Get()) {
        glm::vec2 p = handle->AnchoredPosition();
        handle->SetAnchoredPosition({on ? _handleXSwithcing : -_handleXSwithcing, p.y});
    }
}

void SettingsPanel::OnMusicChanged(float value) {
    if (Settings* s = _settings.Get()) s->ChangeMusic(value, true);
}

void SettingsPanel::OnSoundsChanged(float value) {
    if (Settings* s = _settings.Get()) s->ChangeSounds(value, true);
}

void SettingsPanel::OnVibroClicked() {
    if (Settings* s = _settings.Get()) s->ChangeVibro();
    // Draws the shared value after the change instead of flipping a local copy, so the switch
    // shows the actual state even when Settings is gone and nothing changed.
    DrawSwitch(SharedData::Vibrate);
}

void SettingsPanel::OnPrivacyClicked() {
    // Refuses anything but http and https, and starts the browser without a shell.
    engine::Application::OpenURL(PrivacyPolicy);
    Click();
}

void SettingsPanel::OnRateUsClicked() {
    if (RateUs* r = _rateUs.Get()) r->RateUsFromSettings();
    // The call above may have changed the answer, which decides whether the button stays.
    RefreshRateButton();
    Click();
}

void SettingsPanel::OnCloseClicked() {
    DestroyPopup();
    // Uses only the AudioManager and nothing of the panel, so it can follow the destruction.
    Click();
}

void SettingsPanel::DestroyPopup() {
    if (IsDestroyed()) return;  // a second tap in the same frame
    if (auto* s = _musicSlider.Get()) s->onValueChanged.RemoveListener(this, &SettingsPanel::OnMusicChanged);
    if (auto* s = _soundsSlider.Get()) s->onValueChanged.RemoveListener(this, &SettingsPanel::OnSoundsChanged);
    if (auto* b = closeButton.Get()) b->onClick.RemoveListener(this, &SettingsPanel::OnCloseClicked);
    if (auto* b = privacyButton.Get()) b->onClick.RemoveListener(this, &SettingsPanel::OnPrivacyClicked);
    if (auto* b = rateUsButton.Get()) b->onClick.RemoveListener(this, &SettingsPanel::OnRateUsClicked);
    if (auto* b = vibroButton.Get()) b->onClick.RemoveListener(this, &SettingsPanel::OnVibroClicked);
    _bound = false;
    // Invoked before the destruction is requested, while the panel can still be used by its
    // listeners.
    if (_onClose.ListenerCount() > 0) _onClose.Invoke();
    GetScene().Destroy(&gameObject());
}
