/*
 * Turns a JSON description into a mono clip of float samples. Synthesize checks the rate and hands
 * the description to Pattern when it has "tracks", else to Effect. Both read oscillator settings
 * with ReadVoice, add their tones into one zeroed buffer with Render, and let Limit bring down the
 * peak before the buffer moves into the clip. Noise is seeded from the clip's name and drawn in
 * rendering order, so reordering layers, tracks or notes that use noise changes the samples. JSON
 * type errors thrown on the way end up in Synthesize, which returns null.
 */
#include "engine/audio/ClipSynth.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kMaxSeconds = 60.0;  // a typo in a description must not allocate gigabytes

enum class Wave { Sine, Square, Saw, Triangle, Noise };

bool ParseWave(const std::string& s, Wave& w) {
    if (s == "sine") w = Wave::Sine;
    else if (s == "square") w = Wave::Square;
    else if (s == "saw") w = Wave::Saw;
    else if (s == "triangle") w = Wave::Triangle;
    else if (s == "noise") w = Wave::Noise;
    else return false;
    return true;
}

// Clips must come out the same on every start and must not draw from the game's random stream,
// so noise has its own fixed generator.
struct Noise {
    uint32_t state;
    // The state must not be zero: shifts and xors would keep it at zero, and the noise would be a
    // constant -1.
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1 to 1: a state of 2147483648 gives 0.
        return float(state) / 2147483648.0f - 1.0f;
    }
};

// FNV-1a, written out because std::hash may give other values with another standard library, and
// the noise would change with it.
uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

float Oscillator(Wave wave, double phase, Noise& noise) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return float(std::sin(kTwoPi * p));
        case Wave::Square: return p < 0.5 ? 1.0f : -1.0f;
        case Wave::Saw: return float(2.0 * p - 1.0);
        case Wave::Triangle: return float(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Wave::Noise: return noise.Next();
    }
    return 0.0f;
}

struct Voice {
    Wave wave = Wave::Sine;
    double freq = 440.0, freqEnd = 440.0;
    double gain = 0.5;
    double attack = 0.005, decay = 0.0;  // decay: time constant of the exponential fall (0 = none)
    double lowpass = 0.0, lowpassEnd = 0.0;  // cut-off in Hz (0 = no filter)
};

// Missing keys take defaults, and an end value defaults to its start value, which means no sweep.
// A value of the wrong type makes nlohmann's value() throw, which Synthesize catches.
bool ReadVoice(const std::string& clip, const nlohmann::json& j, Voice& v) {
    std::string wave = j.value("wave", std::string("sine"));
    if (!ParseWave(wave, v.wave)) {
        Log::Error("ClipSynth.Synthesize: clip \"{0}\" names the unknown wave \"{1}\".", clip, wave);
        return false;
    }
    v.freq = j.value("freq", 440.0);
    v.freqEnd = j.value("freqEnd", v.freq);
    v.gain = j.value("gain", 0.5);
    v.attack = std::max(0.0, j.value("attack", 0.005));
    v.decay = std::max(0.0, j.value("decay", 0.0));
    v.lowpass = std::max(0.0, j.value("lowpass", 0.0));
    v.lowpassEnd = std::max(0.0, j.value("lowpassEnd", v.lowpass));
    return true;
}

