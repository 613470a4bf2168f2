/*
 * Keeps one live manager in Instance and plays sounds through a pool of sources that grows on
 * demand. Configure hands over the scene data, Init turns the clip records into a lookup and fills
 * the pool, and PlaySound then draws on both. Music is passed on to the separate music player.
 */
#include "Audio/AudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

// Only stores the data. Init builds the lookup and routes the sources, so clips or a group given
// after it do not reach them.
void AudioManager::Configure(engine::AudioMixerPtr mixer, engine::AudioMixerGroupPtr effectsGroup,
                             MusicManager* music, std::vector<SoundAudioClip> clips) {
    audioMixer = std::move(mixer);
    sfxGroup = std::move(effectsGroup);
    musicPlayer = music;
    soundAudioClips = std::move(clips);
}

void AudioManager::Init() {
    // A second manager removes its own object and leaves the first in charge.
    if (AudioManager* existing = Instance.Get(); existing && existing != this) {
        GetScene().Destroy(&gameObject());
        return;
    }
    if (Instance.Get() == this) return;  // already set up; a second pool would double the sources
    Instance = this;
    _soundAudioClipsDictionary.clear();
    // Several records for one sound collect in one list, from which PlaySound picks at random.
    for (const SoundAudioClip& record : soundAudioClips) _soundAudioClipsDictionary[record.sound].push_back(record.audioClip);
    for (int i = 0; i < _poolSize; ++i) AddPooledSource();
}

engine::AudioSource* AudioManager::AddPooledSource() {
    auto* source = gameObject().AddComponent<engine::AudioSource>();
    source->SetOutputAudioMixerGroup(sfxGroup);
    _audioSourcePool.emplace_back(source);
    return source;
}

void AudioManager::PlaySound(Sound sound, bool randomPitch) {
    auto it = _soundAudioClipsDictionary.find(sound);
    if (it == _soundAudioClipsDictionary.end() || it->second.empty()) return;
    const auto& clips = it->second;
    const engine::AudioClipPtr& clip = clips[size_t(engine::Random::Range(0, int(clips.size())))];

    engine::AudioSource* source = nullptr;
    // Takes the first idle source; handles whose source is gone are skipped. With all ten busy, an
    // eleventh is added and stays in the pool.
    for (const auto& h : _audioSourcePool) {
        engine::AudioSource* s = h.Get();
        if (s && !s->IsPlaying()) {
            source = s;
            break;
        }
    }
    if (!source) source = AddPooledSource();
    source->SetClip(clip);
    // Sources are reused, so the pitch is set every time or the last one would carry over.
    source->SetPitch(randomPitch ? engine::Random::Range(0.95f, 1.05f) : 1.0f);
    source->Play();
}

void AudioManager::PlayMusic(GameMode gameMode) {
    MusicManager* music = musicPlayer.Get();
    if (!music) {
        engine::Log::Error("AudioManager.PlayMusic: no music player for mode {0}.", ToString(gameMode));
        return;
    }
    switch (gameMode) {
        case GameMode::Battle: music->PlayFightMusic(); break;
        case GameMode::Lobby: music->PlayLobbyMusic(); break;
        default: break;
    }
}

void AudioManager::OnDestroy() {
    // A rejected duplicate must not clear the live manager's entry.
    if (Instance.Get() == this) Instance.Reset();
}
