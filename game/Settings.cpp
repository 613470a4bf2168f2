/*
 * Keeps the volume and vibration choices in step between the save store, the audio mixer and the
 * shared vibration flag. Init loads and repairs the saved values, Start puts the volumes on the
 * mixer, and later changes go through the Change methods, which can also save. Music is muted when
 * a non-banner advert starts and restored from the stored value when it has been shown. Listeners
 * hold handles, so either side may be destroyed first.
 */
#include "Settings.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Audio/AudioManager.h"
#include "SaveManager.h"
#include "SharedData.h"
#include "UI/RateUs.h"
#include "UI/SettingsPanel.h"
#include "UI/UIFactory.h"
#include "Veskar/AdsManager.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

void Settings::InjectDependencies(engine::Injector& injector) { injector.Call(this, &Settings::Construct); }

// A curve value of 0.5 gives -45 dB for music and -40 dB for sounds; at 1 music tops out at -10 dB
// and sounds at 0 dB.
float Settings::MusicDecibels(float c) { return c < 0.0f ? -80.0f : -80.0f + 70.0f * std::min(c, 1.0f); }
float Settings::SoundsDecibels(float c) { return c < 0.0f ? -80.0f : -80.0f + 80.0f * std::min(c, 1.0f); }

namespace {
// A volume outside 0..1 is taken as the nearest end; one that is not a number as the fresh default.
void ClampVolume(const char* key, float& volume, float fresh) {
    // NaN is tested first because std::clamp would hand it back unchanged. A saved 1.7 becomes 1.
    float clamped = std::isnan(volume) ? fresh : std::clamp(volume, 0.0f, 1.0f);
    if (clamped == volume) return;
    engine::Log::Warning("Settings: the saved \"{0}\" is {1}; it is taken as {2}.", key, volume, clamped);
    volume = clamped;
}
}  // namespace

void Settings::Init(engine::AudioMixerPtr audioMixer, RateUs* rateUs) {
    _audioMixer = std::move(audioMixer);
    _rateUs = rateUs;
    SubscribeToAds();
    if (SaveManager* save = SaveManager::instance.Get()) {
        // Copied before the load, which may overwrite the members; ClampVolume falls back to these
        // for a NaN.
        const float freshMusic = _musicValue, freshSounds = _soundsValue;
        save->Settings(false, _musicValue, _soundsValue, _vibro);
        ClampVolume("settingsMusic", _musicValue, freshMusic);
        ClampVolume("settingsSounds", _soundsValue, freshSounds);
    } else {
        engine::Log::Error("Settings.Init: the save store is not initialised; the defaults stay.");
    }
    SharedData::Vibrate = _vibro;
    // The _bound flag keeps a second Init from adding the click listener twice.
    if (engine::ui::Button* b = button.Get(); b && !_bound) {
        b->onClick.AddListener(this, &Settings::OnClickSettings);
        _bound = true;
    }
}

void Settings::Start() {
    // The mixer takes the loaded volumes only from the first frame on.
    ChangeMusic(_musicValue, false);
    ChangeSounds(_soundsValue, false);
}

void Settings::SaveData() {
    if (SaveManager* save = SaveManager::instance.Get()) save->Settings(true, _musicValue, _soundsValue, _vibro);
}

// Stores the raw slider value and sends the curved one to the mixer, so the stored value can be
// passed in again without applying the curve twice.
void Settings::ChangeMusic(float volume, bool needSave) {
    _musicValue = volume;
    if (_audioMixer) _audioMixer->SetFloat(_musicVolume, MusicDecibels(_audioCurve.Evaluate(volume)));
    if (needSave) SaveData();
}

void Settings::ChangeSounds(float volume, bool needSave) {
    _soundsValue = volume;
    if (_audioMixer) _audioMixer->SetFloat(_soundsVolume, SoundsDecibels(_audioCurve.Evaluate(volume)));
    if (needSave) SaveData();
}

// Flips the shared flag and not _vibro, then writes the result to both, so a flag changed
// elsewhere is what gets toggled.
void Settings::ChangeVibro() {
    bool value = !SharedData::Vibrate;
    _vibro = value;
    SharedData::Vibrate = value;
    SaveData();
}

