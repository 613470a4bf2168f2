/*
 * Checks how the saved music, sound and vibration settings reach the audio mixer, and how adverts
 * mute the music for a while. Init loads the values through the SaveManager instance, the first
 * frame puts them on the mixer by way of the audio curve, and later changes go to the mixer at
 * once and to the save file on request. One fixture calls the mute methods directly, the other
 * drives them through the ad wrapper's events; both set SaveManager::instance before Init.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SaveManager.h"
#include "Settings.h"
#include "SharedData.h"
#include "Veskar/AdsManager.h"
#include "support/AdsFixture.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {
class SettingsTest : public SceneFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because it provides the scene that the objects below are
        // created in.
        SceneFixture::SetUp();
        SharedData::ResetForTests();
        save = scene->CreateGameObject("Save")->AddComponent<SaveManager>();
        SaveManager::instance = save;  // an empty cache bound to no file
        mixer = std::make_shared<AudioMixer>("Game");
        mixer->ExposeVolume("MusicVolume", mixer->AddGroup("Music"));
        mixer->ExposeVolume("SoundsVolume", mixer->AddGroup("Effects"));
        // 5 dB is above the top of both ranges (-10 and 0), so no slider value can produce it.
        mixer->SetFloat("MusicVolume", 5.0f);  // marks "untouched"
        mixer->SetFloat("SoundsVolume", 5.0f);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        SharedData::ResetForTests();
    }
    Settings* Make() {
        auto* s = scene->CreateGameObject("Settings")->AddComponent<Settings>();
        s->Init(mixer, nullptr);
        return s;
    }
    float Db(const char* parameter) const {
        float v = 0.0f;
        mixer->GetFloat(parameter, v);
        return v;
    }
    SaveManager* save = nullptr;
    AudioMixerPtr mixer;
};
}  // namespace

TEST_F(SettingsTest, CurveValuesBecomeDecibelsClampedAtBothEnds) {
    struct Case {
        // c is the curve value; music follows -80 + 70c and sounds follow -80 + 80c, so 0.5 gives
        // -45 and -40 dB, and 1.7 is treated as 1.
        float c, music, sounds;
    } cases[] = {{-0.5f, -80.0f, -80.0f}, {-0.0001f, -80.0f, -80.0f}, {0.0f, -80.0f, -80.0f},
                 {0.5f, -45.0f, -40.0f},  {1.0f, -10.0f, 0.0f},        {1.7f, -10.0f, 0.0f}};
    for (auto c : cases) {
        EXPECT_FLOAT_EQ(Settings::MusicDecibels(c.c), c.music) << c.c;
        EXPECT_FLOAT_EQ(Settings::SoundsDecibels(c.c), c.sounds) << c.c;
    }
}

TEST_F(SettingsTest, AFreshInstallPutsFullVolumesOnTheMixerAtTheFirstFrameOnly) {
    Settings* settings = Make();
    EXPECT_FLOAT_EQ(settings->MusicValue(), 1.0f);
    EXPECT_FLOAT_EQ(settings->SoundsValue(), 1.0f);
    EXPECT_TRUE(settings->Vibro());
    EXPECT_TRUE(SharedData::Vibrate);
    EXPECT_FLOAT_EQ(Db("MusicVolume"), 5.0f);  // not before the first frame
    Frames(1);
    EXPECT_FLOAT_EQ(Db("MusicVolume"), -10.0f);
    EXPECT_FLOAT_EQ(Db("SoundsVolume"), 0.0f);
    EXPECT_FALSE(save->File().HasKey("settingsMusic"));  // applying the loaded values stores nothing
}

TEST_F(SettingsTest, SavedValuesLoadThroughTheCurveAndChangesStoreAllThree) {
    float music = 0.5f, sounds = 0.25f;
    bool vibro = false;
    save->Settings(true, music, sounds, vibro);
    Settings* settings = Make();
    // Set after Init but before the first frame, so the first values put on the mixer already pass
    // through it. The saved 0.5 maps to 0.8 and gives -24 dB; 0.25 lies halfway to that point,
    // maps to 0.4 and gives -48 dB.
    settings->SetAudioCurve(AnimationCurve({{0.0f, 0.0f}, {0.5f, 0.8f}, {1.0f, 1.0f}}, TangentMode::Linear));
    EXPECT_FALSE(SharedData::Vibrate);
    Frames(1);
    EXPECT_FLOAT_EQ(Db("MusicVolume"), -80.0f + 70.0f * 0.8f);
    EXPECT_FLOAT_EQ(Db("SoundsVolume"), -80.0f + 80.0f * 0.4f);

    settings->ChangeSounds(1.0f, true);
    EXPECT_FLOAT_EQ(save->File().GetFloat("settingsSounds"), 1.0f);
    EXPECT_FLOAT_EQ(save->File().GetFloat("settingsMusic"), 0.5f);
    settings->ChangeMusic(0.0f, false);  // applied, not stored
    EXPECT_FLOAT_EQ(save->File().GetFloat("settingsMusic"), 0.5f);
    EXPECT_FLOAT_EQ(Db("MusicVolume"), -80.0f);

    // The saved value was false, so one flip turns it on and stores it.
    settings->ChangeVibro();
    EXPECT_TRUE(SharedData::Vibrate);
    EXPECT_TRUE(save->File().GetBool("settingsVibro"));
}

TEST_F(SettingsTest, AdvertsMuteOnlyTheMusicAndRestoreTheSliderVolume) {
    Settings* settings = Make();
    Frames(1);
    settings->MusicOff(true);  // banners change nothing
    EXPECT_FLOAT_EQ(Db("MusicVolume"), -10.0f);
    settings->MusicOff(false);
    EXPECT_FLOAT_EQ(Db("MusicVolume"), -80.0f);
    EXPECT_FLOAT_EQ(Db("SoundsVolume"), 0.0f);
    settings->ChangeMusic(0.5f, true);  // moved meanwhile
    // Muting again brings the level to -80, so the -45 read below can come only from MusicOn,
    // which works from the slider's present 0.5 and not from the -10 dB heard before the advert.
    settings->MusicOff(false);
    settings->MusicOn(false);
    EXPECT_FLOAT_EQ(Db("MusicVolume"), -45.0f);
}

TEST_F(SettingsTest, WithoutAnAdWrapperInitMakesNoneAndLogsNothing) {
    Make();
    EXPECT_FALSE(Veskar::AdsManager::Exist());
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

namespace {
// Settings beside the ad wrapper over the scripted local ad service.
class SettingsAdsTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        SharedData::ResetForTests();
        BuildAndStart();
        SaveManager::instance = scene->CreateGameObject("Save")->AddComponent<SaveManager>();
        mixer = std::make_shared<AudioMixer>("Game");
        music = mixer->AddGroup("Music");
        mixer->ExposeVolume("MusicVolume", music);
        mixer->ExposeVolume("SoundsVolume", mixer->AddGroup("Effects"));
        // Counted before Settings exists, so that the tests can tell its listeners from those the
        // ad wrapper already has.
        startedBefore = ads->OnAdStarted.ListenerCount();
        shownBefore = ads->OnAdShown.ListenerCount();
        settings = scene->CreateGameObject("Settings")->AddComponent<Settings>();
        settings->Init(mixer, nullptr);
        settings->Init(mixer, nullptr);  // a second start must not subscribe twice
        Frames(1);
        instigator = scene->CreateGameObject("Offer");
    }
    void TearDown() override {
        AdsFixture::TearDown();
        SharedData::ResetForTests();
    }
    float Db(const char* parameter) const {
        float v = 0.0f;
        mixer->GetFloat(parameter, v);
        return v;
    }
    AudioMixerPtr mixer;
    AudioMixerGroupPtr music;
    Settings* settings = nullptr;
    GameObject* instigator = nullptr;
    size_t startedBefore = 0, shownBefore = 0;
    // Filled by the ad callbacks, one entry per answer, so a second answer to the same request
    // would show too.
    std::vector<bool> answers;
};
}  // namespace

TEST_F(SettingsAdsTest, TheMusicIsMutedWhileARewardedAdPlaysAndRestoredAfter) {
    settings->ChangeMusic(0.5f, false);
    EXPECT_EQ(ads->OnAdStarted.ListenerCount(), startedBefore + 1);
    EXPECT_EQ(ads->OnAdShown.ListenerCount(), shownBefore + 1);

    ASSERT_EQ(Veskar::AdsManager::ShowRewarded(instigator, [this](bool ok) { answers.push_back(ok); }, "reward_revive"),
              Veskar::EResultCode::OK);
    // No frame has run since the request, so the mute happens inside ShowRewarded.
    EXPECT_FLOAT_EQ(Db("MusicVolume"), -80.0f);
    EXPECT_FLOAT_EQ(music->VolumeDecibels(), -80.0f);
    EXPECT_FLOAT_EQ(Db("SoundsVolume"), 0.0f);  // effects are left alone
    Frames(3);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_FLOAT_EQ(Db("MusicVolume"), -45.0f);
    EXPECT_FLOAT_EQ(settings->MusicValue(), 0.5f);
}

TEST_F(SettingsAdsTest, BannerNotificationsChangeNothing) {
    ads->OnAdStarted.Invoke(Veskar::AdInfo("banner", Veskar::EAdType::BANNER));
    EXPECT_FLOAT_EQ(Db("MusicVolume"), -10.0f);
    // The slider at 1.0 would give -10 dB, so a banner that restored the volume would be noticed.
    mixer->SetFloat("MusicVolume", -30.0f);
    ads->OnAdShown.Invoke(Veskar::AdInfo("banner", Veskar::EAdType::BANNER));
    EXPECT_FLOAT_EQ(Db("MusicVolume"), -30.0f);
}

TEST_F(SettingsAdsTest, ADestroyedSettingsNoLongerListens) {
    scene->Destroy(&settings->gameObject());
    // Destroy takes effect by the end of this frame, and the listeners must be gone with the
    // object.
    Frames(1);
    EXPECT_EQ(ads->OnAdStarted.ListenerCount(), startedBefore);
    EXPECT_EQ(ads->OnAdShown.ListenerCount(), shownBefore);
    // -20 is neither the muted level nor the slider's -10, so it stays only if nothing reacts to
    // the ad.
    mixer->SetFloat("MusicVolume", -20.0f);
    ASSERT_EQ(Veskar::AdsManager::ShowRewarded(instigator, [this](bool ok) { answers.push_back(ok); }, "reward_revive"),
              Veskar::EResultCode::OK);
    Frames(3);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_FLOAT_EQ(Db("MusicVolume"), -20.0f);
}

// Saved volumes outside 0..1 are taken as the nearest end, and one that is not a number as the
// fresh default; each is named in a warning and written back at the next store.
TEST_F(SettingsTest, OutOfRangeSavedVolumesAreClampedAndNaNTakesTheDefault) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float saved, loaded;
    } cases[] = {{std::nanf(""), 1.0f}, {inf, 1.0f}, {1e30f, 1.0f}, {-5.0f, 0.0f}, {-inf, 0.0f}, {0.25f, 0.25f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.saved);
        // Drops the warnings of the previous row, which would otherwise satisfy the check of this
        // one.
        Log::ClearCaptured();
        save->File().SetFloat("settingsMusic", c.saved);
        save->File().SetFloat("settingsSounds", c.saved);
        Settings* settings = Make();
        EXPECT_EQ(settings->MusicValue(), c.loaded);
        EXPECT_EQ(settings->SoundsValue(), c.loaded);
        // NaN compares unequal to everything, so its row expects a warning like the clamped ones;
        // 0.25 loads unchanged and expects none.
        EXPECT_EQ(Log::Contains(LogLevel::Warning, "\"settingsMusic\""), c.saved != c.loaded);
        // Storing the music writes the sounds too, which is how the corrected sounds value gets to
        // the file.
        settings->ChangeMusic(settings->MusicValue(), true);
        EXPECT_EQ(save->File().GetFloat("settingsSounds", -1.0f), c.loaded);
        scene->Destroy(&settings->gameObject());
    }
}
