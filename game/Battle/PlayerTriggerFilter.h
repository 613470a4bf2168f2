#pragma once
// The battle's triggers (exit elevator, out-of-bounds guard, medkit station) act only for the live
// player character: a collider on the Player layer that belongs to PlayerController::Instance.
#include "engine/physics/Collider.h"

class PlayerController;

class PlayerTriggerFilter {
public:
    PlayerTriggerFilter() = delete;
    // The live character the collider belongs to, or null for any other collider.
    static PlayerController* PlayerOf(const engine::Collider& collider);
};
