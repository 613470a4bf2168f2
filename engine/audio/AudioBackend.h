#pragma once
// Where the mixed sound goes: a device (SDL) or nowhere (headless).
#include "engine/audio/VoiceMixer.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // Starts delivering the mixer's output; may set the mixer's output rate. False when the
    // backend cannot run (the caller then falls back to the null backend).
    virtual bool Open(VoiceMixer& mixer) = 0;
    virtual void Close() = 0;
    // Called on the main thread before the voices are read or changed, so that a backend without
    // a mixing thread can bring them up to date.
    virtual void Pump(VoiceMixer& mixer) {}
};

}  // namespace engine
