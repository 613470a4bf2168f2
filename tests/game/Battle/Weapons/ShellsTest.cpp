// Casings: the ring per weapon, the throw and the landing sound.
#include "Audio/AudioManager.h"
#include "Battle/Weapons/Pistol.h"
#include "WeaponKindFixture.h"
#include "engine/audio/Audio.h"

using namespace engine;

namespace {

const glm::vec3 Ahead{0.0f, 1.0f, 10.0f};

// Gives casings a floor to land on and an audio manager that knows just the pistol's casing sound,
// so a landing can be checked by counting voices.
class ShellsTest : public WeaponKindFixture {
protected:
    void SetUp() override {
        WeaponKindFixture::SetUp();
        // Audio state is shared by the whole process, so it is cleared before the test and again
        // after it, or voices from another test would be counted.
        Audio::Reset();
        // The box is 1 thick and centred at y = -0.5, which puts its top at y = 0, one unit below
        // the muzzle.
        Wall({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});  // the floor
        auto mixer = std::make_shared<AudioMixer>("Game");
        auto effects = mixer->AddGroup("Effects");
        GameObject* root = scene->CreateGameObject("AudioManager");
        auto* manager = root->AddComponent<AudioManager>();
        // The clip has 3000 samples at 1000 per second, so it lasts 3 s and its voice is still
        // there when the test counts it 2.5 s after the shot.
        manager->Configure(mixer, effects, nullptr,
                           {{Sound::PistolSurface, std::make_shared<AudioClip>("casing", 1000, 1,
                                                                               std::vector<float>(3000, 0.1f))}});
        manager->Init();
    }
    void TearDown() override {
        WeaponKindFixture::TearDown();
        Audio::Reset();
    }
    Pistol* MakePistol(int ringSize = 8) {
        auto* p = Make<Pistol>(Data(30), "Test/Bullet", 0.0f, 0.0f, true);
        // The size has to be set before the weapon is initialised, because that is when the ring
        // is filled.
        p->gameObject().GetComponent<ShellFactory>()->_initialShellCount = ringSize;
        return p;
    }
    static int CasingVoices() {
        int n = 0;
        for (const VoiceInfo& v : Audio::Voices().Voices())
            if (v.clip == "casing") ++n;
        return n;
    }
};

TEST_F(ShellsTest, TheNinthShotThrowsTheFirstCasingAgain) {
    Pistol* pistol = MakePistol();
    InitPlayer(pistol);
    auto* ring = pistol->gameObject().GetComponent<ShellFactory>();
    // The list is copied so that index 0 still means the first casing after the ring has gone
    // round.
    std::vector<Shell*> shells = ring->Shells();
    ASSERT_EQ(shells.size(), 8u);
    // Casings wait inactive under the bullet parent until a shot throws them.
    for (Shell* s : shells) {
        EXPECT_FALSE(s->gameObject().ActiveSelf());
        EXPECT_EQ(s->transform().Parent(), &bullets->transform());
    }
    for (int i = 0; i < 8; ++i) pistol->Shooting(Ahead);
    Frames(30);
    for (Shell* s : shells) EXPECT_TRUE(s->gameObject().ActiveSelf());
    // The first casing must have left the muzzle by now; otherwise finding it there after the
    // ninth shot would prove nothing.
    EXPECT_GT(glm::distance(shells[0]->transform().Position(), pistol->BulletSpawn()->Position()), 0.05f);
    pistol->Shooting(Ahead);
    // No frame has passed since the shot, so the throw itself puts the casing back at the muzzle.
    EXPECT_EQ(shells[0]->transform().Position(), pistol->BulletSpawn()->Position());
    EXPECT_EQ(ring->Shells().size(), 8u);
    int active = 0;
    // Inactive casings are left out of this search. Eight rather than nine means the ninth shot
    // reused one.
    for (Shell* s : bullets->GetComponentsInChildren<Shell>(false)) active += s ? 1 : 0;
    EXPECT_EQ(active, 8);
}

TEST_F(ShellsTest, PlayerCasingsSoundOnceAtTheirFirstContactAndEnemyCasingsNever) {
    for (bool player : {true, false}) {
        Pistol* pistol = MakePistol();
        if (player)
            InitPlayer(pistol);
        else
            InitEnemy(pistol);
        Shell* first = pistol->gameObject().GetComponent<ShellFactory>()->Shells()[0];
        pistol->Shooting(Ahead);
        // An enemy's casing is marked as having touched the ground from the moment it is thrown,
        // which keeps it silent. A player's casing gets the mark at its first contact.
        EXPECT_EQ(first->TouchGround(), !player);
        Frames(150);  // lands and bounces
        EXPECT_TRUE(first->TouchGround());
        EXPECT_EQ(CasingVoices(), player ? 1 : 0) << "player " << player;
        scene->Destroy(&pistol->gameObject());
        // 200 frames are about 3.3 s, longer than the 3 s clip, so the player's voice has ended
        // before the enemy's round counts voices.
        Frames(200);
    }
}

TEST_F(ShellsTest, ACasingThrownAgainInTheAirRestartsAtTheMuzzleWithoutItsOldSpeed) {
    Pistol* pistol = MakePistol();
    InitPlayer(pistol);
    auto shells = pistol->gameObject().GetComponent<ShellFactory>()->Shells();
    const glm::vec3 muzzle = pistol->BulletSpawn()->Position();
    shells[0]->Activate(muzzle, Ahead, 10.0f, Sound::PistolSurface, false);
    Frames(5);  // in the air, moving
    ASSERT_GT(glm::length(shells[0]->_rigidbody->Velocity()), 0.1f);
    // The same throw for a resting casing and for the moving one, a metre apart so they never touch.
    const glm::vec3 aside{1.0f, 0.0f, 0.0f};
    // Each throw draws two floats. Giving both throws the same pair leaves the old speed of the
    // moving casing as the one possible difference.
    Random::ScriptFloats({0.5f, 0.5f});  // no roll, a middle strength
    shells[1]->Activate(muzzle + aside, Ahead + aside, 10.0f, Sound::PistolSurface, false);
    Random::ScriptFloats({0.5f, 0.5f});
    shells[0]->Activate(muzzle, Ahead, 10.0f, Sound::PistolSurface, false);
    EXPECT_EQ(shells[0]->transform().Position(), muzzle);
    Frames(2);
    // The velocities match only if Activate clears the earlier motion before it applies the new
    // throw.
    EXPECT_NEAR(glm::distance(shells[0]->_rigidbody->Velocity(), shells[1]->_rigidbody->Velocity()), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(shells[0]->transform().Position() + aside, shells[1]->transform().Position()), 0.0f, 1e-3f);
}

TEST_F(ShellsTest, AnEmptyRingWarnsAndMakesAnUnringedCasingAtEveryShot) {
    Pistol* pistol = MakePistol(0);
    InitPlayer(pistol);
    pistol->Shooting(Ahead);
    pistol->Shooting(Ahead);
    int warnings = 0;
    for (const auto& e : Log::Captured())
        if (e.message == "Список гильз пуст. Создаем новую гильзу.") ++warnings;
    EXPECT_EQ(warnings, 2);
    // Both extra casings also go under the bullet parent, one for each shot.
    EXPECT_EQ(bullets->GetComponentsInChildren<Shell>(false).size(), 2u);
}

TEST_F(ShellsTest, DestroyingTheWeaponDestroysItsRing) {
    Pistol* pistol = MakePistol();
    InitPlayer(pistol);
    pistol->Shooting(Ahead);
    scene->Destroy(&pistol->gameObject());
    Frames(1);
    // The casings hang under the bullet parent and not under the weapon, so the scene hierarchy
    // does not remove them with it. Inactive casings are searched as well, because seven of the
    // eight were never thrown.
    EXPECT_TRUE(bullets->GetComponentsInChildren<Shell>(true).empty());
}

}  // namespace
