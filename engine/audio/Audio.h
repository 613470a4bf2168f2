#pragma once
// The process's audio output: the one voice mixer and the backend that plays it. The null
// backend is installed until the application installs a device backend.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceMixer.h"

namespace engine {

class Audio {
public:
    // Closes the current backend and opens this one; a null or failing one leaves the null
    // backend in place. Playing voices carry on.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& Backend();
    // The voices, brought up to date by the backend first.
    static VoiceMixer& Voices();
    // Stops every voice and goes back to the null backend (tests, shutdown).
    static void Reset();
};

}  // namespace engine
