/*
 * Checks how stick input becomes velocity, facing and camera lead. SetUp puts a character into
 * play and keeps its movement component and body. Some tests call PhysicsMovement or Following
 * directly to see one result without the rest of the simulation, while others run Steps to see the
 * turn or the effects build up.
 */
#include "Battle/Player/PlayerMovement.h"

#include <cmath>

#include "Battle/Player/PlayerCamera.h"
#include "engine/physics/Rigidbody.h"
#include "support/PlayerCharacterFixture.h"

using namespace engine;

namespace {

class PlayerMovementTest : public PlayerCharacterFixture {
protected:
    void SetUp() override {
        PlayerCharacterFixture::SetUp();
        player = MakePlayer();
        ASSERT_TRUE(player);
        movement = player->GetComponent<PlayerMovement>();
        body = player->GetComponent<Rigidbody>();
        player->StartedInstantly();
    }
    // Degrees from +z towards +x: 0 looks along +z and 90 along +x.
    float Yaw() const {
        glm::vec3 f = movement->Rotator()->Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    PlayerController* player = nullptr;
    PlayerMovement* movement = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(PlayerMovementTest, AnyDeflectionRunsAtFullSpeedAndAReleaseStopsAtOnce) {
    controls.move = {0.01f, 0.0f, 0.0f};
    movement->PhysicsMovement();
    EXPECT_TRUE(movement->IsControls());
    EXPECT_NEAR(body->Velocity().x, 4.0f, 1e-4f);
    EXPECT_EQ(movement->LastNormalizedMoveVector(), glm::vec3(1.0f, 0.0f, 0.0f));
    // A vertical speed is put in by hand, to show that a release clears only the horizontal part.
    body->SetVelocity({4.0f, 2.5f, 0.0f});
    controls.move = glm::vec3(0.0f);
    movement->PhysicsMovement();
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f, 2.5f, 0.0f)) << "the vertical velocity is kept";
    EXPECT_FALSE(movement->IsControls());
    EXPECT_EQ(movement->LastNormalizedMoveVector(), glm::vec3(1.0f, 0.0f, 0.0f)) << "the last direction stays";
}

// The vector points along +x, a turn of 90 degrees. The first step covers 30 percent of it, 27,
// and the second 30 percent of the 63 left, which gives 45.9.
TEST_F(PlayerMovementTest, TheModelTurnsThirtyPercentOfTheWayEachStep) {
    ASSERT_NEAR(Yaw(), 0.0f, 1e-3f);
    movement->SetCombatVector({3.0f, 7.0f, 0.0f});  // only the horizontal part counts
    EXPECT_EQ(movement->LastNormalizedMoveVector(), glm::vec3(1.0f, 0.0f, 0.0f));
    Steps(1);
    EXPECT_NEAR(Yaw(), 27.0f, 0.05f);
    Steps(1);
    EXPECT_NEAR(Yaw(), 27.0f + 63.0f * 0.3f, 0.05f);
}

TEST_F(PlayerMovementTest, ControlSwitchesTheBodyDustAndDisc) {
    auto* disc = movement->_joystickCircleMeshRenderer.Get();
    auto* dust = movement->_footParticle.Get();
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_EQ(body->Interpolation(), RigidbodyInterpolation::Interpolate);
    EXPECT_TRUE(dust->IsPlaying());
    // The disc has to be lit first, or finding it off after ControlDisable would prove nothing.
    controls.move = {0.0f, 0.0f, 1.0f};
    Steps(1);
    EXPECT_TRUE(disc->Enabled());
    movement->ControlDisable();
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->Interpolation(), RigidbodyInterpolation::None);
    EXPECT_FALSE(disc->Enabled());
    EXPECT_FALSE(dust->IsEmitting());
    EXPECT_FALSE(controls.active);
}

TEST_F(PlayerMovementTest, TheCameraLeadsAndStopsShortOfTheExit) {
    GameObject* cameraObject = scene->CreateGameObject("BattleCamera");
    auto* virtualCamera = cameraObject->AddComponent<VirtualCamera>();
    auto* camera = player->GetComponent<PlayerCamera>();
    camera->Init(virtualCamera);
    Transform* target = virtualCamera->Follow();
    ASSERT_TRUE(target);
    // The lead is 1 ahead, but with the elevator at 20 the camera target goes no further than z
    // 12. At 11 the full lead just fits, at 12 nothing is left, and at 13 the target falls 1
    // behind the player.
    for (auto [z, expected] : {std::pair{0.0f, 1.0f}, {11.0f, 1.0f}, {12.0f, 0.0f}, {13.0f, -1.0f}}) {
        SCOPED_TRACE(z);
        player->transform().SetPosition({0.0f, 0.0f, z});
        // Removes the limit set by the round before, so the free lead is checked at this position
        // as well.
        camera->SetElevator(nullptr);
        camera->Following({0.0f, 0.0f, 1.0f});
        EXPECT_FLOAT_EQ(target->LocalPosition().z, 1.0f) << "no elevator, no limit";
        GameObject* elevator = scene->CreateGameObject("Elevator");
        elevator->transform().SetPosition({0.0f, 0.0f, 20.0f});
        camera->SetElevator(&elevator->transform());
        camera->Following({0.0f, 0.0f, 1.0f});
        EXPECT_NEAR(target->LocalPosition().z, expected, 1e-5f);
    }
    // A sideways push leads by 3, against 1 forwards.
    camera->Following({1.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(target->LocalPosition().x, 3.0f);
    camera->UnFollow();
    EXPECT_EQ(virtualCamera->Follow(), nullptr);
}

}  // namespace
