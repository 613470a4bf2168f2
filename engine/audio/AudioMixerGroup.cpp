/*
 * Stores each volume both in decibels and as a ready gain, so Gain only multiplies up the parent
 * chain: -20 dB under a -20 dB parent gives 0.1 * 0.1 = 0.01.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <cmath>

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<const AudioMixerGroup> parent)
    : _name(std::move(name)), _parent(std::move(parent)) {}

float AudioMixerGroup::DecibelsToGain(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

void AudioMixerGroup::SetVolumeDecibels(float decibels) {
    // NaN becomes 0 dB, a gain of 1, instead of spreading through the product to every group
    // below.
    if (std::isnan(decibels)) decibels = 0.0f;
    _decibels.store(decibels, std::memory_order_relaxed);
    _gain.store(DecibelsToGain(decibels), std::memory_order_relaxed);
}

float AudioMixerGroup::Gain() const {
    float gain = _gain.load(std::memory_order_relaxed);
    for (const AudioMixerGroup* g = _parent.get(); g; g = g->_parent.get()) gain *= g->_gain.load(std::memory_order_relaxed);
    return gain;
}

}  // namespace engine
