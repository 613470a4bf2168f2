// The end-of-frame free pass and the per-hook update lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

namespace {
std::vector<int>* g_order = nullptr;
// Logs its number at each Update and LateUpdate; may show another component when it updates.
struct Numbered : Component {
    int number = 0;
    Component* shows = nullptr;
    void Update() override {
        if (g_order) g_order->push_back(number);
        if (shows) shows->SetEnabled(true);
    }
    void LateUpdate() override {
        if (g_order) g_order->push_back(1000 + number);
    }
};
}  // namespace

TEST_F(SceneFreeTest, HooksKeepTheWakeOrderThroughHiddenEntriesFreesAndSqueezes) {
    std::vector<int> order;
    g_order = &order;
    std::vector<GameObject*> objects;
    std::vector<Numbered*> parts;
    for (int i = 0; i < 40; ++i) {
        objects.push_back(scene->CreateGameObject("N" + std::to_string(i)));
        parts.push_back(objects.back()->AddComponent<Numbered>());
        parts.back()->number = i;
    }
    Frames(1);
    // Hidden ones (object or component) are passed over; half of the rest freed, enough to
    // squeeze the lists; two hidden before the squeeze come back after it.
    for (int i = 0; i < 40; i += 5) objects[size_t(i)]->SetActive(false);
    parts[7]->SetEnabled(false);
    for (int i = 1; i < 40; i += 2)
        if (i != 7) scene->Destroy(objects[size_t(i)]);
    Frames(1);
    objects[10]->SetActive(true);
    parts[7]->SetEnabled(true);
    // Shown during the pass: one later in the list updates in this pass, one earlier waits.
    parts[2]->SetEnabled(false);
    parts[32]->SetEnabled(false);
    parts[12]->shows = parts[32];
    parts[14]->shows = parts[2];
    order.clear();
    Frames(1);
    auto updates = [&] {
        std::vector<int> u(order.begin(), std::find_if(order.begin(), order.end(), [](int n) { return n >= 1000; }));
        order.clear();
        return u;
    };
    EXPECT_EQ(updates(), (std::vector<int>{4, 6, 7, 8, 10, 12, 14, 16, 18, 22, 24, 26, 28, 32, 34, 36, 38}));
    Frames(1);
    EXPECT_EQ(updates(), (std::vector<int>{2, 4, 6, 7, 8, 10, 12, 14, 16, 18, 22, 24, 26, 28, 32, 34, 36, 38}));
    g_order = nullptr;
}
