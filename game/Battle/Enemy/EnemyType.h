/*
 * Names the enemy kinds, each pinned to an explicit number.
 */
#pragma once

enum class EnemyType {
    Normal = 0,
    NormalMelee = 1,
    Fat = 2,
    Elite = 3,
    Boss = 4,
};
