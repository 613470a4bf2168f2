/*
 * Exercises AudioManager together with MusicManager and CollisionPlayer on a small scene, reading
 * the outcome from the global voice list, the sources and the pool size. The fixture builds a
 * mixer with an effects and a music group, hangs the music source on a child object, then calls
 * Configure before Init. A test plays something, lets time pass with Frames, and looks at which
 * clip, group, pitch or position results. Audio, Random and AudioManager::Instance are static
 * state shared by the tests, which is why setup and teardown reset audio and scripted draws.
 */
#include <gtest/gtest.h>

#include "Audio/AudioManager.h"
#include "Audio/CollisionPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {
// Makes seconds * 1000 mono samples at a rate of 1000, so 4.0f gives 4000 samples and plays for
// four seconds at pitch 1. Tests rely on these lengths when they count frames.
AudioClipPtr Clip(const char* name, float seconds) {
    return std::make_shared<AudioClip>(name, 1000, 1, std::vector<float>(size_t(seconds * 1000), 0.1f));
}

// Each test begins with an initialised manager, a pool of ten sources and no voice playing.
class AudioManagerTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Audio::Reset();
        // A fixed seed keeps the draws that a test does not script the same on every run.
        Random::InitState(7);
        mixer = std::make_shared<AudioMixer>("Game");
        effects = mixer->AddGroup("Effects");
        auto musicGroup = mixer->AddGroup("Music");
        GameObject* root = scene->CreateGameObject("AudioManager");
        GameObject* musicObject = scene->CreateGameObject("Music", &root->transform());
        auto* musicSource = musicObject->AddComponent<AudioSource>();
        musicSource->SetOutputAudioMixerGroup(musicGroup);
        music = musicObject->AddComponent<MusicManager>();
        music->SetAudioSource(musicSource);
        lobby = Clip("lobby", 4.0f);
        fight = Clip("fight", 4.0f);
        music->SetClips(lobby, fight);
        manager = root->AddComponent<AudioManager>();
        // Explosion is listed twice on purpose: both clips become candidates for the one sound,
        // with boom-a at index 0 and boom-b at index 1.
        manager->Configure(mixer, effects, music,
                           {{Sound::ButtonClick, Clip("click", 0.1f)},
                            {Sound::Explosion, Clip("boom-a", 1.0f)},
                            {Sound::Explosion, Clip("boom-b", 1.0f)}});
        manager->Init();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Audio::Reset();
        // Scripted values left over from a test must not be drawn by the next one.
        Random::ClearScript();
    }
    AudioMixerPtr mixer;
    AudioMixerGroupPtr effects;
    // Borrowed pointers to components on scene objects, assigned afresh by each SetUp.
    MusicManager* music = nullptr;
    AudioManager* manager = nullptr;
    AudioClipPtr lobby, fight;
};
}  // namespace

TEST_F(AudioManagerTest, PoolGrowsByOneWhenEverySourceIsBusyAndNeverShrinks) {
    EXPECT_EQ(AudioManager::Instance.Get(), manager);
    EXPECT_EQ(manager->PoolSize(), 10u);
    // No frame passes inside the loop, so the first ten plays keep the whole pool busy and the
    // eleventh has to add a source.
    for (int i = 0; i < 11; ++i) manager->PlaySound(Sound::Explosion, false);
    EXPECT_EQ(manager->PoolSize(), 11u);
    EXPECT_EQ(Audio::Voices().PlayingCount(), 11u);
    for (const VoiceInfo& v : Audio::Voices().Voices()) EXPECT_EQ(v.group, "Effects");

    // 90 frames of 0.02 s make 1.8 s, longer than the 1.0 s clips at pitch 1.
    Frames(90, 0.02f);  // every explosion has ended
    EXPECT_EQ(Audio::Voices().PlayingCount(), 0u);
    // Three plays fit easily into eleven idle sources, so an unchanged size shows both reuse and
    // that idle sources are kept.
    for (int i = 0; i < 3; ++i) manager->PlaySound(Sound::Explosion, false);
    EXPECT_EQ(manager->PoolSize(), 11u);
}

