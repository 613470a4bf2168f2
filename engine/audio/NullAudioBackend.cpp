#include "engine/audio/NullAudioBackend.h"

#include "engine/core/Time.h"

namespace engine {

bool NullAudioBackend::Open(VoiceMixer&) {
    _lastTime = Time::UnscaledTime();
    return true;
}

void NullAudioBackend::Pump(VoiceMixer& mixer) {
    double now = Time::UnscaledTime();
    // The clock goes back when tests reset time; nothing has played in between.
    if (now > _lastTime) mixer.Advance(now - _lastTime);
    _lastTime = now;
}

}  // namespace engine
