/*
 * Holds the two music clips and switches the single source between them, always looping.
 */
#include "Audio/MusicPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void MusicManager::SetClips(engine::AudioClipPtr lobby, engine::AudioClipPtr fight) {
    lobbyMusic = std::move(lobby);
    fightMusic = std::move(fight);
}

void MusicManager::Play(const engine::AudioClipPtr& clip) {
    engine::AudioSource* source = audioSource.Get();
    if (!source) {
        engine::Log::Error("MusicManager.Play: the music source is missing on \"{0}\".", gameObject().Path());
        return;
    }
    // Asking for the track already playing does not restart it; the same clip on a stopped source
    // does start again.
    if (source->Clip() == clip && source->IsPlaying()) return;
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
}