TEST_F(AudioManagerTest, PicksAClipOfTheSoundAndSetsThePitch) {
    // The scripted 1 is the index drawn among the two explosion clips, hence boom-b below.
    Random::ScriptInts({1});
    manager->PlaySound(Sound::Explosion, false);
    Random::ScriptInts({0});
    // A scripted 1.0 is the upper end of the pitch variation and gives 1.05; plays with the flag
    // false stay at 1.0.
    Random::ScriptFloats({1.0f});
    manager->PlaySound(Sound::ButtonClick, true);
    manager->PlaySound(Sound::ButtonClick, false);
    auto voices = Audio::Voices().Voices();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[0].clip, "boom-b");
    EXPECT_FLOAT_EQ(voices[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(voices[1].pitch, 1.05f);
    EXPECT_FLOAT_EQ(voices[2].pitch, 1.0f);  // a reused source gets its pitch back

    manager->PlaySound(Sound::ElevatorDoor, false);  // no clips: silent, no message
    EXPECT_EQ(Audio::Voices().PlayingCount(), 3u);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(AudioManagerTest, MusicRunsOnAcrossSwitchesToTheSameModeAndRestartsOnlyWhenStopped) {
    manager->PlayMusic(GameMode::Lobby);
    // 50 frames of 0.02 s put the position at 1.0 s, well inside the 4 s clip, so looping cannot
    // have wrapped it.
    Frames(50, 0.02f);
    AudioSource* source = music->AudioSource();
    EXPECT_NEAR(source->PlaybackTime(), 1.0, 1e-3);
    manager->PlayMusic(GameMode::Lobby);
    EXPECT_NEAR(source->PlaybackTime(), 1.0, 1e-3);  // not restarted
    EXPECT_TRUE(source->Loop());

    // Stopping the source directly leaves the requested mode unchanged, so the next call must
    // notice that nothing is playing and start from 0.
    source->Stop();
    manager->PlayMusic(GameMode::Lobby);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 0.0, 1e-9);

    manager->PlayMusic(GameMode::Battle);
    EXPECT_EQ(source->Clip(), fight);
    EXPECT_EQ(Audio::Voices().Voices().at(0).group, "Music");
    manager->PlayMusic(GameMode(7));  // neither mode: nothing
    EXPECT_EQ(source->Clip(), fight);
}

TEST_F(AudioManagerTest, ASecondManagerDestroysItselfAndTheFirstStays) {
    GameObject* other = scene->CreateGameObject("AudioManager2");
    auto* second = other->AddComponent<AudioManager>();
    // The first manager already holds Instance, so Init marks the second one's object destroyed at
    // once, without a frame in between.
    second->Init();
    EXPECT_TRUE(other->IsDestroyed());
    EXPECT_EQ(AudioManager::Instance.Get(), manager);
    manager->Init();  // again on the same manager: no second pool
    EXPECT_EQ(manager->PoolSize(), 10u);
}

TEST_F(AudioManagerTest, CollisionPlayerPlaysOnceForEachArming) {
    GameObject* body = scene->CreateGameObject("Body");
    auto* source = body->AddComponent<AudioSource>();
    auto* player = body->AddComponent<SoundPlayer>();
    player->SetAudioSource(source);
    // The clip lasts 0.05 s and the five frames below 0.1 s, so the source is idle again before
    // the second hit and could only be playing if that hit had started it.
    player->SetClips({Clip("thud", 0.05f)});
    auto* collision = body->AddComponent<CollisionPlayer>();
    collision->SetSoundPlayer(player);
    // The player never reads the contact, so any storage stands in for one.
    alignas(std::max_align_t) static const unsigned char storage[1024] = {};
    const Collision* contact = reinterpret_cast<const Collision*>(storage);

    collision->OnCollisionEnter(*contact);  // not armed yet
    EXPECT_FALSE(source->IsPlaying());
    // Activate arms the player for one collision; the first hit uses the arming up, and later hits
    // stay silent until it is called again.
    collision->Activate();
    collision->OnCollisionEnter(*contact);
    EXPECT_TRUE(source->IsPlaying());
    Frames(5, 0.02f);
    collision->OnCollisionEnter(*contact);  // the second hit of the floor
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(collision->IsArmed());

    // This player has neither a source nor clips.
    SoundPlayer* silent = scene->CreateGameObject("Silent")->AddComponent<SoundPlayer>();
    silent->PlayRandomSound();  // no clips: nothing, no message
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}
