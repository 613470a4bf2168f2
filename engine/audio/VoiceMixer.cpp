/*
 * Keeps the list of playing voices and mixes them into stereo frames. Start adds a voice and
 * returns its id, through which Change, Stop and the queries find it again. Mix and Advance both
 * move voices with Forward and erase those that have ended, so being in the list is what playing
 * means. One mutex guards the list, the id counter and the output rate; Forward takes no lock and
 * relies on its caller holding it.
 */
#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

VoiceMixer::VoiceMixer(int outputRate) : _outputRate(outputRate > 0 ? outputRate : 48000) {}

int VoiceMixer::OutputRate() const {
    std::lock_guard lock(_mutex);
    return _outputRate;
}

void VoiceMixer::SetOutputRate(int rate) {
    if (rate <= 0) {
        Log::Error("VoiceMixer.SetOutputRate: rate {0} is not positive.", rate);
        return;
    }
    std::lock_guard lock(_mutex);
    _outputRate = rate;
}

// NaN is tested first because std::clamp would hand it back, and a NaN position could not be
// turned into a sample index.
float VoiceMixer::ClampPitch(float pitch) { return std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, MaxPitch); }
float VoiceMixer::ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

VoiceId VoiceMixer::Start(const VoiceSettings& settings) {
    // The other methods rely on this: they use the clip without a null test, and Forward wraps by
    // its length.
    if (!settings.clip || settings.clip->SampleCount() == 0) return {};
    std::lock_guard lock(_mutex);
    Voice v;
    // Incremented before use, so the first id is 1 and 0 stays free to mean no voice.
    v.id = VoiceId{++_nextId};
    v.settings = settings;
    v.settings.pitch = ClampPitch(settings.pitch);
    v.settings.volume = ClampVolume(settings.volume);
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

void VoiceMixer::Change(VoiceId id, const VoiceSettings& settings) {
    std::lock_guard lock(_mutex);
    for (auto& v : _voices) {
        // An id whose voice has ended matches nothing, and the call has no effect. The clip in
        // settings is ignored.
        if (v.id == id) {
            v.settings.volume = ClampVolume(settings.volume);
            v.settings.pitch = ClampPitch(settings.pitch);
            v.settings.loop = settings.loop;
            v.settings.group = settings.group;
            return;
        }
    }
}

void VoiceMixer::Stop(VoiceId id) {
    if (!id) return;
    std::lock_guard lock(_mutex);
    _voices.erase(std::remove_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == id; }),
                  _voices.end());
}

void VoiceMixer::StopAll() {
    std::lock_guard lock(_mutex);
    _voices.clear();
}

bool VoiceMixer::IsPlaying(VoiceId id) const {
    if (!id) return false;
    std::lock_guard lock(_mutex);
    // A voice held at pitch 0 stays in the list and counts as playing.
    for (auto& v : _voices)
        if (v.id == id) return true;
    return false;
}

double VoiceMixer::Position(VoiceId id) const {
    std::lock_guard lock(_mutex);
    for (auto& v : _voices)
        if (v.id == id) return v.position / v.settings.clip->Frequency();
    return 0.0;
}

size_t VoiceMixer::PlayingCount() const {
    std::lock_guard lock(_mutex);
    return _voices.size();
}

std::vector<VoiceInfo> VoiceMixer::Voices() const {
    std::lock_guard lock(_mutex);
    std::vector<VoiceInfo> out;
    out.reserve(_voices.size());
    for (auto& v : _voices) {
        VoiceInfo i;
        i.id = v.id;
        i.clip = v.settings.clip->Name();
        i.group = v.settings.group ? v.settings.group->Name() : std::string();
        i.volume = v.settings.volume;
        i.pitch = v.settings.pitch;
        // The same product as in Mix; change both together.
        i.gain = v.settings.volume * (v.settings.group ? v.settings.group->Gain() : 1.0f);
        i.loop = v.settings.loop;
        i.position = v.position / v.settings.clip->Frequency();
        out.push_back(std::move(i));
    }
    return out;
}

bool VoiceMixer::Forward(Voice& v, double frames) {
    v.position += frames;
    const double length = double(v.settings.clip->SampleCount());
    if (v.position < length) return true;
    if (!v.settings.loop) return false;
    // One move may pass the end several times: from 90, 250 frames in a clip of 100 reach 340 and
    // wrap to 40.
    v.position = std::fmod(v.position, length);
    return true;
}

void VoiceMixer::Advance(double seconds) {
    if (!(seconds > 0.0)) return;
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [&](Voice& v) {
        return !Forward(v, seconds * v.settings.clip->Frequency() * v.settings.pitch);
    });
}

void VoiceMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    // Voices are added onto this silence, which also fills the frames after a voice ends.
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [&](Voice& v) {
        const AudioClip& clip = *v.settings.clip;
        const float gain = v.settings.volume * (v.settings.group ? v.settings.group->Gain() : 1.0f);
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 moves about 0.459 at 48000 Hz.
        const double step = double(v.settings.pitch) * clip.Frequency() / _outputRate;
        const int channels = clip.Channels();
        const int64_t count = clip.SampleCount();
        const float* data = clip.Samples().data();
        for (int f = 0; f < frames; ++f) {
            if (step <= 0.0) break;  // pitch 0 holds the voice where it is
            int64_t i = int64_t(v.position);
            float t = float(v.position - double(i));
            // The neighbour to blend with: past the last frame a loop takes frame 0, while other
            // voices repeat the last frame rather than read beyond the data.
            int64_t j = i + 1 < count ? i + 1 : (v.settings.loop ? 0 : i);
            float l0 = data[i * channels], l1 = data[j * channels];
            // Position 10.25 takes three quarters of frame 10 and one of frame 11. A mono clip
            // feeds both sides.
            float left = l0 + (l1 - l0) * t, right = left;
            if (channels > 1) {
                float r0 = data[i * channels + 1], r1 = data[j * channels + 1];
                right = r0 + (r1 - r0) * t;
            }
            // The sum is not limited here and can exceed 1.
            out[2 * f] += left * gain;
            out[2 * f + 1] += right * gain;
            if (!Forward(v, step)) return true;
        }
        return false;
    });
}

}  // namespace engine
