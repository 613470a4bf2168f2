#include "SaveManager.h"

int SaveManager::GetInt(const std::string& key, int fallback) const {
    auto it = _ints.find(key);
    return it == _ints.end() ? fallback : it->second;
}
float SaveManager::GetFloat(const std::string& key, float fallback) const {
    auto it = _floats.find(key);
    return it == _floats.end() ? fallback : it->second;
}
bool SaveManager::GetBool(const std::string& key, bool fallback) const {
    auto it = _bools.find(key);
    return it == _bools.end() ? fallback : it->second;
}

void SaveManager::Bank(bool save, int& money, int& premium, int& keys) {
    if (save) {
        _ints["money"] = money;
        _ints["premium"] = premium;
        _ints["keys"] = keys;
        ++_stores;
        return;
    }
    money = GetInt("money", 0);
    premium = GetInt("premium", 0);
    keys = GetInt("keys", 0);
}

void SaveManager::Settings(bool save, float& musicVolume, float& soundsVolume, bool& vibro) {
    if (save) {
        _floats["settingsMusic"] = musicVolume;
        _floats["settingsSounds"] = soundsVolume;
        _bools["settingsVibro"] = vibro;
        ++_stores;
        return;
    }
    musicVolume = GetFloat("settingsMusic", musicVolume);
    soundsVolume = GetFloat("settingsSounds", soundsVolume);
    vibro = GetBool("settingsVibro", vibro);
}
