/*
 * Follows an AudioSource through play, stop, looping and destruction, with time supplied by the
 * test's frames instead of a sound device. The fixture gives each test a half-second clip on one
 * source, and the tests look both at the source and at the voices in the shared Audio state.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {
class AudioSourceTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Audio is global, so voices left by an earlier test would upset the counts; TearDown
        // resets it again once the scene is gone.
        Audio::Reset();
        clip = std::make_shared<AudioClip>("half", 1000, 1, std::vector<float>(500, 0.1f));  // 0.5 s
        object = scene->CreateGameObject("Speaker");
        source = object->AddComponent<AudioSource>();
        source->SetClip(clip);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Audio::Reset();
    }
    AudioClipPtr clip;
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};
}  // namespace

TEST_F(AudioSourceTest, PlaysUntilTheClipEndsOnTheHeadlessClock) {
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Frames(20, 0.02f);  // 0.4 s
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 0.4, 1e-3);
    // 26 frames make 0.52 s, just past the clip's end.
    Frames(6, 0.02f);
    EXPECT_FALSE(source->IsPlaying());

    source->SetLoop(true);
    source->Play();
    // 0.8 s is longer than the clip, so the source still plays only because it loops.
    Frames(40, 0.02f);
    EXPECT_TRUE(source->IsPlaying());
    source->Play();  // a second Play starts over
    EXPECT_NEAR(source->PlaybackTime(), 0.0, 1e-9);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, VolumePitchAndGroupReachThePlayingVoice) {
    AudioMixer mixer;
    auto group = mixer.AddGroup("Effects");
    group->SetVolumeDecibels(-20.0f);
    source->SetOutputAudioMixerGroup(group);
    source->Play();
    // Volume and pitch are set after Play on purpose: they must change the running voice, not just
    // the next one.
    source->SetVolume(0.5f);
    source->SetPitch(5.0f);  // clamped
    auto voices = Audio::Voices().Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[0].pitch, 3.0f);
    // Source volume 0.5 times the group's 0.1 for -20 dB.
    EXPECT_NEAR(voices[0].gain, 0.05f, 1e-6f);
}

TEST_F(AudioSourceTest, DisablingChangingClipOrDestroyingStopsTheSound) {
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();  // a disabled source stays silent
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "not active and enabled"));

    source->SetEnabled(true);
    source->Play();
    source->SetClip(std::make_shared<AudioClip>("other", 1000, 1, std::vector<float>(10, 0.0f)));
    // The old sound stops at the change, and the new clip waits for its own Play.
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    scene->Destroy(object);
    // The source is gone, so the shared voice list is asked instead; a voice must not outlive its
    // source.
    EXPECT_EQ(Audio::Voices().PlayingCount(), 0u);
}
