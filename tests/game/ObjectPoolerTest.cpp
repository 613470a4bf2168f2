/*
 * Exercises a pool that keeps ready-made objects in one ring per tag and hands them out from the
 * front, sending them to the back as it goes, so a full ring gives up its oldest object. The
 * fixture registers a template, then builds a pooler with three rings before each test. Tests read
 * PoolContents for the ring's current order and compare it with the pointers that spawning
 * returns, so both the choice of object and the rotation are checked.
 */
#include "ObjectPooler.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// The count is static because the template makes the copies and tests hold no pointer to their
// counters. It outlives a test's scene, so SetUp has to zero it.
struct WakeCounter : Component {
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

class ObjectPoolerTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Scene::RegisterTemplate("TestBloodHit", [](Scene& s, Transform* parent) {
            GameObject* go = s.CreateGameObject("BloodHit", parent);
            go->AddComponent<WakeCounter>();
            return go;
        });
        WakeCounter::awakes = 0;
        GameObject* go = scene->CreateGameObject("Pooler");
        // The object stays inactive while pools is filled in, so the pooler wakes at
        // SetActive(true) with its list complete.
        go->SetActive(false);
        pooler = go->AddComponent<ObjectPooler>();
        // Both filled pools use the same template, so awakes sums over them. The third has size 0
        // and serves the empty case.
        pooler->pools = {{ObjectPooler::BloodHit, "TestBloodHit", 3}, {ObjectPooler::DamageText, "TestBloodHit", 2},
                         {"Empty", "TestBloodHit", 0}};
        go->SetActive(true);
    }
    ObjectPooler* pooler = nullptr;
};

}  // namespace

TEST_F(ObjectPoolerTest, CreationMakesInactiveCopiesUnderTagContainers) {
    EXPECT_EQ(ObjectPooler::instance.Get(), pooler);
    auto ring = pooler->PoolContents(ObjectPooler::BloodHit);
    ASSERT_EQ(ring.size(), 3u);
    for (auto* o : ring) {
        EXPECT_FALSE(o->ActiveSelf());
        EXPECT_EQ(o->transform().Parent()->gameObject().Name(), ObjectPooler::BloodHit);
        EXPECT_EQ(o->transform().Parent()->Parent(), &pooler->transform());
    }
    EXPECT_EQ(WakeCounter::awakes, 0);  // nothing woke before its first use
}

TEST_F(ObjectPoolerTest, RingReuseReturnsOldestEvenWhileActive) {
    auto ring = pooler->PoolContents(ObjectPooler::BloodHit);
    glm::quat turn = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
    std::vector<GameObject*> got;
    // Four spawns from a ring of three: at i = 3 the front is ring[0] again, still active, and it
    // is moved to x = 3.
    for (int i = 0; i < 4; ++i) got.push_back(pooler->SpawnFromPool(ObjectPooler::BloodHit, {float(i), 0, 0}, turn));
    EXPECT_EQ(got, (std::vector<GameObject*>{ring[0], ring[1], ring[2], ring[0]}));
    EXPECT_TRUE(got[3]->ActiveSelf());
    EXPECT_EQ(got[3]->transform().Position(), glm::vec3(3, 0, 0));
    // A quaternion and its negation are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(got[3]->transform().Rotation(), turn)), 1.0f, 1e-6f);
    EXPECT_EQ(pooler->PoolContents(ObjectPooler::BloodHit),
              (std::vector<GameObject*>{ring[1], ring[2], ring[0]}));
    // Three wakes for four spawns, because reusing ring[0] does not run Awake again.
    EXPECT_EQ(WakeCounter::awakes, 3);
}

TEST_F(ObjectPoolerTest, UnknownOrEmptyPoolsLogAnErrorAndYieldNothing) {
    EXPECT_EQ(pooler->SpawnFromPool("Nope", {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Pool with tag Nope doesn't exist."));
    EXPECT_EQ(pooler->SpawnFromPool("Nope"), nullptr);
    EXPECT_EQ(pooler->SpawnFromPoolNotActive("Nope"), nullptr);
    EXPECT_EQ(pooler->SpawnFromPool("Empty", {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "pool \"Empty\" has no objects"));
    pooler->HideAllObjectInPool("Nope");  // nothing happens

    // Pooled objects destroyed elsewhere leave the ring instead of being handed out.
    auto ring = pooler->PoolContents(ObjectPooler::DamageText);
    // With ring[0] gone, ring[1] is the sole member and comes back twice in a row; once it is
    // destroyed too, the pool yields null.
    scene->Destroy(ring[0]);
    EXPECT_EQ(pooler->SpawnFromPool(ObjectPooler::DamageText), ring[1]);
    EXPECT_EQ(pooler->SpawnFromPool(ObjectPooler::DamageText), ring[1]);
    scene->Destroy(ring[1]);
    EXPECT_EQ(pooler->SpawnFromPool(ObjectPooler::DamageText), nullptr);
}

TEST_F(ObjectPoolerTest, NotActiveSpawnAndHiding) {
    auto ring = pooler->PoolContents(ObjectPooler::BloodHit);
    // Activated directly, so it keeps its place at the front and the spawn has to pass over it to
    // reach ring[1].
    ring[0]->SetActive(true);
    EXPECT_EQ(pooler->SpawnFromPoolNotActive(ObjectPooler::BloodHit), ring[1]);
    EXPECT_TRUE(ring[1]->ActiveSelf());
    ring[2]->SetActive(true);
    // All active: the last visited comes back unchanged and the order is as before the walk.
    auto before = pooler->PoolContents(ObjectPooler::BloodHit);
    GameObject* last = pooler->SpawnFromPoolNotActive(ObjectPooler::BloodHit);
    EXPECT_EQ(last, before.back());
    EXPECT_EQ(pooler->PoolContents(ObjectPooler::BloodHit), before);

    // Leaves an active object in a second pool, so hiding has to reach beyond one tag.
    pooler->SpawnFromPool(ObjectPooler::DamageText);
    pooler->HideAllObjectsInPools();
    for (const char* tag : {"BloodHit", "DamageText"})
        for (auto* o : pooler->PoolContents(tag)) EXPECT_FALSE(o->ActiveSelf());
    // Hiding touches the active flags and leaves the ring order alone.
    EXPECT_EQ(pooler->PoolContents(ObjectPooler::BloodHit), before);
}

TEST_F(ObjectPoolerTest, DestroyedPoolerClearsTheInstance) {
    scene->Destroy(&pooler->gameObject());
    EXPECT_FALSE(ObjectPooler::instance);
}
