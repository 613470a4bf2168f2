/*
 * Converts between sounds and their names through one table indexed by enumerator value.
 */
#include "Audio/Sound.h"

namespace {
// The order must follow the enumerators: Explosion is 4, so its name stands at index 4.
const char* const kNames[SoundCount] = {"PistolSurface", "ShotgunSurface", "RifleSurface",
                                        "SniperSurface", "Explosion",      "ButtonClick",
                                        "ButtonClickFail", "ElevatorOpen", "ElevatorDoor"};
}

std::string ToString(Sound sound) {
    int v = int(sound);
    // A value outside the table, such as 9, gives "9".
    return v >= 0 && v < SoundCount ? kNames[v] : std::to_string(v);
}

std::optional<Sound> SoundFromName(std::string_view name) {
    for (int i = 0; i < SoundCount; ++i)
        if (name == kNames[i]) return Sound(i);
    return std::nullopt;
}
