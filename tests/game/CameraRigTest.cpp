/*
 * Drives the game's camera rig and two lens scalers inside a test scene and compares camera
 * priorities, view angles and sizes with values worked out by hand or by the scaler's own helpers.
 * A test builds its cameras in the fixture's scene, changes the screen or the lens shape, then
 * either runs frames or calls the scaler directly before reading the lens back. The screen size is
 * static state shared by the whole process, so the fixture puts it back after each test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CameraController.h"
#include "CameraScaler/CameraScaler.h"
#include "VirtualCameraScaler.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Screen.h"
#include "support/SceneFixture.h"

using namespace engine;
using Tamsel::CameraScaler::CameraScaler;

namespace {
class CameraRigTest : public SceneFixture {
protected:
    void TearDown() override {
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
        SceneFixture::TearDown();
    }
    // The rig is built from an empty settings object, so the checks on it hold for values the rig
    // supplies itself.
    CameraController* Rig() {
        auto* controller = scene->CreateGameObject("CameraController")->AddComponent<CameraController>();
        controller->BuildRig(nlohmann::json::object());
        return controller;
    }
    VirtualCamera* Lensed(float fov, bool withScaler) {
        GameObject* o = scene->CreateGameObject("Cam");
        auto* vc = o->AddComponent<VirtualCamera>();
        vc->lens.fieldOfView = fov;
        if (withScaler) o->AddComponent<VirtualCameraScaler>();
        return vc;
    }
};
}  // namespace

TEST_F(CameraRigTest, ModesSetTheModeCamerasPriorities) {
    CameraController* c = Rig();
    EXPECT_EQ(CameraController::Instance.Get(), c);
    ASSERT_NE(c->MainCamera(), nullptr);
    EXPECT_EQ(Camera::Main(*scene), c->MainCamera());
    c->ChangeGameMode(GameMode::Lobby);
    EXPECT_EQ(c->LobbyVirtualCamera()->Priority(), 1);
    EXPECT_EQ(c->BattleVirtualCamera()->Priority(), 0);
    c->ChangeGameMode(GameMode::Battle);
    EXPECT_EQ(c->LobbyVirtualCamera()->Priority(), 0);
    EXPECT_EQ(c->BattleVirtualCamera()->Priority(), 1);
    EXPECT_FALSE(c->ElevatorVirtualCamera()->Enabled());
    EXPECT_EQ(c->BossVirtualCamera()->Priority(), -1);
}

TEST_F(CameraRigTest, TheBossShotStartsAtTheSpawnPointWithTheBattleCamerasTurnAndWins) {
    CameraController* c = Rig();
    c->ChangeGameMode(GameMode::Battle);
    // The boss shot borrows the battle camera's rotation, so the battle camera runs for two frames
    // first.
    Frames(2);
    GameObject* point = scene->CreateGameObject("BossSpawn");
    point->transform().SetPosition({4.0f, 0.0f, 12.0f});
    c->BossSpawnVirtualCamera(true, &point->transform());
    VirtualCamera* boss = c->BossVirtualCamera();
    EXPECT_TRUE(boss->Enabled());
    EXPECT_EQ(boss->Priority(), 99);
    EXPECT_EQ(boss->Follow(), &point->transform());
    // No frame has run since the call, so the call itself must place the boss camera's state.
    EXPECT_EQ(boss->State().position, glm::vec3(4.0f, 0.0f, 12.0f));
    glm::quat battle = c->BattleVirtualCamera()->State().rotation;
    // The dot product of two unit quaternions is 1 when they hold the same turn with the same
    // sign.
    EXPECT_NEAR(glm::dot(boss->State().rotation, battle), 1.0f, 1e-5f);
    // The brain needs a frame to choose: 99 then beats the battle camera's 1.
    Frames(1);
    EXPECT_EQ(c->MainCamera()->GetComponent<CameraBrain>()->ActiveVirtualCamera(), boss);

    c->BossSpawnVirtualCamera(false, nullptr);
    EXPECT_FALSE(boss->Enabled());
    EXPECT_EQ(boss->Priority(), -1);
    c->SpawnInElevatorVirtualCamera(true);
    EXPECT_EQ(c->ElevatorVirtualCamera()->Priority(), 99);
    c->SpawnInElevatorVirtualCamera(false);
    EXPECT_EQ(c->ElevatorVirtualCamera()->Priority(), -1);
}

TEST_F(CameraRigTest, VirtualCameraScalerWidensNarrowScreensFromAtLeastSixtyDegrees) {
    VirtualCamera* vc = Lensed(50.0f, true);
    Screen::SetSize(1080, 2400);
    Frames(1);
    // The shape is 1080 / 2400 = 0.45. The lens is first raised from 50 to 60 and then widened by
    // 0.5 / 0.45, which gives about 66.67; without the floor it would be about 55.6.
    EXPECT_NEAR(vc->lens.fieldOfView, 60.0f * (0.5f / 0.45f), 1e-3f);
    Screen::SetSize(1080, 1920);
    Frames(1);
    // 1080 / 1920 = 0.5625 is wider than 0.5, so no widening applies, yet the lens stays at the
    // floor of 60 instead of returning to 50.
    EXPECT_FLOAT_EQ(vc->lens.fieldOfView, 60.0f);
    vc->lens.fieldOfView = 10.0f;  // the aspect has not changed: left alone
    Frames(1);
    EXPECT_FLOAT_EQ(vc->lens.fieldOfView, 10.0f);
}

TEST_F(CameraRigTest, CameraScalerKeepsTheAuthoredAngleAtTheReferenceShape) {
    const float reference = 720.0f / 1280.0f;  // the scaler's default reference shape
    {
        VirtualCamera* vc = Lensed(40.0f, false);
        // The lens takes the reference shape before the scaler is attached, so attaching must
        // leave the 40 degrees as they are.
        vc->lens.aspect = reference;
        auto* scaler = vc->gameObject().AddComponent<CameraScaler>();
        EXPECT_NEAR(vc->lens.fieldOfView, 40.0f, 1e-3f);
        EXPECT_NEAR(scaler->HorizontalFov(), CameraScaler::CalcHorizontalFov(40.0f, reference), 1e-4f);
        EXPECT_NEAR(CameraScaler::CalcVerticalFov(scaler->HorizontalFov(), reference), 40.0f, 1e-3f);
    }
    // A narrower screen keeps the width: the vertical angle grows.
    VirtualCamera* vc = Lensed(40.0f, false);
    vc->lens.aspect = 720.0f / 1280.0f;
    auto* scaler = vc->gameObject().AddComponent<CameraScaler>();
    // No mode has been set, so this also fixes what the scaler does by default: it holds the
    // horizontal angle.
    vc->lens.aspect = 0.45f;
    scaler->UpdatePerspective();
    const float expected = CameraScaler::CalcVerticalFov(CameraScaler::CalcHorizontalFov(40.0f, 720.0f / 1280.0f), 0.45f);
    EXPECT_NEAR(vc->lens.fieldOfView, expected, 1e-3f);
    EXPECT_GT(vc->lens.fieldOfView, 40.0f);

    scaler->Mode = CameraScaler::WorkingMode::MatchWidthOrHeight;
    scaler->MatchWidthOrHeight = 1.7f;  // behaves as 1
    scaler->UpdatePerspective();
    // A full match gives the same angle as the width rule, so 1.7 must not push the result beyond
    // it.
    EXPECT_NEAR(vc->lens.fieldOfView, expected, 1e-3f);
    scaler->Mode = CameraScaler::WorkingMode::ConstantHeight;
    // Setting the zoom refits the lens at once. The height rule ignores the 0.45 shape, leaving 40
    // / 2 = 20.
    scaler->SetCameraZoom(2.0f);
    EXPECT_NEAR(vc->lens.fieldOfView, 20.0f, 1e-4f);
}

TEST_F(CameraRigTest, OrthographicModesScaleTheSize) {
    VirtualCamera* vc = Lensed(60.0f, false);
    vc->lens.orthographic = true;
    vc->lens.orthographicSize = 5.0f;
    vc->lens.aspect = 720.0f / 1280.0f;
    auto* scaler = vc->gameObject().AddComponent<CameraScaler>();
    vc->lens.aspect = 0.45f;
    const float r = (720.0f / 1280.0f) / 0.45f;
    // With r = 0.5625 / 0.45 = 1.25 the expected sizes are 5, 6.25, 5.625, 6.25 and 5. The match
    // case lies halfway between height and width because the weight is left at its default.
    struct Case {
        CameraScaler::WorkingMode mode;
        float size;
    } cases[] = {{CameraScaler::WorkingMode::ConstantHeight, 5.0f},
                 {CameraScaler::WorkingMode::ConstantWidth, 5.0f * r},
                 {CameraScaler::WorkingMode::MatchWidthOrHeight, 5.0f + (5.0f * r - 5.0f) * 0.5f},
                 {CameraScaler::WorkingMode::Expand, 5.0f * r},
                 {CameraScaler::WorkingMode::Shrink, 5.0f}};
    for (auto c : cases) {
        scaler->Mode = c.mode;
        // Assigning the mode is a plain field write; setting the zoom, even to 1, is what applies
        // it to the lens.
        scaler->SetCameraZoom(1.0f);
        EXPECT_NEAR(vc->lens.orthographicSize, c.size, 1e-4f) << int(c.mode);
    }
    // The horizontal size still comes from the authored 5 and the reference shape, 2.8125,
    // although the lens size has been rewritten for every mode.
    EXPECT_NEAR(scaler->HorizontalSize(), 5.0f * 720.0f / 1280.0f, 1e-5f);
}

// Expand and Shrink pick the width or the height rule by the side of the reference shape the
// screen falls on, with a perspective lens and with an orthographic one.
TEST_F(CameraRigTest, ExpandAndShrinkFollowTheSideOfTheReferenceShape) {
    const float reference = 720.0f / 1280.0f;
    for (bool orthographic : {false, true}) {
        VirtualCamera* vc = Lensed(40.0f, false);
        vc->lens.orthographic = orthographic;
        vc->lens.orthographicSize = 5.0f;
        vc->lens.aspect = reference;
        auto* scaler = vc->gameObject().AddComponent<CameraScaler>();
        for (float aspect : {0.45f, 0.8f}) {  // narrower, then wider than the reference
            SCOPED_TRACE(std::string(orthographic ? "orthographic " : "perspective ") + std::to_string(aspect));
            vc->lens.aspect = aspect;
            // For the orthographic lens the width rule gives 5 * 0.5625 / 0.45 = 6.25 on the
            // narrow screen and about 3.52 on the wide one.
            const float widthRule = orthographic ? 5.0f * reference / aspect
                                                 : CameraScaler::CalcVerticalFov(scaler->HorizontalFov(), aspect);
            const float heightRule = orthographic ? 5.0f : 40.0f;
            const bool narrower = aspect < reference;
            // Expand follows the width on a narrow screen and the height on a wide one, and Shrink
            // does the opposite. Expand therefore yields the larger of the two results, and Shrink
            // the smaller.
            for (auto [mode, width] : {std::pair{CameraScaler::WorkingMode::Expand, narrower},
                                       std::pair{CameraScaler::WorkingMode::Shrink, !narrower}}) {
                scaler->Mode = mode;
                scaler->SetCameraZoom(2.0f);
                const float got = orthographic ? vc->lens.orthographicSize : vc->lens.fieldOfView;
                // The zoom of 2 divides the fitted value, angle or size alike: 6.25 becomes 3.125.
                EXPECT_NEAR(got, (width ? widthRule : heightRule) / 2.0f, 1e-3f) << int(mode);
            }
        }
    }
}
