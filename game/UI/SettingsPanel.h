/*
 * Declares a popup component that keeps no setting values itself: they come in through Show and
 * changes go out to Settings. The owner sets widgets and colours, calls Show, and listens to
 * OnClose to learn that the popup is going away.
 */
#pragma once
// The settings popup: music and sound sliders, the vibration switch, the privacy-policy link, the
// rate button and the version text. Every slider movement applies and stores at once.
#include <string>

#include "UI/IPopup.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class Settings;
class RateUs;

class SettingsPanel : public engine::Component, public IPopup {
public:
    // Raw pointers used just to pass the widgets to SetWidgets, which stores them in handles; a
    // field left null switches off that part.
    struct Widgets {
        engine::ui::Slider* musicSlider = nullptr;
        engine::ui::Slider* soundsSlider = nullptr;
        engine::ui::Button* vibroButton = nullptr;
        engine::ui::Image* vibroSwitchingImage = nullptr;
        engine::ui::RectTransform* handleVibroRect = nullptr;
        engine::ui::Button* closeButton = nullptr;
        engine::ui::Button* privacyButton = nullptr;
        engine::ui::Button* rateUsButton = nullptr;
        engine::ui::Text* versionText = nullptr;
    };
    // Scene data.
    void SetWidgets(const Widgets& widgets);
    void SetColors(const engine::Color& on, const engine::Color& off);
    // The privacy-policy page; only http and https addresses are opened.
    std::string PrivacyPolicy;

    // Needs the widgets to be set before, since it fills and binds them. Either service may be
    // null.
    void Show(Settings* settings, RateUs* rateUs, float musicValue, float soundsValue, bool vibro);

    engine::Event<>& OnClose() override { return _onClose; }
    void Activate() override {}
    void DestroyPopup() override;

    float HandleXSwitching() const { return _handleXSwithcing; }

private:
    void OnMusicChanged(float value);
    void OnSoundsChanged(float value);
    void OnVibroClicked();
    void OnPrivacyClicked();
    void OnRateUsClicked();
    void OnCloseClicked();
    void DrawSwitch(bool on);
    void RefreshRateButton();

    engine::Handle<engine::ui::Slider> _musicSlider, _soundsSlider;
    engine::Handle<engine::ui::Button> vibroButton, closeButton, privacyButton, rateUsButton;
    engine::Handle<engine::ui::Image> _vibroSwitchingImage;
    engine::Handle<engine::ui::RectTransform> _handleVibroRect;
    engine::Handle<engine::ui::Text> _versionText;
    // Used until SetColors is called; they are about the same as the builder's #4caf50 and
    // #73737a.
    engine::Color _onColor{0.30f, 0.69f, 0.31f, 1.0f};
    engine::Color _offColor{0.45f, 0.45f, 0.48f, 1.0f};
    // Distance of the switch handle from the middle, never negative: on is drawn at plus this, off
    // at minus.
    float _handleXSwithcing = 0.0f;
    engine::Handle<Settings> _settings;
    engine::Handle<RateUs> _rateUs;
    engine::Event<> _onClose;
    // True while the listeners are attached, between Show and DestroyPopup.
    bool _bound = false;
};
