/*
 * Checks how mixer groups turn decibels into gain and how that gain multiplies down from the
 * master. Volumes are set through exposed names, as well as being read back by them.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

using namespace engine;

TEST(AudioMixerTest, DecibelsBecomeGainByTenToTheTwentieth) {
    struct Case {
        float db, gain;
    } cases[] = {{0.0f, 1.0f}, {-20.0f, 0.1f}, {-6.0206f, 0.5f}, {-80.0f, 1e-4f}, {-10.0f, 0.316228f}, {6.0206f, 2.0f}};
    // The tolerance is relative, so the tiny gain at -80 dB is tested as strictly as 1.0.
    for (auto c : cases) EXPECT_NEAR(AudioMixerGroup::DecibelsToGain(c.db), c.gain, c.gain * 1e-4f) << c.db;
}

TEST(AudioMixerTest, ExposedParametersSetTheirGroupAndChainThroughParents) {
    AudioMixer mixer("Game");
    auto music = mixer.AddGroup("Music");
    auto sfx = mixer.AddGroup("Effects");
    mixer.ExposeVolume("MusicVolume", music);
    mixer.ExposeVolume("SoundsVolume", sfx);
    mixer.ExposeVolume("MasterVolume", mixer.Master());
    EXPECT_EQ(mixer.AddGroup("Music"), music);  // names are unique

    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -20.0f));
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -6.0206f));
    float db = 0.0f;
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, -20.0f);
    // Its own 0.1 times the master's 0.5; the effects group, left at 0 dB, gets just the master's
    // 0.5.
    EXPECT_NEAR(music->Gain(), 0.05f, 1e-5f);
    EXPECT_NEAR(sfx->Gain(), 0.5f, 1e-5f);

    Log::StartCapture();
    // An unknown name returns false and logs a warning that contains it.
    EXPECT_FALSE(mixer.SetFloat("Nope", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("Nope", db));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Nope"));
    Log::StopCapture();
}
