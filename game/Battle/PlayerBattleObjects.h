#pragma once
// The player character's side of the battle scene: the joystick, the four weapon slots and the
// screen flash on the battle canvas, and the aim circle and range ring under Game/Battle.
#include <filesystem>

#include "UI/Screens.h"
#include "engine/core/Scene.h"

class AimCircle;
class BattleGunPanel;
class Icons;
class RangeDrawer;
class TouchControls;

struct PlayerBattleRefs {
    BattleGunPanel* gunPanel = nullptr;
    AimCircle* aimCircle = nullptr;
    RangeDrawer* rangeDrawer = nullptr;
    engine::GameObject* battle = nullptr;  // Game/Battle
};

class PlayerBattleObjects {
public:
    // Styles come from data/screens.json ("Battle/..." keys), weapon templates from
    // data/weapon_prefabs.json. Also registers the template "Player/Character".
    static PlayerBattleRefs Build(engine::Scene& scene, engine::Transform* gameRoot, const BattleCanvas& canvas,
                                  TouchControls* controls, Icons* icons, const std::filesystem::path& dataDir);
    // The marker meshes, white and red: normal, elite and boss.
    static void BuildAimCircle(engine::Scene& scene, AimCircle& circle);
};
