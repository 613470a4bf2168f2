#pragma once
// The software mixer behind every audio source: playing voices with their clip, position, pitch,
// volume and mixer group. A device backend pulls stereo frames from it on its own thread; the
// headless backend only advances the voices. All members lock, so either thread may call them.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"

namespace engine {

struct VoiceId {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const VoiceId&) const = default;
};

struct VoiceSettings {
    AudioClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    std::shared_ptr<const AudioMixerGroup> group;  // null: straight to the output
};

// What a voice sounds like now, for tests and diagnostics.
struct VoiceInfo {
    VoiceId id;
    std::string clip;
    std::string group;
    float volume = 1.0f;
    float pitch = 1.0f;
    float gain = 1.0f;  // volume times the group chain's gain
    bool loop = false;
    double position = 0.0;  // seconds into the clip
};

class VoiceMixer {
public:
    static constexpr float MaxPitch = 3.0f;

    explicit VoiceMixer(int outputRate = 48000);

    int OutputRate() const;
    void SetOutputRate(int rate);

    // A voice without a clip, or with an empty one, does not start (the id is empty).
    VoiceId Start(const VoiceSettings& settings);
    // Changes volume, pitch, looping and group of a playing voice; the clip and position stay.
    void Change(VoiceId id, const VoiceSettings& settings);
    void Stop(VoiceId id);
    void StopAll();
    bool IsPlaying(VoiceId id) const;
    double Position(VoiceId id) const;
    size_t PlayingCount() const;
    std::vector<VoiceInfo> Voices() const;

    // Writes `frames` interleaved stereo frames (overwriting `out`) and advances the voices.
    void Mix(float* out, int frames);
    // Advances the voices by the given time without producing sound.
    void Advance(double seconds);

private:
    struct Voice {
        VoiceId id;
        VoiceSettings settings;
        double position = 0.0;  // in clip sample frames
    };
    static float ClampPitch(float pitch);
    static float ClampVolume(float volume);
    // Moves a voice on by `frames` clip frames; false when it has ended.
    static bool Forward(Voice& v, double frames);

    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    uint64_t _nextId = 0;
    int _outputRate;
};

}  // namespace engine
