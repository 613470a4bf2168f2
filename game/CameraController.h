#pragma once
// Switches the virtual-camera rig: the lobby and battle cameras by mode, and the two short battle
// shots (arrival in an elevator, a boss's entrance) that win over them while they run.
#include <nlohmann/json_fwd.hpp>

#include "GameMode.h"
#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

class CameraController : public engine::Component {
public:
    static inline engine::Handle<CameraController> Instance;

    static constexpr int ActiveModePriority = 1;
    static constexpr int InactiveModePriority = 0;
    static constexpr int ShotOnPriority = 99;
    static constexpr int ShotOffPriority = -1;

    // Scene data.
    void SetCameras(engine::Camera* mainCamera, engine::VirtualCamera* battle, engine::VirtualCamera* spawnInElevator,
                    engine::VirtualCamera* bossSpawn, engine::VirtualCamera* lobby);
    // Makes the real camera with its brain and the four virtual cameras under this object, placed
    // and lensed by data (data/cameras.json), and keeps them as the references above.
    void BuildRig(const nlohmann::json& data);

    void Awake() override;
    void Init() {}

    engine::VirtualCamera* BattleVirtualCamera() const { return _battleVirtualCamera.Get(); }
    engine::Camera* MainCamera() const { return _mainCamera.Get(); }
    engine::VirtualCamera* LobbyVirtualCamera() const { return _lobbyVirtualCamera.Get(); }
    engine::VirtualCamera* ElevatorVirtualCamera() const { return _battleSpawnInElevatorVirtualCamera.Get(); }
    engine::VirtualCamera* BossVirtualCamera() const { return _battleBossSpawnVirtualCamera.Get(); }

    void ChangeGameMode(GameMode mode);
    void SpawnInElevatorVirtualCamera(bool on);
    void BossSpawnVirtualCamera(bool on, engine::Transform* spawnPoint);

    void OnDestroy() override;

private:
    static void SetShot(engine::VirtualCamera* camera, bool on);

    engine::Handle<engine::Camera> _mainCamera;
    engine::Handle<engine::VirtualCamera> _battleVirtualCamera;
    engine::Handle<engine::VirtualCamera> _battleSpawnInElevatorVirtualCamera;
    engine::Handle<engine::VirtualCamera> _battleBossSpawnVirtualCamera;
    engine::Handle<engine::VirtualCamera> _lobbyVirtualCamera;
};
