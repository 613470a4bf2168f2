/*
 * Tests the exit elevator, which opens, takes the player in and ends the sub-area, and the arrival
 * elevator, which brings the player up into the next one. The exit tests place an elevator, call
 * Opened, step until the door has turned, and then put a character in the cabin. The fixture
 * records the game time of each victory event, so a test can check both how many rides took place
 * and how long they lasted. The arrival test needs a camera controller as well, because the ride
 * switches the elevator shot on and off.
 */
#include "Battle/Elevator.h"

#include <nlohmann/json.hpp>

#include "Battle/ElevatorStart.h"
#include "Battle/OutOfBoundsProtector.h"
#include "CameraController.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "support/BattleFixture.h"

using namespace engine;

namespace {
class ElevatorTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        GlobalEventManager::OnVictorySubArea.AddListener([this] { rides.push_back(Time::GameTime()); });
    }
    Elevator* MakeExit(glm::vec3 at = {0, 0, 10}) {
        GameObject* go = scene->Instantiate(LevelContent::ExitElevatorTemplate);
        go->transform().SetPosition(at);
        auto* e = go->GetComponent<Elevator>();
        e->Init();
        return e;
    }
    // Maps 0..360 to -180..180, so a door turned to 270 reads as -90.
    static float DoorYaw(Elevator* e) {
        float y = e->_rotatorDoor->transform().LocalEulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }
    // Walks a character into the cabin; returns the game time of the step it arrived in.
    double Enter(PlayerController* player, glm::vec3 at = {0, 0, 10}) {
        player->transform().SetPosition(at);
        Frames(1, Step);
        return Time::GameTime();
    }
    std::vector<double> rides;
};

// Casts along +z against layer 12 only, so the hit's z tells which wall or door comes first.
// Triggers are ignored, as the cabin's own trigger does not block the way. The result is -1 when
// nothing is hit.
float ObstacleAhead(glm::vec3 from) {
    RaycastHit hit;
    if (!Physics::Raycast(from, {0, 0, 1}, hit, 50.0f, 1u << 12, QueryTriggerInteraction::Ignore)) return -1.0f;
    return hit.point.z;
}
}  // namespace

TEST_F(ElevatorTest, ClosedTheDoorwayIsBlockedAndOpenedItIsFree) {
    Elevator* exit = MakeExit();
    Frames(1, Step);
    // The closed door's front face: 8.35 for an elevator at z = 10.
    EXPECT_NEAR(ObstacleAhead({0, 1, 5}), 10.0f - 1.5f - 0.15f, 0.01f);
    exit->Opened();
    Frames(80, Step);
    EXPECT_NEAR(ObstacleAhead({0, 1, 5}), 10.0f + 1.3f, 0.01f);  // the cabin's back wall
    EXPECT_NEAR(DoorYaw(exit), -90.0f, 0.5f);
    EXPECT_TRUE(exit->_openedParticle->IsPlaying());
}

TEST_F(ElevatorTest, ADoubleEntryRidesOnceAndEndsTwoAndAHalfSecondsAfterTheTrigger) {
    PlayerController* player = MakePlayer({0, 0, 0});
    Elevator* exit = MakeExit();
    exit->Opened();
    Frames(80, Step);
    const double entered = Enter(player);
    EXPECT_TRUE(exit->IsExitStarted());
    // The first entry switches the trigger off, which is why stepping out and back in during the
    // ride cannot start another.
    EXPECT_FALSE(exit->_triggerCollider->Enabled());
    EXPECT_FALSE(exit->_openedParticle->IsEmitting());
    player->transform().SetPosition({0, 0, 0});
    Frames(5, Step);
    Enter(player);
    // Longer than the ride of 2.5 seconds, so a second victory event would have time to appear.
    Frames(int(3.0f / Step), Step);
    ASSERT_EQ(rides.size(), 1u);
    EXPECT_NEAR(rides[0] - entered, 2.5, 3 * Step);
    EXPECT_NEAR(exit->_cabinRoot->transform().LocalPosition().y, 15.0f, 1e-4f);
}

TEST_F(ElevatorTest, OpenedDuringTheRideChangesNothing) {
    PlayerController* player = MakePlayer({0, 0, 0});
    Elevator* exit = MakeExit();
    exit->Opened();
    Frames(80, Step);
    const double entered = Enter(player);
    Frames(25, Step);
    exit->Opened();  // a kill during the ride
    Frames(55, Step);
    // The absolute value is needed because a yaw close to 180 can come out with either sign. Had
    // the late call opened the door again, it would be turning back towards -90.
    EXPECT_NEAR(std::abs(DoorYaw(exit)), 180.0f, 0.5f);  // closed again, not back at -90
    EXPECT_FALSE(exit->_openedParticle->IsEmitting());
    Frames(int(1.2f / Step), Step);
    ASSERT_EQ(rides.size(), 1u);
    // The ride is still timed from the entry, so the late call has not restarted it either.
    EXPECT_NEAR(rides[0] - entered, 2.5, 3 * Step);
}

