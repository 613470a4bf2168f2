/*
 * Checks the Utils helpers for turning, field of view, obstacle rays, ally alerts, shuffling and
 * map lookup. The ray and alert tests first fill the fixture's scene with walls and enemies, whose
 * layers and colliders decide what the helpers find. Random draws are seeded or scripted, which
 * keeps the shuffle results repeatable.
 */
#include "Utils.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "support/SceneFixture.h"

#include <map>
#include <numeric>

using namespace engine;

namespace {

constexpr int EnemyLayer = 10;
constexpr int ObstacleLayer = 12;

// The alert helper takes the component type as a template argument and calls this method by name,
// so the two names must stay equal.
struct FakeEnemy : Component {
    int alerts = 0;
    void OnAllyDamagedInAggroRadius() { ++alerts; }
};

class UtilsTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        PhysicsLayers::ResetDefaults();
    }
    GameObject* Wall(glm::vec3 center, glm::vec3 size) {
        GameObject* go = scene->CreateGameObject("Wall");
        go->SetLayer(ObstacleLayer);
        go->transform().SetPosition(center);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    FakeEnemy* Enemy(glm::vec3 at) {
        GameObject* go = scene->CreateGameObject("Enemy");
        go->SetLayer(EnemyLayer);
        go->transform().SetPosition(at);
        auto* c = go->AddComponent<CapsuleCollider>();
        c->SetCenter({0, 1, 0});
        c->SetRadius(0.3f);
        return go->AddComponent<FakeEnemy>();
    }
};

}  // namespace

