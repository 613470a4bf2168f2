/*
 * Checks two hit feedbacks, a tint on the character's renderers and a flash image on the screen,
 * for what a second hit does while the first is still showing. Both tests trigger one hit at the
 * start and one at 0.05 s, then look at 0.12 s and 0.13 s. The times are absolute game times, so
 * each test relies on the scene clock starting at zero.
 */
#include "Battle/FlashHitEffect.h"
#include "Battle/ScreenDamageIndicator.h"

#include "support/SceneFixture.h"

using namespace engine;

namespace {

class HitFeedbackTest : public SceneFixture {
protected:
    void Until(double t) {
        while (Time::GameTime() + 1e-6 < t) scene->Step(0.01f);
    }
};

TEST_F(HitFeedbackTest, TintUsesOwnMaterialsAndLastsAfterTheLastHit) {
    auto shared = MakeMaterial(Colors::White);
    GameObject* body = scene->CreateGameObject("Body");
    auto* a = body->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), shared);
    auto* b = scene->CreateGameObject("Arm", &body->transform())->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), shared);
    auto* flash = body->AddComponent<FlashHitEffect>();
    flash->Init({Handle<MeshRenderer>(a), Handle<MeshRenderer>(b)});
    ASSERT_EQ(flash->Materials().size(), 2u);
    EXPECT_NE(a->GetMaterial(), shared) << "each renderer has its own instance";

    flash->Show();
    EXPECT_EQ(a->GetMaterial()->color, Color(1.0f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(shared->color, Colors::White) << "other characters sharing the material stay untinted";
    Until(0.05);
    flash->Show();
    // The effect is gone 0.08 s after a hit, so a timer still running from the first hit would
    // have cleared the tint by now.
    Until(0.12);
    EXPECT_EQ(b->GetMaterial()->color, Color(1.0f, 0.5f, 0.5f, 1.0f)) << "0.07 s after the second hit";
    Until(0.13);
    EXPECT_EQ(a->GetMaterial()->color, Colors::White);
    EXPECT_EQ(b->GetMaterial()->color, Colors::White);
}

TEST_F(HitFeedbackTest, ScreenFlashIsOneContinuousFlashEndingAfterTheLastHit) {
    GameObject* go = scene->CreateGameObject("Flash");
    auto* image = scene->CreateGameObject("Image", &go->transform())->AddComponent<ui::Image>();
    image->gameObject().SetActive(false);
    auto* indicator = go->AddComponent<ScreenDamageIndicator>();
    indicator->_damageIndication = image;
    indicator->PlayDamageIndication();
    EXPECT_TRUE(image->gameObject().ActiveSelf());
    Until(0.05);
    indicator->PlayDamageIndication();
    // The image must stay on past 0.08 s, which shows that the second call extended the first
    // flash.
    Until(0.12);
    EXPECT_TRUE(image->gameObject().ActiveSelf());
    Until(0.13);
    EXPECT_FALSE(image->gameObject().ActiveSelf());
}

}  // namespace
