/*
 * Turns a mode into its name, or "Unknown" outside the enum.
 */
#include "GameMode.h"

const char* ToString(GameMode mode) {
    switch (mode) {
        case GameMode::Lobby: return "Lobby";
        case GameMode::Battle: return "Battle";
    }
    return "Unknown";
}