TEST_F(UtilsTest, LookRotations) {
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity, the fallback for a direction of
    // zero or almost zero length.
    EXPECT_EQ(Utils::LookRotation({0, 0, 0}, {0, 1, 0}), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(Utils::LookRotation({0, 0, 1e-6f}, {0, 1, 0}), glm::quat(1, 0, 0, 0));
    glm::vec3 f = Utils::LookRotation({3, 0, 0}, {0, 1, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    // The target comes first, the origin second. The height of 7 is dropped, which leaves a plain
    // 90 degree turn from +z to +x.
    glm::quat y = Utils::LookAtTargetY({5, 7, 0}, {0, 0, 0});
    EXPECT_NEAR((y * glm::vec3(0, 0, 1)).x, 1.0f, 1e-5f);
    EXPECT_NEAR(glm::angle(y), glm::radians(90.0f), 1e-5f);
    GameObject* bullet = scene->CreateGameObject("Bullet");
    Utils::ManualLookRotation(bullet->transform(), {0, 0, -4}, {0, 0, 0});
    EXPECT_NEAR(bullet->transform().Forward().z, -1.0f, 1e-5f);
}

TEST_F(UtilsTest, FieldOfViewTests) {
    struct Case {
        glm::vec3 dir;
        float angle;
        bool horizontal;
        bool full;
    };
    // The angle is the full width of the cone, so half of it counts: 45 degrees lies within 100 /
    // 2 = 50 but not within 80 / 2 = 40. In space the limit for 160 is 80. A zero direction is
    // inside even at angle 0.
    const Case cases[] = {
        {{1, 5, 1}, 100, true, false},   // 45 degrees on the ground; the height is ignored
        {{1, 5, 1}, 80, false, false},
        {{1, 5, 1}, 160, true, true},    // about 79 degrees in space
        {{0, 3, 0}, 0, true, false},     // straight above: angle 0 on the ground
        {{1, 0, 1}, 90, true, true},     // exactly on the edge counts as inside
        {{0, 0, -1}, 360, true, true},  // straight behind needs the whole circle
        {{0, 0, 0}, 0, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::IsTargetInHorizontalFieldOfView({0, 0, 1}, c.dir, c.angle), c.horizontal)
            << c.dir.x << "," << c.dir.y << "," << c.dir.z << " @ " << c.angle;
        EXPECT_EQ(Utils::IsTargetInFieldOfView({0, 0, 1}, c.dir, c.angle), c.full)
            << c.dir.x << "," << c.dir.y << "," << c.dir.z << " @ " << c.angle;
    }
    EXPECT_TRUE(Utils::IsTargetInRadiusAndFieldOfView(5, 5, {0, 0, 1}, {0, 0, 1}, 10));
    EXPECT_FALSE(Utils::IsTargetInRadiusAndFieldOfView(5.1f, 5, {0, 0, 1}, {0, 0, 1}, 10));
}

TEST_F(UtilsTest, ObstacleRayAndEnemySearch) {
    // The near face stands at z = 5 - 0.25 = 4.75 and the wall covers x from -2 to 2, so the ray
    // at x = 10 passes beside it.
    Wall({0, 1, 5}, {4, 3, 0.5f});
    Enemy({0, 0, 3});  // enemies are not obstacles
    EXPECT_TRUE(Utils::RaycastObstacleBetweenTargets({0, 0, 0}, {0, 0, 10}, 10, true));
    EXPECT_FALSE(Utils::RaycastObstacleBetweenTargets({0, 0, 0}, {0, 0, 10}, 4, true));  // stops short of the wall
    EXPECT_FALSE(Utils::RaycastObstacleBetweenTargets({10, 0, 0}, {10, 0, 10}, 10, true));
    // Without the offset the ray runs along the floor, under a wall raised above it.
    Wall({20, 2, 5}, {4, 1, 0.5f});
    // This wall spans y from 1.5 to 2.5: the raised ray meets it, the level one at y = 1 does not.
    EXPECT_TRUE(Utils::RaycastObstacleBetweenTargets({20, 1, 0}, {20, 1, 10}, 10, true));
    EXPECT_FALSE(Utils::RaycastObstacleBetweenTargets({20, 1, 0}, {20, 1, 10}, 10, false));
    EXPECT_FALSE(Utils::RaycastObstacleBetweenTargets({0, 0, 0}, {0, 0, 0}, 10, true));

    const glm::vec3 fwd(0, 0, -1);
    struct Case {
        glm::vec3 target;
        float radius;
        EnemyState expected;
    };
    // Half of 150 is 75 degrees. The target at {-6, 0, -1} is about 80.5 degrees off the forward
    // axis, so it is missed although its distance of about 6.1 is within 20.
    const Case cases[] = {
        {{0, 0, -6}, 6.0f, EnemyState::Chase},    // exactly at the radius, in the cone, clear
        {{0, 0, -6}, 5.9f, EnemyState::Patrol},   // beyond the radius
        {{0, 0, 6}, 20.0f, EnemyState::Patrol},   // behind: outside the cone
        {{-6, 0, -1}, 20.0f, EnemyState::Patrol}, // beside, outside 150 degrees
    };
    // A failed search hands back the state passed in: Patrol here, Idle in the check after the
    // loop.
    for (const auto& c : cases)
        EXPECT_EQ(Utils::SearchEnemy({0, 0, 0}, c.target, EnemyState::Patrol, c.radius, fwd, 150.0f), c.expected);
    // A wall in the line of sight hides the target.
    EXPECT_EQ(Utils::SearchEnemy({0, 0, 0}, {0, 0, 8}, EnemyState::Idle, 20, {0, 0, 1}, 150), EnemyState::Idle);
}

TEST_F(UtilsTest, AllyAlertReachesAtMostTenEnemiesInSight) {
    std::vector<FakeEnemy*> enemies;
    for (int i = 0; i < 15; ++i) {
        // The enemies stand 24 degrees apart on a circle of radius 3, all within the alert radius
        // of 5, so the cap alone limits the count.
        float a = i * 6.2831853f / 15.0f;
        enemies.push_back(Enemy({std::cos(a) * 3, 0, std::sin(a) * 3}));
    }
    EXPECT_EQ(Utils::AlertEnemiesInRadius<FakeEnemy>({0, 0, 0}, 5.0f), 10);
    int alerted = 0;
    for (auto* e : enemies) alerted += e->alerts;
    EXPECT_EQ(alerted, 10);
}

TEST_F(UtilsTest, AllyAlertSkipsEnemiesBehindWallsAndObjectsWithoutController) {
    FakeEnemy* seen = Enemy({-3, 0, 0});
    FakeEnemy* hidden = Enemy({3, 0, 0});
    Wall({1.5f, 1, 0}, {0.3f, 3, 3});
    // The crate has the enemy layer and a collider but no FakeEnemy, so it must be passed over and
    // not counted.
    GameObject* plain = scene->CreateGameObject("Crate");
    plain->SetLayer(EnemyLayer);
    plain->transform().SetPosition({0, 0, 2});
    plain->AddComponent<BoxCollider>();
    EXPECT_EQ(Utils::AlertEnemiesInRadius<FakeEnemy>({0, 0, 0}, 5.0f), 1);
    EXPECT_EQ(seen->alerts, 1);
    EXPECT_EQ(hidden->alerts, 0);
}

TEST_F(UtilsTest, ShuffleAndLookups) {
    Random::InitState(42);
    std::vector<int> a(20);
    std::iota(a.begin(), a.end(), 0);
    std::vector<int> b = a;
    Utils::ShuffleArrays(a);
    EXPECT_NE(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, b);
    // Scripted draws pin the algorithm: n = 3 takes k = 0 (swap 0 and 2), n = 2 takes k = 0.
    Random::ScriptInts({0, 0});
    std::vector<char> c = {'a', 'b', 'c'};
    Utils::ShuffleArrays(c);
    // The first swap turns abc into cba, then swapping 0 and 1 gives bca.
    EXPECT_EQ(c, (std::vector<char>{'b', 'c', 'a'}));
    Random::ClearScript();

    std::map<std::string, int> m = {{"x", 1}};
    EXPECT_EQ(Utils::GetValueOrDefault(m, std::string("x"), 7), 1);
    EXPECT_EQ(Utils::GetValueOrDefault(m, std::string("y"), 7), 7);
}
