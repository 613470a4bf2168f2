#pragma once
// Makes clips from short JSON descriptions: layers of oscillators and noise with pitch sweeps,
// envelopes and a low-pass filter (effects), or note patterns on a tempo grid (music).
//
//   {"duration": 0.12, "layers": [{"wave": "square", "freq": 900, "freqEnd": 300, "gain": 0.5,
//                                  "attack": 0.002, "decay": 0.04}]}
//   "seamless": true makes an effect that loops without a seam (give its layers no attack).
//   {"tempo": 110, "stepsPerBeat": 2, "tracks": [{"wave": "triangle", "notes": "C4 - E4 G4:2", ...}]}
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipSynth {
public:
    // Null after logging when the description is unusable.
    static std::shared_ptr<AudioClip> Synthesize(const std::string& name, const nlohmann::json& description,
                                                 int sampleRate);

    // "A4" = 440 Hz; sharps with '#', flats with 'b'. Returns 0 for anything else.
    static float NoteFrequency(const std::string& note);
};

}  // namespace engine
