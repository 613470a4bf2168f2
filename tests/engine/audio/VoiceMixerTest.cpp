/*
 * Tests the mixer that sums playing voices into interleaved stereo output. Mix renders frames and
 * Advance moves time on without rendering; both can bring a voice to its end. Small clips at low
 * rates keep the expected samples easy to work out by hand.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/VoiceMixer.h"

using namespace engine;

namespace {
// Frame i holds i / frames on each channel, so Ramp(10) runs 0, 0.1, 0.2 and so on; a sample's
// value tells its position.
AudioClipPtr Ramp(int frames, int rate = 100, int channels = 1) {
    std::vector<float> s(size_t(frames * channels));
    for (int i = 0; i < frames * channels; ++i) s[size_t(i)] = float(i / channels) / float(frames);
    return std::make_shared<AudioClip>("ramp", rate, channels, std::move(s));
}
AudioClipPtr Constant(int frames, float value, int rate = 100) {
    return std::make_shared<AudioClip>("dc", rate, 1, std::vector<float>(size_t(frames), value));
}
// Leaves the other settings at their defaults.
VoiceSettings Settings(AudioClipPtr clip) {
    VoiceSettings s;
    s.clip = std::move(clip);
    return s;
}
}  // namespace

TEST(VoiceMixerTest, OutputIsTheSumOfVoicesTimesVolumeAndGroupGain) {
    AudioMixer mixer;
    auto group = mixer.AddGroup("Effects");
    group->SetVolumeDecibels(-6.0206f);  // x0.5
    VoiceMixer voices(100);
    voices.Start({Constant(50, 0.4f), 0.5f, 1.0f, false, group});  // 0.4 * 0.5 * 0.5 = 0.1
    voices.Start({Constant(50, 0.2f), 1.0f, 1.0f, false, nullptr});
    std::vector<float> out(20);
    voices.Mix(out.data(), 10);
    // 0.1 from the first voice plus 0.2 from the second, in both channels of ten frames.
    for (float v : out) EXPECT_NEAR(v, 0.3f, 1e-5f);

    auto info = voices.Voices();
    ASSERT_EQ(info.size(), 2u);
    // Voice volume 0.5 times group gain 0.5; the clip's own level isn't part of it.
    EXPECT_NEAR(info[0].gain, 0.25f, 1e-5f);
    EXPECT_EQ(info[0].group, "Effects");
}

TEST(VoiceMixerTest, VoicesEndWithTheirClipUnlessLooping) {
    VoiceMixer voices(100);
    VoiceId once = voices.Start(Settings(Constant(100, 0.1f)));  // one second
    VoiceId looped = voices.Start({Constant(100, 0.1f), 1.0f, 1.0f, true, nullptr});
    VoiceId fast = voices.Start({Constant(100, 0.1f), 1.0f, 2.0f, false, nullptr});
    voices.Advance(0.6);
    EXPECT_TRUE(voices.IsPlaying(once));
    EXPECT_FALSE(voices.IsPlaying(fast));  // pitch 2 plays the second in half the time
    voices.Advance(0.6);
    EXPECT_FALSE(voices.IsPlaying(once));
    EXPECT_TRUE(voices.IsPlaying(looped));
    // 1.2 s in a one-second loop wraps to 0.2, keeping the remainder instead of restarting at 0.
    EXPECT_NEAR(voices.Position(looped), 0.2, 1e-9);
    EXPECT_FALSE(voices.Start(Settings(nullptr)));  // nothing to play
}

TEST(VoiceMixerTest, ResamplesToTheOutputRateAndSpreadsMonoOnBothChannels) {
    VoiceMixer voices(200);  // twice the clip's rate: every second output frame interpolates
    voices.Start(Settings(Ramp(10)));
    std::vector<float> out(8);
    voices.Mix(out.data(), 4);
    // Each output frame moves half a clip frame, so the second value lies midway between 0 and
    // 0.1.
    const float expected[] = {0.0f, 0.05f, 0.1f, 0.15f};
    for (int f = 0; f < 4; ++f) {
        EXPECT_NEAR(out[size_t(2 * f)], expected[f], 1e-6f);
        EXPECT_FLOAT_EQ(out[size_t(2 * f)], out[size_t(2 * f + 1)]);
    }
    // A stereo clip keeps its channels apart.
    VoiceMixer stereo(100);
    stereo.Start(Settings(std::make_shared<AudioClip>("lr", 100, 2, std::vector<float>{0.25f, -0.5f, 0.25f, -0.5f})));
    std::vector<float> lr(4);
    stereo.Mix(lr.data(), 2);
    EXPECT_EQ(lr, (std::vector<float>{0.25f, -0.5f, 0.25f, -0.5f}));
    // The clip has two frames and two were mixed, so the voice is removed at once, not on the next
    // call.
    EXPECT_EQ(stereo.PlayingCount(), 0u);
}
