#pragma once
// Stub for the owner to fill: the player's weapon-slot panel.
#include "engine/core/Component.h"

class Inventory;
class PlayerController;

class BattleGunPanel : public engine::Component {
public:
    void Init(Inventory*) {}
    void LoadEquip(PlayerController*) {}
    void ClearEquip() {}
};
