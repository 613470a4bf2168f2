/*
 * Defines the two game modes and a function naming them.
 */
#pragma once

enum class GameMode { Lobby = 0, Battle = 1 };

const char* ToString(GameMode mode);
