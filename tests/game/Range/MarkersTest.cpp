/*
 * Checks two markers: an aim circle that sits on a target and bounces when it comes into range,
 * and a ring of line segments drawn for a given radius. Tests call the markers directly, then run
 * frames where an animation has to advance. They read the result from transforms, meshes and line
 * points, so nothing has to be rendered.
 */
#include "Battle/PlayerBattleObjects.h"
#include "Range/AimCircle.h"
#include "Range/RangeDrawer.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

class MarkersTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        circle = scene->CreateGameObject("AimCircle")->AddComponent<AimCircle>();
        PlayerBattleObjects::BuildAimCircle(*scene, *circle);
        // The bounce and the turn act on this mesh transform, while the circle's own transform
        // takes the target's position.
        ring = &circle->_meshFilter->transform();
        a = &scene->CreateGameObject("EnemyA")->transform();
        b = &scene->CreateGameObject("EnemyB")->transform();
        // Away from the origin, so the position check after the switch cannot pass by default.
        b->SetPosition({4.0f, 0.0f, 2.0f});
    }
    Transform* ring = nullptr;
    AimCircle* circle = nullptr;
    Transform* a = nullptr;
    Transform* b = nullptr;
};

TEST_F(MarkersTest, TheCircleBouncesOnlyWhenANewTargetComesIntoRange) {
    circle->Play();
    EXPECT_TRUE(circle->IsTurning());
    circle->SetTargetAndColor(a, false);
    EXPECT_TRUE(circle->IsShown());
    EXPECT_TRUE(circle->_meshRendererQuad->Enabled());
    EXPECT_EQ(circle->ShownMesh(), circle->_whiteAimNormal);
    EXPECT_FALSE(circle->IsBouncing()) << "first seen out of range";
    circle->SetTargetAndColor(a, true);
    EXPECT_EQ(circle->ShownMesh(), circle->_redAimNormal);
    EXPECT_TRUE(circle->IsBouncing());
    // The bounce starts at double size and settles back to 1 within the 40 frames below.
    EXPECT_FLOAT_EQ(ring->LocalScale().x, 2.0f);
    Frames(40);
    EXPECT_FALSE(circle->IsBouncing());
    EXPECT_NEAR(ring->LocalScale().x, 1.0f, 1e-4f);

    circle->SetTargetAndColor(a, false);
    circle->SetTargetAndColor(a, true);
    EXPECT_FALSE(circle->IsBouncing()) << "back in range: no second bounce";
    circle->SetTargetAndColor(b, true);
    EXPECT_TRUE(circle->IsBouncing()) << "a switch between targets in range bounces";
    EXPECT_EQ(circle->transform().Position(), b->Position());
    circle->SetTargetAndColor(nullptr, false);
    EXPECT_FALSE(circle->IsShown());
    EXPECT_FALSE(circle->_meshRendererQuad->Enabled());
    circle->Stop();
    EXPECT_FALSE(circle->IsTurning());
}

TEST_F(MarkersTest, TheCircleTurnsOnceEveryThreeSeconds) {
    circle->Play();
    Frames(90, 1.0f / 60.0f);  // 1.5 s
    glm::vec3 f = ring->Forward();
    // Half of three seconds is half a turn, where atan2 may give +180 or -180, hence the absolute
    // value. One frame turns 2 degrees, which is the tolerance.
    EXPECT_NEAR(std::abs(glm::degrees(std::atan2(f.x, f.z))), 180.0f, 2.0f);
}

TEST_F(MarkersTest, TheRingHasEightSegmentsPerUnitAndRedrawsItsColourOnlyOnAChange) {
    auto* drawer = scene->CreateGameObject("RangeDrawer")->AddComponent<RangeDrawer>();
    auto* line = scene->CreateGameObject("Rotator", &drawer->transform())->AddComponent<LineRenderer>();
    auto* glow = scene->CreateGameObject("Glow", &drawer->transform())->AddComponent<ParticleSystem>();
    // Keeps the glow silent until the drawer itself starts it.
    glow->playOnAwake = false;
    drawer->_lineRenderer = line;
    drawer->_rotator = &line->gameObject();
    drawer->_glowParticle = glow;
    // The radius is rounded to whole units, halves going to the even number, with at least one
    // unit: 7.5 gives 8 x 8 = 64, 6.5 gives 6 x 8 = 48, and 0.4 still gives 8.
    for (auto [radius, segments] : {std::pair{7.5f, 64}, {6.5f, 48}, {0.4f, 8}, {13.0f, 104}}) {
        drawer->ChangeRadius(radius);
        EXPECT_EQ(line->PositionCount(), segments + 1) << radius;
        EXPECT_NEAR(line->GetPosition(0).x, radius, 1e-5f);
        EXPECT_NEAR(line->GetPosition(segments).x, radius, 1e-4f) << "the last point closes the circle";
        EXPECT_FLOAT_EQ(line->GetPosition(1).z, -0.05f);
    }
    // Stopped first, so that playing afterwards can only come from ChangeRadius.
    glow->Stop(true, StopBehavior::StopEmittingAndClear);
    drawer->ChangeRadius(0.0f);
    // The one-unit minimum holds at zero as well: 8 segments and the closing point.
    EXPECT_EQ(line->PositionCount(), 9);
    EXPECT_TRUE(glow->IsPlaying()) << "a zero radius still glows";

    drawer->NoAmmo(true);
    EXPECT_EQ(line->colorGradient.Evaluate(0.5f), Colors::Red);
    // Blue is a marker that a redraw would overwrite, so finding it again shows that the repeated
    // call left the line alone.
    line->colorGradient = Gradient(Colors::Blue);
    drawer->NoAmmo(true);
    EXPECT_EQ(line->colorGradient.Evaluate(0.5f), Colors::Blue) << "no change, no redraw";
    drawer->NoAmmo(false);
    EXPECT_EQ(line->colorGradient.Evaluate(0.0f), Colors::White);

    GameObject* follow = scene->CreateGameObject("Character");
    follow->transform().SetPosition({2.0f, 0.0f, 3.0f});
    drawer->Enable(&follow->transform());
    Frames(30, 0.05f);
    EXPECT_EQ(drawer->transform().Position(), follow->transform().Position());
    // 30 steps of 0.05 s are 1.5 s, so the ring spins at 30 degrees a second.
    EXPECT_NEAR(drawer->CurrentAngle(), 45.0f, 0.01f);
    drawer->Disable();
    EXPECT_FALSE(line->Enabled());
    Frames(5, 0.05f);
    EXPECT_NEAR(drawer->CurrentAngle(), 45.0f, 0.01f) << "no spin while disabled";
}

}  // namespace
