#pragma once
// The game's sounds as authored in data/audio.json: the clips (made once per process), the mixer
// layout and the named-sound and music tables that the audio manager is set up from.
#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLibrary.h"

class AudioManager;

class GameAudio {
public:
    // Reads data/audio.json and makes every clip; a second call with the same folder does nothing.
    // False when the file cannot be read.
    static bool Load(const std::filesystem::path& dataDir);
    static bool IsLoaded();

    // Null (with an error logged) for a name the data does not hold, or before Load.
    static engine::AudioClipPtr Clip(const std::string& name);
    static const engine::ClipLibrary& Library();

    // Gives the manager a fresh mixer, its named sounds and a music player on a child object.
    // Call before AudioManager::Init.
    static void SetUp(AudioManager& manager);

    static void ResetForTests();
};
