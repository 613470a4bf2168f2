#pragma once

// The states of an enemy's behaviour.
enum class EnemyState { Idle = 0, Patrol = 1, Chase = 2, Attack = 3, SpecialAttack = 4, SpecialAttack2 = 5 };
