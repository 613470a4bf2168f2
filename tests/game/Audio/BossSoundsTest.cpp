/*
 * Checks the two boss sound components against one AudioSource that they drive directly. Each test
 * adds the component to the boss object, assigns source and clips to its public fields, calls the
 * play methods and reads clip, pitch, loop flag and playing state back from the source. Warnings
 * are read from the captured log.
 */
#include <gtest/gtest.h>

#include "Audio/BossLaserSound.h"
#include "Audio/BossSpinSounds.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {
// 500 samples at a rate of 1000 last half a second; no test here advances time, so a clip cannot
// end before it is checked.
AudioClipPtr Clip(const char* name) { return std::make_shared<AudioClip>(name, 1000, 1, std::vector<float>(500, 0.1f)); }

class BossSoundsTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Audio::Reset();
        Random::InitState(11);
        GameObject* go = scene->CreateGameObject("Boss");
        source = go->AddComponent<AudioSource>();
    }
    AudioSource* source = nullptr;
};
}  // namespace

TEST_F(BossSoundsTest, TheLaserVariesItsPitchAndAMissingClipWarnsEachTimeAndPlaysNothing) {
    auto* laser = source->gameObject().AddComponent<BossLaserSound>();
    laser->_audioSource = source;
    laser->_clipShot = Clip("zap");
    // The pitch is drawn anew for each shot, so many shots are needed to test the limits of 0.95
    // and 1.05.
    for (int i = 0; i < 50; ++i) {
        laser->PlayShotSound();
        EXPECT_GE(source->Pitch(), 0.95f);
        EXPECT_LE(source->Pitch(), 1.05f);
    }
    EXPECT_EQ(source->Clip(), laser->_clipShot);
    // Silences the last shot, so that the final IsPlaying check speaks only of the aim calls.
    source->Stop();
    // The aim clip was left unset. Two calls must give two warnings, not one for the first call
    // alone.
    laser->PlayAimSound();
    laser->PlayAimSound();
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Attempted to play a sound, but the clip is null"));
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(BossSoundsTest, TheSpinLoopsOnlyItsMiddleClipAndStops) {
    auto* spin = source->gameObject().AddComponent<BossSpinSounds>();
    spin->audioSource = source;
    spin->startSpinSound = Clip("start");
    spin->spinningSound = Clip("loop");
    spin->endSpinSound = Clip("end");
    struct Case {
        void (BossSpinSounds::*play)();
        const AudioClipPtr& clip;
        bool loop;
    };
    // The order matters: the end sound follows the looping one on the same source, so its false
    // shows that the loop flag is cleared again.
    for (const Case& c : {Case{&BossSpinSounds::PlayStartSpinSound, spin->startSpinSound, false},
                          Case{&BossSpinSounds::PlaySpinningSound, spin->spinningSound, true},
                          Case{&BossSpinSounds::PlayEndSpinSound, spin->endSpinSound, false}}) {
        (spin->*c.play)();
        EXPECT_EQ(source->Clip(), c.clip);
        EXPECT_EQ(source->Loop(), c.loop);
        EXPECT_TRUE(source->IsPlaying());
    }
    spin->StopAllSounds();
    EXPECT_FALSE(source->IsPlaying());
}
