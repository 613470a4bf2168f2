#pragma once
// MusicManager: the one music source, switched between the lobby and the fight loop.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class MusicManager : public engine::Component {
public:
    void SetAudioSource(engine::AudioSource* source) { audioSource = source; }
    engine::AudioSource* AudioSource() const { return audioSource.Get(); }
    void SetClips(engine::AudioClipPtr lobby, engine::AudioClipPtr fight);

    // Starts the loop from its beginning unless it is already the one playing.
    void PlayLobbyMusic() { Play(lobbyMusic); }
    void PlayFightMusic() { Play(fightMusic); }

private:
    void Play(const engine::AudioClipPtr& clip);

    engine::Handle<engine::AudioSource> audioSource;
    engine::AudioClipPtr lobbyMusic;
    engine::AudioClipPtr fightMusic;
};
