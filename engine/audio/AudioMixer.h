#pragma once
// A tree of mixer groups under "Master", with named parameters exposed in decibels
// ("MusicVolume" sets the volume of the music group, for instance).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"

namespace engine {

class AudioMixer {
public:
    explicit AudioMixer(std::string name = "Mixer");

    const std::string& Name() const { return _name; }
    const AudioMixerGroupPtr& Master() const { return _groups.front(); }

    // Adds a group under the given parent (the master when null). A name already taken returns
    // the existing group.
    AudioMixerGroupPtr AddGroup(const std::string& name, const AudioMixerGroupPtr& parent = nullptr);
    AudioMixerGroupPtr FindGroup(const std::string& name) const;
    const std::vector<AudioMixerGroupPtr>& Groups() const { return _groups; }

    // Exposes a group's volume under a parameter name.
    void ExposeVolume(const std::string& parameter, const AudioMixerGroupPtr& group);

    // False (and nothing changes) when no parameter has that name.
    bool SetFloat(const std::string& parameter, float decibels);
    bool GetFloat(const std::string& parameter, float& decibels) const;

private:
    std::string _name;
    std::vector<AudioMixerGroupPtr> _groups;
    std::map<std::string, AudioMixerGroupPtr> _exposed;
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;

}  // namespace engine
