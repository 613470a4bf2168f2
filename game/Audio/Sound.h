#pragma once

enum class Sound { PistolSurface = 0, ButtonClick = 1, ButtonClickFail = 2 };
