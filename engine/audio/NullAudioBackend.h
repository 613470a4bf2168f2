#pragma once
// Headless audio: nothing is heard, but voices advance with the engine's unscaled clock, so a
// sound stops playing when its clip would have ended.
#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    bool Open(VoiceMixer& mixer) override;
    void Close() override {}
    void Pump(VoiceMixer& mixer) override;

private:
    double _lastTime = 0.0;
};

}  // namespace engine
