#pragma once
// Plays named one-shot sounds on a pool of audio sources routed to the effects group, and the
// music of the current mode.
#include <map>
#include <vector>

#include "GameMode.h"
#include "Audio/MusicPlayer.h"
#include "Audio/Sound.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class AudioManager : public engine::Component {
public:
    struct SoundAudioClip {
        Sound sound;
        engine::AudioClipPtr audioClip;
    };

    static inline engine::Handle<AudioManager> Instance;

    // Scene data, set by the builder before Init.
    void Configure(engine::AudioMixerPtr mixer, engine::AudioMixerGroupPtr effectsGroup, MusicManager* music,
                   std::vector<SoundAudioClip> clips);
    const engine::AudioMixerPtr& AudioMixer() const { return audioMixer; }
    const engine::AudioMixerGroupPtr& SfxGroup() const { return sfxGroup; }
    MusicManager* MusicPlayer() const { return musicPlayer.Get(); }

    void Init();
    void PlaySound(Sound sound, bool randomPitch);
    void PlayMusic(GameMode gameMode);

    size_t PoolSize() const { return _audioSourcePool.size(); }
    static constexpr int _poolSize = 10;

    void OnDestroy() override;

private:
    engine::AudioSource* AddPooledSource();

    engine::AudioMixerPtr audioMixer;
    engine::AudioMixerGroupPtr sfxGroup;
    engine::Handle<MusicManager> musicPlayer;
    std::vector<SoundAudioClip> soundAudioClips;
    std::map<Sound, std::vector<engine::AudioClipPtr>> _soundAudioClipsDictionary;
    std::vector<engine::Handle<engine::AudioSource>> _audioSourcePool;
};