// Adds one enveloped, swept, filtered tone of `length` seconds at `start` seconds. Sweeps and
// decays are stepped by a constant factor per sample: start-up makes every clip of the game.
void Render(std::vector<float>& out, int rate, double start, double length, const Voice& v, Noise& noise,
            double freqOverride = 0.0) {
    if (length <= 0.0) return;
    const int64_t first = int64_t(start * rate);
    // Cuts the tone at the end of the buffer; a start beyond the end gives a count of zero or
    // less. Callers pass a start of at least 0, so first is a valid index.
    const int64_t count = std::min<int64_t>(int64_t(length * rate), int64_t(out.size()) - first);
    if (count <= 0) return;
    // A note's pitch replaces both ends of the sweep, so the notes of a pattern hold a steady
    // frequency.
    const double f0 = freqOverride > 0.0 ? freqOverride : v.freq;
    const double f1 = freqOverride > 0.0 ? freqOverride : v.freqEnd;
    // Exponential sweeps sound even across octaves; a sweep through 0 Hz is linear.
    const bool exponential = f0 > 0.0 && f1 > 0.0;
    // The count-th root of the whole ratio, so that count multiplications cover the sweep: 900 to
    // 300 Hz over 1000 samples multiplies by about 0.9989 each time.
    const double sweepFactor = exponential ? std::pow(f1 / f0, 1.0 / double(count)) : 1.0;
    const double sweepStep = exponential ? 0.0 : (f1 - f0) / double(count);
    // After v.decay seconds the level is down to 1/e, about 0.37: a decay of 0.04 at 22050 Hz
    // takes 882 samples.
    const double decayFactor = v.decay > 0.0 ? std::exp(-1.0 / (v.decay * rate)) : 1.0;
    const double cutoffStep = (v.lowpassEnd - v.lowpass) / double(count);
    const int64_t attack = int64_t(v.attack * rate);
    // 4 ms is 88 samples at 22050 Hz; a short tone fades over its last quarter instead. The
    // minimum of 1 keeps the divisor below from being zero.
    const int64_t fade = std::max<int64_t>(1, std::min<int64_t>(int64_t(0.004 * rate), count / 4));  // no click at the cut
    double f = f0, phase = 0.0, filtered = 0.0, decay = 1.0, cutoff = v.lowpass;
    for (int64_t i = 0; i < count; ++i) {
        phase += f / rate;
        // Keeping the phase below 1 preserves its precision over long tones.
        if (phase >= 1.0) phase -= std::floor(phase);
        double s = Oscillator(v.wave, phase, noise);
        if (v.lowpass > 0.0) {
            // One-pole low-pass: 1000 Hz at a rate of 22050 gives a = 0.285. The cap at 1 passes
            // the input through unchanged; a larger factor would overshoot it.
            const double a = std::min(1.0, kTwoPi * std::max(cutoff, 1.0) / rate);
            filtered += a * (s - filtered);
            s = filtered;
            cutoff += cutoffStep;
        }
        // A linear rise from 0, then the exponential fall, which starts from 1 when the attack
        // ends. With no attack the first branch is not taken, so nothing is divided by zero.
        double env = i < attack ? double(i) / double(attack) : decay;
        if (i >= attack) decay *= decayFactor;
        if (count - i < fade) env *= double(count - i) / double(fade);
        out[size_t(first + i)] += float(s * env * v.gain);
        f = exponential ? f * sweepFactor : f + sweepStep;
    }
}

// Layers that add up past full scale would clip on the device: scale the whole clip down.
void Limit(std::vector<float>& samples) {
    float peak = 0.0f;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    // Quieter clips keep their level; a peak of 1.96 halves every sample. One scale for the whole
    // clip keeps the balance between its layers.
    if (peak <= 0.98f) return;
    const float scale = 0.98f / peak;
    for (float& v : samples) v *= scale;
}

std::shared_ptr<AudioClip> Effect(const std::string& name, const nlohmann::json& d, int rate) {
    const double duration = d.value("duration", 0.0);
    if (!(duration > 0.0) || duration > kMaxSeconds || !d.contains("layers") || !d["layers"].is_array()) {
        Log::Error("ClipSynth.Synthesize: clip \"{0}\" needs a duration in (0, 60] seconds and a list of layers.", name);
        return nullptr;
    }
    // A seamless clip loops without a seam: its layers run on past the end, and that overrun is
    // faded into the start, so the last sample leads on into the first.
    const bool seamless = d.value("seamless", false);
    // A quarter of the duration, at most 0.1 s: a clip of 0.2 s renders 0.05 s extra. This also
    // keeps the part blended at the start clear of the overrun it reads from.
    const double overrun = seamless ? std::min(0.1, duration * 0.25) : 0.0;
    const double rendered = duration + overrun;
    std::vector<float> samples(size_t(rendered * rate), 0.0f);
    Noise noise(Hash(name));
    for (const auto& layer : d["layers"]) {
        Voice v;
        if (!ReadVoice(name, layer, v)) return nullptr;
        const double delay = std::max(0.0, layer.value("delay", 0.0));
        // By default a layer runs to the end of the overrun too. A delay past the end gives a
        // length of zero or less, which Render ignores.
        const double length = layer.value("length", rendered - delay);
        Render(samples, rate, delay, std::min(length, rendered - delay), v, noise);
    }
    if (seamless) {
        const size_t n = size_t(duration * rate);
        const size_t tail = samples.size() - n;
        for (size_t i = 0; i < tail; ++i) {
            const float w = float(i) / float(tail);
            // At i = 0 the weight is 0, so the first sample becomes samples[n], the one that
            // followed the last sample kept. The original start then takes over linearly.
            samples[i] = samples[i] * w + samples[n + i] * (1.0f - w);
        }
        samples.resize(n);
    }
    Limit(samples);
    return std::make_shared<AudioClip>(name, rate, 1, std::move(samples));
}

