/*
 * Exercises the path from virtual cameras to the picture: CameraBrain picks one by priority,
 * blends to it and moves the real Camera, whose projection is checked last. Tests change
 * priorities, targets or enabled flags and then run Frames, since the brain acts on them during a
 * frame. Shown reads the real camera's transform, so the checks see the blended result and not a
 * virtual camera's own position.
 */
#include "support/SceneFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"

using namespace engine;

namespace {
class CameraBrainTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        auto* o = scene->CreateGameObject("Main Camera");
        o->SetTag("MainCamera");
        camera = o->AddComponent<Camera>();
        brain = o->AddComponent<CameraBrain>();
        // A linear blend of one second makes progress equal to elapsed time: a 0.25 s frame covers
        // a quarter of the way.
        brain->defaultBlend = {BlendStyle::Linear, 1.0f};
    }
    // The game object owns the returned component. Creation order is also the order of enabling,
    // which decides ties in priority.
    VirtualCamera* Make(const std::string& name, glm::vec3 at, int priority) {
        auto* o = scene->CreateGameObject(name);
        o->transform().SetPosition(at);
        auto* v = o->AddComponent<VirtualCamera>();
        v->SetPriority(priority);
        return v;
    }
    glm::vec3 Shown() const { return camera->transform().Position(); }
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};
}  // namespace

TEST_F(CameraBrainTest, ShowsTheEnabledCameraOfHighestPriority) {
    auto* lobby = Make("Lobby", {0, 0, 0}, 1);
    auto* battle = Make("Battle", {10, 0, 0}, 0);
    // A cut shows the new choice at once, so one frame is enough before each check.
    brain->defaultBlend = {BlendStyle::Cut, 0.0f};
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), lobby);
    EXPECT_EQ(Shown(), glm::vec3(0, 0, 0));
    battle->SetPriority(1);  // a tie goes to the camera enabled most recently
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), battle);
    // Both cameras have priority 1, so switching Lobby off and on makes it the most recently
    // enabled and wins the tie back.
    lobby->SetEnabled(false);
    lobby->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), lobby);
    auto* shot = Make("Boss", {0, 50, 0}, -1);
    shot->SetEnabled(false);
    shot->SetPriority(99);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), lobby);  // a disabled camera never wins
    shot->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), shot);
    // Destroying the live camera hands the picture back to the winner among the rest, again Lobby
    // by the tie rule.
    scene->Destroy(&shot->gameObject());
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), lobby);
}

TEST_F(CameraBrainTest, BlendsFromTheShownPictureOverTheConfiguredTime) {
    auto* a = Make("A", {0, 0, 0}, 1);
    auto* b = Make("B", {10, 0, 0}, 0);
    a->lens.fieldOfView = 40;
    b->lens.fieldOfView = 80;
    // Shows A first, so that the later change of priority has a picture to blend from.
    Frames(1, 0.25f);
    b->SetPriority(2);
    Frames(1, 0.25f);  // the blend starts: nothing has moved yet
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(Shown().x, 0.0f, 1e-4f);
    // Two frames make 0.5 s, half the blend: x is halfway from 0 to 10, and the field of view
    // halfway from 40 to 80.
    Frames(2, 0.25f);
    EXPECT_NEAR(Shown().x, 5.0f, 1e-4f);
    EXPECT_NEAR(camera->lens.fieldOfView, 60.0f, 1e-3f);
    // Switching back mid-blend starts from where the picture is, not from B.
    b->SetPriority(0);
    // The first frame of the new blend shows its starting picture, x = 5.
    Frames(1, 0.25f);
    EXPECT_NEAR(Shown().x, 5.0f, 1e-4f);
    // Half of the new blend takes x from 5 to 2.5. A blend starting from B would show 5 here.
    Frames(2, 0.25f);
    EXPECT_NEAR(Shown().x, 2.5f, 1e-4f);
    Frames(2, 0.25f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Shown(), glm::vec3(0, 0, 0));
}

TEST_F(CameraBrainTest, CustomBlendsWinOverTheDefaultAndCutsJump) {
    Make("Lobby", {0, 0, 0}, 1);
    auto* boss = Make("Boss", {10, 0, 0}, 0);
    // The wildcard comes first in the list on purpose: the exact pair must win by being more
    // specific, not by its place.
    brain->customBlends = {{"*", "Boss", {BlendStyle::Cut, 0.0f}}, {"Lobby", "Boss", {BlendStyle::Linear, 4.0f}}};
    Frames(1);
    boss->SetPriority(5);
    Frames(1, 0.25f);
    // The frame before only starts the blend. These four add 1 s of its 4 s, so x = 10 * 1/4 =
    // 2.5.
    Frames(4, 0.25f);
    EXPECT_NEAR(Shown().x, 2.5f, 1e-4f);  // the exact pair, 4 s
    // Removes the exact pair, leaving only the wildcard cut to Boss.
    brain->customBlends.erase(brain->customBlends.begin() + 1);
    boss->SetPriority(0);
    Frames(1);
    boss->SetPriority(5);
    Frames(1);
    EXPECT_EQ(Shown().x, 10.0f);
    // Easing meets the straight line at the midpoint and lags behind it near the start.
    EXPECT_NEAR(EvaluateBlend(BlendStyle::EaseInOut, 0.5f), 0.5f, 1e-6f);
    EXPECT_LT(EvaluateBlend(BlendStyle::EaseInOut, 0.1f), 0.1f);
}

