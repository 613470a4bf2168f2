#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

SdlAudioBackend::SdlAudioBackend(int frequency, int bufferFrames)
    : _frequency(frequency > 0 ? frequency : 48000), _bufferFrames(bufferFrames > 0 ? bufferFrames : 1024) {}

SdlAudioBackend::~SdlAudioBackend() { Close(); }

namespace {

bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

// True when nothing SDL could play through is there: no ALSA playback device, no sound server
// socket, no OSS device, and no ALSA configuration that could route elsewhere. On such a machine
// SDL's ALSA start (reading the whole ALSA configuration, a device-listing thread), the failing
// open and the shutdown that waits for that thread cost tens of milliseconds before the dummy
// driver took over; with this known up front the dummy driver starts at once. A driver named in
// SDL_AUDIODRIVER is always honoured.
bool NoSoundOutput() {
    if (std::getenv("SDL_AUDIODRIVER") || SDL_GetHint(SDL_HINT_AUDIODRIVER)) return false;
    if (std::getenv("PULSE_SERVER") || std::getenv("PIPEWIRE_REMOTE") || std::getenv("ALSA_CONFIG_PATH") ||
        std::getenv("AUDIODEVICE"))
        return false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().rfind("pcm", 0) == 0) return false;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string run = runtime ? runtime : "";
    const char* home = std::getenv("HOME");
    for (const std::string& path :
         {run.empty() ? std::string() : run + "/pulse/native", run.empty() ? std::string() : run + "/pipewire-0",
          std::string("/run/pulse/native"), std::string("/var/run/pulse/native"), std::string("/dev/dsp"),
          std::string("/etc/asound.conf"), home ? std::string(home) + "/.asoundrc" : std::string()})
        if (Exists(path)) return false;
    return true;
}

}  // namespace

bool SdlAudioBackend::OpenDevice() {
    if (Mix_OpenAudioDevice(_frequency, AUDIO_F32SYS, 2, _bufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE) == 0)
        return true;
    Log::Warning("SdlAudioBackend.Open: no audio device opened ({0}).", Mix_GetError());
    return false;
}

bool SdlAudioBackend::Open(VoiceMixer& mixer) {
    if (_open) return true;
    const bool noOutput = !SDL_WasInit(SDL_INIT_AUDIO) && NoSoundOutput();
    if (noOutput) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning("SdlAudioBackend.Open: SDL audio did not start ({0}).", SDL_GetError());
        } else {
            _ownsSubsystem = true;
        }
    }
    bool opened = SDL_WasInit(SDL_INIT_AUDIO) && OpenDevice();
    if (opened && noOutput) Log::Warning("SdlAudioBackend.Open: no sound device; using the dummy driver.");
    if (!opened) {
        // With no driver named SDL picks ALSA and starts, and only opening the device fails.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Error("SdlAudioBackend.Open: the dummy audio driver did not start ({0}).", SDL_GetError());
            return false;
        }
        _ownsSubsystem = true;
        if (!OpenDevice()) return false;
        Log::Warning("SdlAudioBackend.Open: no sound device; using the dummy driver.");
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    if (channels < 1 || (format != AUDIO_F32SYS && format != AUDIO_S16SYS)) {
        Log::Error("SdlAudioBackend.Open: the device wants format {0} with {1} channels.", int(format), channels);
        Mix_CloseAudio();
        return false;
    }
    _format = format;
    _channels = channels;
    _driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    _mixer = &mixer;
    _mixer->SetOutputRate(frequency);
    _pulledFrames = 0;
    _pulledAtLastPump = 0;
    _lastPumpTime = Time::UnscaledTime();
    _open = true;
    Mix_HookMusic(&SdlAudioBackend::Callback, this);
    return true;
}

void SdlAudioBackend::Close() {
    if (!_open) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _ownsSubsystem = false;
    _open = false;
    _mixer = nullptr;
    _driver.clear();
}

void SdlAudioBackend::Pump(VoiceMixer& mixer) {
    double now = Time::UnscaledTime();
    uint64_t pulled = _pulledFrames.load();
    // A driver that mixed nothing since the last look would leave sounds playing for ever.
    if (pulled == _pulledAtLastPump && now > _lastPumpTime + 0.25) mixer.Advance(now - _lastPumpTime);
    if (pulled != _pulledAtLastPump || now > _lastPumpTime + 0.25) {
        _pulledAtLastPump = pulled;
        _lastPumpTime = now;
    }
}

void SdlAudioBackend::Callback(void* userData, unsigned char* stream, int length) {
    auto* self = static_cast<SdlAudioBackend*>(userData);
    const int sampleBytes = self->_format == AUDIO_F32SYS ? 4 : 2;
    const int frames = length / (sampleBytes * self->_channels);
    if (frames <= 0 || !self->_mixer) {
        std::memset(stream, 0, size_t(length));
        return;
    }
    if (self->_scratchFrames < frames) {
        self->_scratch = std::make_unique<float[]>(size_t(frames) * 2);
        self->_scratchFrames = frames;
    }
    float* mix = self->_scratch.get();
    self->_mixer->Mix(mix, frames);
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < self->_channels; ++c) {
            float v = std::clamp(mix[2 * f + (c < 2 ? c : 0)], -1.0f, 1.0f);
            size_t at = size_t(f) * self->_channels + c;
            if (sampleBytes == 4) {
                std::memcpy(stream + at * 4, &v, 4);
            } else {
                int16_t s = int16_t(v * 32767.0f);
                std::memcpy(stream + at * 2, &s, 2);
            }
        }
    }
    self->_pulledFrames.fetch_add(uint64_t(frames));
}

}  // namespace engine
