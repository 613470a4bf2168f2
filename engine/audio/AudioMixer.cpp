/*
 * Keeps the groups in a flat list whose first entry is the master, and a map from parameter names
 * to groups. The constructor makes the master before anything else, because Master() reads the
 * front of the list unchecked. SetFloat and GetFloat go through the map, so they reach a group
 * only after ExposeVolume has named it.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Log.h"

namespace engine {

AudioMixer::AudioMixer(std::string name) : _name(std::move(name)) {
    _groups.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

AudioMixerGroupPtr AudioMixer::AddGroup(const std::string& name, const AudioMixerGroupPtr& parent) {
    // An existing group keeps its own parent; the one passed here is then ignored.
    if (auto existing = FindGroup(name)) return existing;
    auto group = std::make_shared<AudioMixerGroup>(name, parent ? parent : Master());
    _groups.push_back(group);
    return group;
}

AudioMixerGroupPtr AudioMixer::FindGroup(const std::string& name) const {
    for (auto& g : _groups)
        if (g->Name() == name) return g;
    return nullptr;
}

void AudioMixer::ExposeVolume(const std::string& parameter, const AudioMixerGroupPtr& group) {
    if (!group) {
        Log::Error("AudioMixer.ExposeVolume: no group for parameter \"{0}\".", parameter);
        return;
    }
    // Exposing a name again points it at the new group.
    _exposed[parameter] = group;
}

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
    auto it = _exposed.find(parameter);
    if (it == _exposed.end()) {
        Log::Warning("AudioMixer.SetFloat: mixer \"{0}\" exposes no parameter \"{1}\".", _name, parameter);
        return false;
    }
    it->second->SetVolumeDecibels(decibels);
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
    auto it = _exposed.find(parameter);
    if (it == _exposed.end()) return false;
    decibels = it->second->VolumeDecibels();
    return true;
}

}  // namespace engine