TEST_F(CameraBrainTest, FollowDampsTowardTheTargetAndForcedPlacementSnaps) {
    auto* v = Make("Battle", {0, 0, 0}, 1);
    auto* target = scene->CreateGameObject("Player");
    v->SetFollow(&target->transform());
    v->followOffset = {0, 10, -5};
    v->damping = {1, 1, 1};
    Frames(1);
    EXPECT_EQ(Shown(), glm::vec3(0, 10, -5));  // the first picture snaps onto the target
    target->transform().SetPosition({10, 0, 0});
    Frames(1, 0.5f);
    float x = Shown().x;
    EXPECT_GT(x, 7.0f);  // half the damping time covers 90% of the way
    EXPECT_LT(x, 10.0f);
    Frames(20, 0.5f);
    EXPECT_NEAR(Shown().x, 10.0f, 1e-3f);
    // The forced position equals the target's next position plus the offset: (-30, -7, 8) + (0,
    // 10, -5) = (-30, 3, 3). Leftover damping from the old place would show as a difference in the
    // exact comparison.
    v->ForceCameraPosition({-30, 3, 3}, glm::quat(1, 0, 0, 0));
    target->transform().SetPosition({-30, -7, 8});
    Frames(1, 0.1f);
    EXPECT_EQ(Shown(), glm::vec3(-30, 3, 3));
    scene->Destroy(target);
    Frames(2);
    EXPECT_EQ(v->Follow(), nullptr);  // a destroyed target reads as none
}

TEST_F(CameraBrainTest, LookAtTurnsTheCameraAndTheMainCameraIsTheTaggedOne) {
    auto* v = Make("Lobby", {0, 5, -5}, 1);
    auto* target = scene->CreateGameObject("Target");
    v->SetLookAt(&target->transform());
    // Without damping the turn is complete within the single frame. From (0, 5, -5) to the origin
    // the direction is (0, -5, 5), which normalises to about (0, -0.707, 0.707).
    v->lookAtDamping = 0.0f;
    Frames(1);
    glm::vec3 forward = camera->transform().Forward();
    EXPECT_NEAR(forward.y, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-4f);
    auto* other = scene->CreateGameObject("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(*scene), camera);
    camera->gameObject().SetTag("Untagged");
    // With no tagged camera left, the check accepts either of the two enabled ones.
    EXPECT_NE(Camera::Main(*scene), nullptr);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(*scene), other);
}

TEST_F(CameraBrainTest, ProjectionRoundTripsAndPicturesAreNotMirrored) {
    camera->transform().SetPosition({0, 0, -10});
    brain->SetEnabled(false);
    camera->lens.fieldOfView = 60;
    glm::vec3 right = camera->WorldToScreenPoint({1, 0, 0});
    glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    // The middle of a 540 by 960 screen. The z of a screen point is its distance in front of the
    // camera, here 10.
    EXPECT_NEAR(centre.x, 270, 1e-3f);
    EXPECT_NEAR(centre.y, 480, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    EXPECT_GT(right.x, centre.x);  // +x is to the right of a camera looking along +z
    EXPECT_GT(camera->WorldToScreenPoint({0, 1, 0}).y, centre.y);
    Ray ray = camera->ScreenPointToRay({right.x, right.y});
    // Follows the ray to the plane z = 0, where the projected point lay, so the hit must give back
    // (1, 0, 0).
    glm::vec3 hit = ray.origin + ray.direction * ((0.0f - ray.origin.z) / ray.direction.z);
    EXPECT_NEAR(hit.x, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.y, 0.0f, 1e-3f);
    EXPECT_TRUE(camera->IsInFront({0, 0, 0}));
    EXPECT_FALSE(camera->IsInFront({0, 0, -20}));
    camera->lens.orthographic = true;
    camera->lens.orthographicSize = 5;
    // The orthographic size is half the height of the view: a point 5 above the axis lands on the
    // top edge, and screen y grows upward.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 5, 0}).y, 960, 1e-3f);
}
