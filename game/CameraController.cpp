/*
 * Builds the camera objects from JSON and then chooses between them by priority. The mode cameras
 * swap between 1 and 0, while a shot gets 99 when on and -1 when off, so it stands above both or
 * below both. BuildRig or SetCameras has to fill the handles first; until then the switches do
 * nothing, because empty handles are skipped. Instance refers to the controller that awoke last.
 */
#include "CameraController.h"

#include <nlohmann/json.hpp>

#include "VirtualCameraScaler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/CameraBrain.h"

void CameraController::SetCameras(engine::Camera* mainCamera, engine::VirtualCamera* battle,
                                  engine::VirtualCamera* spawnInElevator, engine::VirtualCamera* bossSpawn,
                                  engine::VirtualCamera* lobby) {
    _mainCamera = mainCamera;
    _battleVirtualCamera = battle;
    _battleSpawnInElevatorVirtualCamera = spawnInElevator;
    _battleBossSpawnVirtualCamera = bossSpawn;
    _lobbyVirtualCamera = lobby;
}

void CameraController::Awake() { Instance = this; }

// Clears Instance only while it still points here: if a newer controller has awoken, its
// registration must survive the destruction of this one.
void CameraController::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

// Each camera is compared with the mode separately, so a mode that is neither Battle nor Lobby
// puts both at 0. The shots keep their state.
void CameraController::ChangeGameMode(GameMode mode) {
    if (auto* battle = _battleVirtualCamera.Get())
        battle->SetPriority(mode == GameMode::Battle ? ActiveModePriority : InactiveModePriority);
    if (auto* lobby = _lobbyVirtualCamera.Get())
        lobby->SetPriority(mode == GameMode::Lobby ? ActiveModePriority : InactiveModePriority);
}

void CameraController::SetShot(engine::VirtualCamera* camera, bool on) {
    if (!camera) return;
    camera->SetEnabled(on);
    camera->SetPriority(on ? ShotOnPriority : ShotOffPriority);
}

void CameraController::SpawnInElevatorVirtualCamera(bool on) { SetShot(_battleSpawnInElevatorVirtualCamera.Get(), on); }

// The camera is placed before SetShot turns it on, so the shot starts at the spawn point. It
// borrows the battle camera's current rotation, or keeps its own without one. Switching off, or on
// without a spawn point, leaves position and follow target as they were.
void CameraController::BossSpawnVirtualCamera(bool on, engine::Transform* spawnPoint) {
    engine::VirtualCamera* boss = _battleBossSpawnVirtualCamera.Get();
    if (on && spawnPoint && boss) {
        engine::VirtualCamera* battle = _battleVirtualCamera.Get();
        glm::quat rotation = battle ? battle->State().rotation : boss->transform().Rotation();
        boss->ForceCameraPosition(spawnPoint->Position(), rotation);
        boss->SetFollow(spawnPoint);
    }
    SetShot(boss, on);
}

namespace {
// A missing key, a non-array or a wrong length gives the fallback, as [1, 2] does. Three elements
// that are not all numbers, as in [1, "a", 3], throw instead, and BuildRig catches that.
glm::vec3 Vec3(const nlohmann::json& j, const char* key, glm::vec3 fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 3) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// Names are matched exactly, including case; an unknown one becomes EaseInOut without a log entry.
engine::BlendStyle BlendStyleOf(const std::string& name) {
    if (name == "Cut") return engine::BlendStyle::Cut;
    if (name == "Linear") return engine::BlendStyle::Linear;
    if (name == "EaseIn") return engine::BlendStyle::EaseIn;
    if (name == "EaseOut") return engine::BlendStyle::EaseOut;
    return engine::BlendStyle::EaseInOut;
}

engine::CameraBlendDefinition BlendOf(const nlohmann::json& j) {
    engine::CameraBlendDefinition b;
    b.style = BlendStyleOf(j.value("style", std::string("EaseInOut")));
    b.time = j.value("time", b.time);
    return b;
}
}  // namespace

void CameraController::BuildRig(const nlohmann::json& data) {
    engine::Scene& scene = GetScene();
    // Declared outside the lambda because section returns a reference to it when a key is absent
    // or not an object. Each camera then falls back to its defaults.
    const nlohmann::json empty = nlohmann::json::object();
    auto section = [&](const char* key) -> const nlohmann::json& {
        auto it = data.find(key);
        return it != data.end() && it->is_object() ? *it : empty;
    };
    try {
        engine::GameObject* cameraObject = scene.CreateGameObject("MainCamera", &transform());
        cameraObject->SetTag("MainCamera");
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        auto* brain = cameraObject->AddComponent<engine::CameraBrain>();
        const nlohmann::json& brainData = section("brain");
        // The contains test is required: operator[] on a const JSON object must not be given a
        // missing key.
        if (brainData.contains("defaultBlend")) brain->defaultBlend = BlendOf(brainData["defaultBlend"]);
        for (const auto& c : brainData.value("customBlends", nlohmann::json::array()))
            brain->customBlends.push_back({c.value("from", std::string("*")), c.value("to", std::string("*")), BlendOf(c)});

        // Expects the key of one section. Position, angles, lens and priority have defaults here,
        // while followOffset and damping fall back to the new component's own values.
        auto make = [&](const char* name, const char* key, bool scaled) {
            const nlohmann::json& d = section(key);
            engine::GameObject* o = scene.CreateGameObject(name, &transform());
            o->transform().SetPosition(Vec3(d, "position", glm::vec3(0.0f, 10.0f, -8.0f)));
            o->transform().SetEulerAngles(Vec3(d, "rotation", glm::vec3(45.0f, 0.0f, 0.0f)));
            auto* vc = o->AddComponent<engine::VirtualCamera>();
            vc->lens.fieldOfView = d.value("fieldOfView", 60.0f);
            vc->followOffset = Vec3(d, "followOffset", vc->followOffset);
            vc->damping = Vec3(d, "damping", vc->damping);
            vc->SetPriority(d.value("priority", 0));
            if (scaled) o->AddComponent<VirtualCameraScaler>();
            return vc;
        };
        auto* lobby = make("LobbyVirtualCamera", "lobby", true);
        auto* battle = make("BattleVirtualCamera", "battle", true);
        auto* elevator = make("SpawnInElevatorVirtualCamera", "spawnInElevator", false);
        auto* boss = make("BossSpawnVirtualCamera", "bossSpawn", false);
        // SetShot replaces the priority read from the data with -1, so a "priority" given for
        // either shot has no lasting effect.
        SetShot(elevator, false);
        SetShot(boss, false);
        // Reached only when all the data was readable; an exception earlier leaves the handles as
        // they were.
        SetCameras(camera, battle, elevator, boss, lobby);
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Error("CameraController.BuildRig: malformed camera data: {0}", e.what());
    }
}
