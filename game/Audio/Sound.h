#pragma once
#include <optional>
#include <string>
#include <string_view>

// The named one-shot sounds of the game.
enum class Sound {
    PistolSurface = 0,
    ShotgunSurface = 1,
    RifleSurface = 2,
    SniperSurface = 3,
    Explosion = 4,
    ButtonClick = 5,
    ButtonClickFail = 6,
    ElevatorOpen = 7,
    ElevatorDoor = 8,
};

inline constexpr int SoundCount = 9;

// The enumerator name; a value without a name gives its number.
std::string ToString(Sound sound);
std::optional<Sound> SoundFromName(std::string_view name);
