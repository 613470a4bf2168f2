#pragma once

// The three bosses, in the order of the boss templates.
enum class BossType { Melee = 0, Shooter = 1, Teleporting = 2 };
