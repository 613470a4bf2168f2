#pragma once
// The player's music and sound volumes and the vibration switch: saved, put on the mixer in
// decibels, and the settings popup opened from the lobby's settings button.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Injector.h"
#include "engine/ui/Button.h"

class UIFactory;
class RateUs;

class Settings : public engine::Component {
public:
    void InjectDependencies(engine::Injector& injector) override;
    void Construct(UIFactory* uiFactory) { _uiFactory = uiFactory; }

    // Scene data: the slider response curve and the lobby's settings button.
    void SetAudioCurve(engine::AnimationCurve curve) { _audioCurve = std::move(curve); }
    void SetButton(engine::ui::Button* settingsButton) { button = settingsButton; }

    void Init(engine::AudioMixerPtr audioMixer, RateUs* rateUs);
    void ChangeMusic(float volume, bool needSave);
    void ChangeSounds(float volume, bool needSave);
    void ChangeVibro();
    void OnClickSettings();
    // Listeners of the ad wrapper's advert-started and advert-shown notifications (subscribed by
    // Init when the wrapper exists); banner adverts change nothing.
    void MusicOff(bool isBanner);
    void MusicOn(bool isBanner);

    float MusicValue() const { return _musicValue; }
    float SoundsValue() const { return _soundsValue; }
    bool Vibro() const { return _vibro; }

    // -80 dB below a curve value of 0, else -80 + range x min(c, 1).
    static float MusicDecibels(float curveValue);
    static float SoundsDecibels(float curveValue);

    // The "audioCurve" keys of data/settings.json; a straight line from 0 to 1 when missing.
    static engine::AnimationCurve LoadAudioCurve(const std::filesystem::path& settingsFile);

    void Start() override;
    void OnDestroy() override;

    static inline const std::string _musicVolume = "MusicVolume";
    static inline const std::string _soundsVolume = "SoundsVolume";

private:
    void SaveData();
    void SubscribeToAds();
    void UnsubscribeFromAds();

    engine::AnimationCurve _audioCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AudioMixerPtr _audioMixer;
    float _musicValue = 1.0f;
    float _soundsValue = 1.0f;
    bool _vibro = true;
    UIFactory* _uiFactory = nullptr;  // bound for the scene's lifetime
    engine::Handle<RateUs> _rateUs;
    engine::Handle<engine::ui::Button> button;
    bool _bound = false;
    std::vector<std::function<void()>> _adUnsubscribe;
};
