#pragma once
#include "Audio/Sound.h"
#include "GameMode.h"
#include "engine/core/Component.h"

class AudioManager : public engine::Component {
public:
    static inline engine::Handle<AudioManager> Instance;
    void Init() { Instance = engine::Handle<AudioManager>(this); }
    void PlayMusic(GameMode) {}
    void PlaySound(Sound, bool) {}
    void* AudioMixer() { return nullptr; }
};