std::shared_ptr<AudioClip> Pattern(const std::string& name, const nlohmann::json& d, int rate) {
    const double tempo = d.value("tempo", 120.0);
    const double stepsPerBeat = d.value("stepsPerBeat", 2.0);
    if (!(tempo > 0.0) || !(stepsPerBeat > 0.0) || !d["tracks"].is_array()) {
        Log::Error("ClipSynth.Synthesize: music \"{0}\" needs a positive tempo and a list of tracks.", name);
        return nullptr;
    }
    // Seconds per step: tempo 120 with 2 steps per beat gives 0.25.
    const double step = 60.0 / tempo / stepsPerBeat;
    struct Note {
        double start, length, freq;
    };
    struct Track {
        Voice voice;
        std::vector<Note> notes;
        double legato;
    };
    std::vector<Track> tracks;
    double total = 0.0;
    for (const auto& tj : d["tracks"]) {
        Track tr;
        if (!ReadVoice(name, tj, tr.voice)) return nullptr;
        tr.legato = std::clamp(tj.value("legato", 0.9), 0.05, 1.0);
        const int repeat = std::max(1, tj.value("repeat", 1));
        std::vector<std::string> tokens;
        std::istringstream in(tj.value("notes", std::string()));
        for (std::string tok; in >> tok;) tokens.push_back(tok);
        double at = 0.0;
        for (int r = 0; r < repeat; ++r) {
            for (const std::string& tok : tokens) {
                std::string pitch = tok;
                double steps = 1.0;
                // "G4:2" lasts two steps and plain "G4" one. A count that is unreadable or not
                // positive falls back to one step.
                if (size_t colon = tok.find(':'); colon != std::string::npos) {
                    pitch = tok.substr(0, colon);
                    try {
                        steps = std::stod(tok.substr(colon + 1));
                    } catch (const std::exception&) {
                        steps = 1.0;
                    }
                    if (!(steps > 0.0)) steps = 1.0;
                }
                if (pitch != "-") {
                    // "x" stands for a hit without a pitch. It needs some positive frequency,
                    // since Render takes 0 as no override; a noise voice ignores the value.
                    double f = pitch == "x" ? 1.0 : ClipSynth::NoteFrequency(pitch);
                    if (f <= 0.0) {
                        Log::Error("ClipSynth.Synthesize: music \"{0}\" has the unreadable note \"{1}\".", name, tok);
                        return nullptr;
                    }
                    // Legato shortens the sound, not the slot: two steps of 0.25 s at 0.9 sound
                    // for 0.45 s, and the next note starts after 0.5 s.
                    tr.notes.push_back({at, steps * step * tr.legato, f});
                }
                at += steps * step;
            }
        }
        // The longest track sets the length of the clip; shorter ones end in silence unless
        // "repeat" fills them up.
        total = std::max(total, at);
        tracks.push_back(std::move(tr));
    }
    // Checked before the buffer is allocated, because the length is known only once the tracks are
    // parsed.
    if (!(total > 0.0) || total > kMaxSeconds) {
        Log::Error("ClipSynth.Synthesize: music \"{0}\" lasts {1} seconds; it must last (0, 60].", name, total);
        return nullptr;
    }
    std::vector<float> samples(size_t(total * rate), 0.0f);
    Noise noise(Hash(name));
    for (const Track& tr : tracks)
        for (const Note& n : tr.notes) Render(samples, rate, n.start, n.length, tr.voice, noise, n.freq);
    Limit(samples);
    return std::make_shared<AudioClip>(name, rate, 1, std::move(samples));
}
}  // namespace

float ClipSynth::NoteFrequency(const std::string& note) {
    if (note.size() < 2) return 0.0f;
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    char letter = char(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return 0.0f;
    int semitone = semis[letter - 'A'];
    size_t i = 1;
    // The accidental is looked for after the letter, so "b4" is the note B and "Bb4" is B flat.
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one octave digit must end the name, so "C10" and "C-1" yield 0. For "C#" the length
    // test fails first, and no digit is read.
    if (i + 1 != note.size() || !std::isdigit(static_cast<unsigned char>(note[i]))) return 0.0f;
    int octave = note[i] - '0';
    // A4 gives (4 + 1) * 12 + 9 = 69, the reference for 440 Hz. "Cb4" gives 59, the same as "B3".
    int midi = (octave + 1) * 12 + semitone;
    return float(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

std::shared_ptr<AudioClip> ClipSynth::Synthesize(const std::string& name, const nlohmann::json& description,
                                                 int sampleRate) {
    // Render divides by the rate, so zero has to be stopped here.
    if (sampleRate <= 0 || sampleRate > 192000) {
        Log::Error("ClipSynth.Synthesize: sample rate {0} for clip \"{1}\" is out of range.", sampleRate, name);
        return nullptr;
    }
    if (!description.is_object()) {
        Log::Error("ClipSynth.Synthesize: clip \"{0}\" is not described by an object.", name);
        return nullptr;
    }
    try {
        if (description.contains("tracks")) return Pattern(name, description, sampleRate);
        return Effect(name, description, sampleRate);
    } catch (const nlohmann::json::exception& e) {
        Log::Error("ClipSynth.Synthesize: clip \"{0}\" has a malformed description: {1}", name, e.what());
        return nullptr;
    }
}

}  // namespace engine
