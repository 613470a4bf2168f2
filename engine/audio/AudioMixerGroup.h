#pragma once
// One bus of an audio mixer. Its volume is in decibels; the gain it applies is its own times its
// parent's. Read from the mixing thread, so the volume is atomic.
#include <atomic>
#include <memory>
#include <string>

namespace engine {

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, std::shared_ptr<const AudioMixerGroup> parent);

    const std::string& Name() const { return _name; }
    const std::shared_ptr<const AudioMixerGroup>& Parent() const { return _parent; }

    float VolumeDecibels() const { return _decibels.load(std::memory_order_relaxed); }
    void SetVolumeDecibels(float decibels);
    // This group's gain times every ancestor's.
    float Gain() const;

    // gain = 10^(dB / 20)
    static float DecibelsToGain(float decibels);

private:
    std::string _name;
    std::shared_ptr<const AudioMixerGroup> _parent;
    std::atomic<float> _decibels{0.0f};
    std::atomic<float> _gain{1.0f};
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

}  // namespace engine
