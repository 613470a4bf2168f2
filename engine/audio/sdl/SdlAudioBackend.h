#pragma once
// Plays the voice mixer through SDL2_mixer. When no sound device opens (a machine without a sound
// card), it falls back to SDL's dummy driver, so the game runs the same, silently.
#include <atomic>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    explicit SdlAudioBackend(int frequency = 48000, int bufferFrames = 1024);
    ~SdlAudioBackend() override;

    const char* Name() const override { return "SDL2_mixer"; }
    bool Open(VoiceMixer& mixer) override;
    void Close() override;
    void Pump(VoiceMixer& mixer) override;

    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", "disk"...), empty when closed.
    const std::string& DriverName() const { return _driver; }

private:
    static void Callback(void* self, unsigned char* stream, int length);
    bool OpenDevice();

    int _frequency;
    int _bufferFrames;
    int _format = 0;
    int _channels = 2;
    bool _open = false;
    bool _ownsSubsystem = false;
    std::string _driver;
    VoiceMixer* _mixer = nullptr;
    std::unique_ptr<float[]> _scratch;
    int _scratchFrames = 0;
    // Drivers that never pull (some dummy drivers) leave the voices to the main thread's clock.
    std::atomic<uint64_t> _pulledFrames{0};
    uint64_t _pulledAtLastPump = 0;
    double _lastPumpTime = 0.0;
};

}  // namespace engine
