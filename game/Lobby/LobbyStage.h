#pragma once
// The lobby's 3-D stage: a floor, a light and the character preview standing between the two cell
// columns, and the small weapon models it holds ("WeaponPreview/Pistol1" ... "Grenade2").
#include <filesystem>
#include <memory>

#include "engine/core/Scene.h"

class SkinViewer;
class WeaponPrefabs;

struct LobbyStage {
    engine::GameObject* root = nullptr;
    SkinViewer* skinViewer = nullptr;
};

void RegisterWeaponPreviewTemplates();
LobbyStage BuildLobbyStage(engine::Scene& scene, engine::Transform* parent, const std::filesystem::path& dataDir,
                           std::shared_ptr<const WeaponPrefabs> weaponPrefabs);
