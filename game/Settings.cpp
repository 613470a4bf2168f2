#include "Settings.h"

#include <algorithm>

#include "Audio/AudioManager.h"
#include "SaveManager.h"
#include "SharedData.h"
#include "UI/RateUs.h"
#include "UI/UIFactory.h"
#include "engine/core/Log.h"

void Settings::InjectDependencies(engine::Injector& injector) { injector.Call(this, &Settings::Construct); }

float Settings::MusicDecibels(float c) { return c < 0.0f ? -80.0f : -80.0f + 70.0f * std::min(c, 1.0f); }
float Settings::SoundsDecibels(float c) { return c < 0.0f ? -80.0f : -80.0f + 80.0f * std::min(c, 1.0f); }

void Settings::Init(engine::AudioMixerPtr audioMixer, RateUs* rateUs) {
    _audioMixer = std::move(audioMixer);
    _rateUs = rateUs;
    if (SaveManager* save = SaveManager::instance.Get())
        save->Settings(false, _musicValue, _soundsValue, _vibro);
    else
        engine::Log::Error("Settings.Init: the save store is not initialised; the defaults stay.");
    SharedData::Vibrate = _vibro;
    _initialised = true;
}

void Settings::Start() {
    // The mixer takes the loaded volumes only from the first frame on.
    ChangeMusic(_musicValue, false);
    ChangeSounds(_soundsValue, false);
}

void Settings::SaveData() {
    if (SaveManager* save = SaveManager::instance.Get()) save->Settings(true, _musicValue, _soundsValue, _vibro);
}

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

void Settings::ChangeVibro() {
    bool value = !SharedData::Vibrate;
    _vibro = value;
    SharedData::Vibrate = value;
    SaveData();
}

void Settings::MusicOff(bool isBanner) {
    if (isBanner || !_audioMixer) return;
    _audioMixer->SetFloat(_musicVolume, -80.0f);
}

void Settings::MusicOn(bool isBanner) {
    if (isBanner) return;
    ChangeMusic(_musicValue, false);
}

void Settings::OnClickSettings() {
    if (!_uiFactory) {
        engine::Log::Error("Settings.OnClickSettings: no popup factory was injected.");
        return;
    }
    _uiFactory->CreatePopup(PopupsName::Settings, [this](IPopup*) {}, true, false);
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
}

void Settings::OnDestroy() {}
