/*
 * Loads the real game data and checks that the audio built from it is complete. The first test
 * looks at the clips themselves, the second at a manager that GameAudio::SetUp has filled from the
 * same data. Load must succeed before clips or SetUp are used, and SetUp runs before the manager's
 * Init.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Audio/AudioManager.h"
#include "Audio/GameAudio.h"
#include "engine/audio/Audio.h"
#include "support/SceneFixture.h"

using namespace engine;

TEST(GameAudioTest, TheAuthoredDataMakesEveryClipAndNamesEverySound) {
    // A plain TEST has no fixture to capture the log, so it does so itself around the load.
    Log::StartCapture();
    ASSERT_TRUE(GameAudio::Load(GAME_DATA_DIR));
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    Log::StopCapture();
    for (const char* name : {"shot_pistol", "shot_shotgun", "shot_rifle", "explosion", "click", "elevator_open",
                             "elevator_door", "lootbox_open", "boss_roar", "boss_spin_start", "boss_spin_loop",
                             "boss_spin_end", "music_lobby", "music_fight"}) {
        // Has is asked first, so a missing name fails below with that name instead of being
        // requested from Clip.
        auto clip = GameAudio::Library().Has(name) ? GameAudio::Clip(name) : nullptr;
        ASSERT_TRUE(clip) << name;
        float peak = 0.0f;
        for (float v : clip->Samples()) peak = std::max(peak, std::fabs(v));
        // The loudest sample must be above near silence and within full scale.
        EXPECT_GT(peak, 0.01f) << name;
        EXPECT_LE(peak, 1.0f) << name;
    }
    EXPECT_GT(GameAudio::Clip("music_lobby")->Length(), 5.0f);
}

namespace {
class GameAudioSetUpTest : public SceneFixture {};
}  // namespace

TEST_F(GameAudioSetUpTest, TheManagerGetsTheMixerEverySoundAndTheMusic) {
    ASSERT_TRUE(GameAudio::Load(GAME_DATA_DIR));
    Audio::Reset();
    auto* manager = scene->CreateGameObject("AudioManager")->AddComponent<AudioManager>();
    GameAudio::SetUp(*manager);
    manager->Init();
    ASSERT_TRUE(manager->AudioMixer());
    // Only the return value matters: it tells whether the mixer has the named parameter.
    float db = 1.0f;
    EXPECT_TRUE(manager->AudioMixer()->GetFloat("MusicVolume", db));
    EXPECT_TRUE(manager->AudioMixer()->GetFloat("SoundsVolume", db));
    EXPECT_EQ(manager->SfxGroup()->Name(), "Effects");

    for (int s = 0; s < SoundCount; ++s) {
        // Clears the previous sound's voice, so exactly one voice is expected for each sound.
        Audio::Voices().StopAll();
        manager->PlaySound(Sound(s), false);
        auto voices = Audio::Voices().Voices();
        ASSERT_EQ(voices.size(), 1u) << ToString(Sound(s));
        EXPECT_EQ(voices[0].group, "Effects");
    }
    Audio::Voices().StopAll();
    manager->PlayMusic(GameMode::Lobby);
    auto voices = Audio::Voices().Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, "music_lobby");
    EXPECT_EQ(voices[0].group, "Music");
    EXPECT_TRUE(voices[0].loop);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    // The fixture adds no audio cleanup of its own, so the test clears the global state here.
    Audio::Reset();
}
