// The end-of-frame free pass and the per-hook update lists.
#include <gtest/gtest.h>

#include "support/SceneFixture.h"

using namespace engine;

namespace {
struct Ticks : Component {
    int updates = 0, lates = 0, fixeds = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
    void FixedUpdate() override { ++fixeds; }
};
// Overrides kept private, as a component may have them; they must still be called.
class Hidden : public Component {
public:
    int updates = 0;

private:
    void Update() override { ++updates; }
};
// Inherits its hook from a base that is not Component.
struct HiddenChild : Hidden {};
struct Quiet : Component {};

class SceneFreeTest : public SceneFixture {};
}  // namespace

TEST_F(SceneFreeTest, EveryOverriddenHookRunsWhetherPublicPrivateOrInherited) {
    auto* t = scene->CreateGameObject("T")->AddComponent<Ticks>();
    auto* h = scene->CreateGameObject("H")->AddComponent<Hidden>();
    auto* hc = scene->CreateGameObject("HC")->AddComponent<HiddenChild>();
    scene->CreateGameObject("Q")->AddComponent<Quiet>();
    Frames(5, 0.02f);
    EXPECT_EQ(t->updates, 5);
    EXPECT_EQ(t->lates, 5);
    EXPECT_EQ(t->fixeds, 4);  // Start comes after the first frame's fixed step
    EXPECT_EQ(h->updates, 5);
    EXPECT_EQ(hc->updates, 5);
}

TEST_F(SceneFreeTest, ChildrenAndParentsDestroyedInOneFrameInAnyOrderAreFreedOnce) {
    GameObject* keep = scene->CreateGameObject("Keep");
    auto* keeper = keep->AddComponent<Ticks>();
    std::vector<GameObject*> parents, kids;
    for (int i = 0; i < 20; ++i) {
        GameObject* p = scene->CreateGameObject("P", i % 2 ? &keep->transform() : nullptr);
        p->AddComponent<Ticks>();
        GameObject* k = scene->CreateGameObject("K", &p->transform());
        k->AddComponent<Ticks>();
        parents.push_back(p);
        kids.push_back(k);
    }
    Frames(1);
    // Kids first for even parents, parents first for odd ones; a lone component as well.
    for (int i = 0; i < 20; ++i) {
        if (i % 2 == 0) scene->Destroy(kids[size_t(i)]);
        scene->Destroy(parents[size_t(i)]);
        if (i % 2) scene->Destroy(kids[size_t(i)]);
    }
    auto* extra = keep->AddComponent<Quiet>();
    scene->Destroy(extra);
    Frames(1);
    EXPECT_EQ(scene->ObjectCount(), 1u);
    EXPECT_EQ(keep->transform().ChildCount(), 0);
    EXPECT_EQ(scene->Roots().size(), 1u);
    EXPECT_EQ(keep->Components().size(), 1u);
    Frames(1);
    EXPECT_EQ(keeper->updates, 3);
}

TEST_F(SceneFreeTest, AComponentDestroyedAloneStopsUpdatingAndIsFreed) {
    GameObject* go = scene->CreateGameObject("Go");
    auto* a = go->AddComponent<Ticks>();
    auto* b = go->AddComponent<Ticks>();
    Frames(1);
    scene->Destroy(a);
    Frames(2);
    EXPECT_EQ(b->updates, 3);
    ASSERT_EQ(go->Components().size(), 1u);
    EXPECT_EQ(go->Components()[0].get(), b);
}
