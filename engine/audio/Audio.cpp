/*
 * Holds the single mixer and its backend in a function-local static, built with an open null
 * backend on first use. Voices pumps the backend before handing out the mixer, and SetBackend
 * swaps the output while the mixer, and so its voices, stays in place.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct State {
    VoiceMixer mixer;
    std::unique_ptr<AudioBackend> backend;
    State() {
        backend = std::make_unique<NullAudioBackend>();
        backend->Open(mixer);
    }
    ~State() {
        if (backend) backend->Close();
    }
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    State& s = S();
    s.backend->Pump(s.mixer);
    // The old backend is closed and destroyed before the new one opens, so the two do not hold the
    // mixer at once.
    s.backend->Close();
    s.backend.reset();
    if (backend && backend->Open(s.mixer)) {
        if (!dynamic_cast<NullAudioBackend*>(backend.get()))
            Log::Info("Audio: playing through the {0} backend at {1} Hz.", backend->Name(), s.mixer.OutputRate());
        s.backend = std::move(backend);
        return;
    }
    if (backend) Log::Warning("Audio.SetBackend: the {0} backend did not open; audio stays silent.", backend->Name());
    s.backend = std::make_unique<NullAudioBackend>();
    s.backend->Open(s.mixer);
}

AudioBackend& Audio::Backend() { return *S().backend; }

VoiceMixer& Audio::Voices() {
    State& s = S();
    s.backend->Pump(s.mixer);
    return s.mixer;
}

void Audio::Reset() {
    SetBackend(std::make_unique<NullAudioBackend>());
    S().mixer.StopAll();
}

}  // namespace engine