void Settings::MusicOff(bool isBanner) {
    if (isBanner || !_audioMixer) return;
    // Goes straight to the mixer and leaves _musicValue alone, because MusicOn needs that value to
    // restore the volume and a save during the advert must not store silence.
    _audioMixer->SetFloat(_musicVolume, -80.0f);
}

void Settings::MusicOn(bool isBanner) {
    if (isBanner) return;
    ChangeMusic(_musicValue, false);
}

void Settings::SubscribeToAds() {
    if (!_adUnsubscribe.empty()) return;  // a second Init must not mute twice per advert
    // Asking for the instance when there is none would make a bare wrapper; without one no advert
    // can play, so there is nothing to listen to.
    if (!Veskar::AdsManager::Exist()) return;
    Veskar::AdsManager& ads = Veskar::AdsManager::Instance();
    engine::Handle<Veskar::AdsManager> wrapper(&ads);
    engine::Handle<Settings> self(this);
    auto isBanner = [](const Veskar::AdInfo& info) { return info.AdType == Veskar::EAdType::BANNER; };
    engine::EventToken started = ads.OnAdStarted.AddListener([self, isBanner](const Veskar::AdInfo& info) {
        if (Settings* s = self.Get()) s->MusicOff(isBanner(info));
    });
    engine::EventToken shown = ads.OnAdShown.AddListener([self, isBanner](const Veskar::AdInfo& info) {
        if (Settings* s = self.Get()) s->MusicOn(isBanner(info));
    });
    // Each undo step keeps its own token and a handle to the wrapper, so it does nothing if the
    // wrapper is already gone.
    _adUnsubscribe.push_back([wrapper, started] {
        if (Veskar::AdsManager* a = wrapper.Get()) a->OnAdStarted.RemoveListener(started);
    });
    _adUnsubscribe.push_back([wrapper, shown] {
        if (Veskar::AdsManager* a = wrapper.Get()) a->OnAdShown.RemoveListener(shown);
    });
}

void Settings::UnsubscribeFromAds() {
    for (auto& undo : _adUnsubscribe) undo();
    // Emptying the list also lets a later Init subscribe again.
    _adUnsubscribe.clear();
}

void Settings::OnClickSettings() {
    if (!_uiFactory) {
        engine::Log::Error("Settings.OnClickSettings: no popup factory was injected.");
        return;
    }
    // The callback holds a handle in place of this, so it stays harmless if the component is gone
    // when it runs. It reads the volumes at that moment, so the panel opens with the current
    // values.
    engine::Handle<Settings> self(this);
    _uiFactory->CreatePopup(
        PopupsName::Settings,
        [self](IPopup* popup) {
            Settings* s = self.Get();
            if (auto* panel = dynamic_cast<SettingsPanel*>(popup); panel && s)
                panel->Show(s, s->_rateUs.Get(), s->_musicValue, s->_soundsValue, s->_vibro);
        },
        true, false);
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
}

void Settings::OnDestroy() {
    UnsubscribeFromAds();
    if (engine::ui::Button* b = button.Get(); b && _bound) b->onClick.RemoveListener(this, &Settings::OnClickSettings);
    _bound = false;
}

engine::AnimationCurve Settings::LoadAudioCurve(const std::filesystem::path& settingsFile) {
    // An unreadable file becomes a null JSON value, fails the is_object test below and ends in the
    // straight-line fallback.
    nlohmann::json data = engine::JsonReader::ReadFile(settingsFile).value_or(nlohmann::json());
    std::vector<glm::vec2> keys;
    if (data.is_object() && data.contains("audioCurve") && data["audioCurve"].is_array())
        for (const auto& k : data["audioCurve"])
            if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number())
                keys.push_back({k[0].get<float>(), k[1].get<float>()});
    // Malformed keys are dropped without a message: [[0, 0], [0.5, "x"], [1, 1]] keeps two keys.
    // The fallback applies when none survive.
    if (keys.empty()) {
        engine::Log::Error("Settings.LoadAudioCurve: {0} has no \"audioCurve\" keys; the volume follows the slider.",
                           settingsFile.string());
        return engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    }
    return engine::AnimationCurve(keys, engine::TangentMode::Linear);
}