TEST_F(ElevatorTest, TriggersIgnoreEveryColliderButTheLiveCharacters) {
    // The live player is kept far from the exit, so that only the stray body can set off a
    // trigger.
    MakePlayer({0, 0, -30});
    Elevator* exit = MakeExit();
    GameObject* guard = scene->CreateGameObject("OutOfBounds");
    guard->SetLayer(PhysicsLayers::NameToLayer("PlayerTrigger"));
    // With a height of 10 around y = -25 the volume spans -30 to -20, well below the elevator, so
    // the two triggers can be tried one after the other.
    guard->transform().SetPosition({0, -25, 14});
    auto* box = guard->AddComponent<BoxCollider>();
    box->SetSize({80, 10, 100});
    box->SetIsTrigger(true);
    guard->AddComponent<OutOfBoundsProtector>();
    exit->Opened();
    Frames(80, Step);

    // A body on the Player layer that is not the character: a stray prop, a second copy.
    GameObject* stray = scene->CreateGameObject("Stray");
    stray->SetLayer(PhysicsLayers::NameToLayer("Player"));
    stray->AddComponent<Rigidbody>()->SetIsKinematic(true);
    stray->AddComponent<CapsuleCollider>();
    stray->transform().SetPosition({0, 0, 10});
    Frames(5, Step);
    EXPECT_FALSE(exit->IsExitStarted());
    stray->transform().SetPosition({0, -25, 14});
    Frames(5, Step);
    // An unchanged position shows that the protector did not move the stray body.
    EXPECT_EQ(stray->transform().Position(), glm::vec3(0, -25, 14));
    // Waits longer than a full ride, in case one had started unnoticed.
    Frames(int(3.0f / Step), Step);
    EXPECT_TRUE(rides.empty());
}

TEST_F(ElevatorTest, TheArrivalRisesOpensAndWalksTheCharacterToTheOriginWithTheShotOff) {
    GameObject* cameras = scene->CreateGameObject("Cameras");
    auto* controller = cameras->AddComponent<CameraController>();
    controller->BuildRig(nlohmann::json::object());
    // The ride reaches the camera through this static handle, so it is set here by hand and reset
    // at the end.
    CameraController::Instance = controller;
    PlayerController* player = MakePlayer();
    GameObject* area = scene->CreateGameObject("Area");
    GameObject* arrival = scene->Instantiate(LevelContent::ArrivalElevatorTemplate, &area->transform());
    auto* start = arrival->GetComponent<ElevatorStart>();
    EXPECT_EQ(arrival->transform().Position(), glm::vec3(0.0f, -8.6f, -5.0f));
    // The character rides as a child of the cabin root, and the zero local position puts it
    // exactly on that root.
    player->transform().SetParent(start->RootForPlayer(), false);
    player->transform().SetLocalPosition({0, 0, 0});
    // Stays negative until the event fires, so a missing event is told apart from a wrong time.
    double finished = -1.0;
    start->OnFinishAnimation.AddListener([&] { finished = Time::GameTime(); });
    Frames(1, Step);
    const double began = Time::GameTime();
    start->StartAnimation(player);
    EXPECT_EQ(controller->ElevatorVirtualCamera()->Priority(), CameraController::ShotOnPriority);
    // One second, plus two frames of slack, lifts the root from -8.6 to 0. The character is still
    // at z = -5, so the walk has not begun.
    Frames(int(1.0f / Step) + 2, Step);
    EXPECT_NEAR(start->RootForPlayer()->Position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(player->transform().Position().z, -5.0f, 1e-4f);
    // Brings the total to about 3.5 seconds, just beyond the expected finish at 3.25.
    Frames(int(2.5f / Step), Step);
    ASSERT_GE(finished, 0.0);
    EXPECT_NEAR(finished - began, 3.25, 4 * Step);
    glm::vec3 p = player->transform().Position();
    EXPECT_NEAR(glm::length(p), 0.0f, 1e-4f);
    EXPECT_EQ(controller->ElevatorVirtualCamera()->Priority(), CameraController::ShotOffPriority);
    CameraController::Instance.Reset();
}
