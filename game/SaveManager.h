#pragma once
// Stand-in for the save store until the real one lands: the bank and settings operations over an
// in-memory cache, with the signatures of the save store's key table.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class SaveManager : public engine::Component {
public:
    static inline engine::Handle<SaveManager> instance;

    void Init() { instance = this; }

    void Bank(bool save, int& money, int& premium, int& keys);
    void Settings(bool save, float& musicVolume, float& soundsVolume, bool& vibro);

    bool HasKey(const std::string& key) const { return _ints.count(key) || _floats.count(key) || _bools.count(key); }
    int GetInt(const std::string& key, int fallback) const;
    float GetFloat(const std::string& key, float fallback) const;
    bool GetBool(const std::string& key, bool fallback) const;
    int StoreCount() const { return _stores; }

private:
    std::map<std::string, int> _ints;
    std::map<std::string, float> _floats;
    std::map<std::string, bool> _bools;
    int _stores = 0;
};
