#include <gtest/gtest.h>

#include "SaveManager.h"
#include "Settings.h"
#include "SharedData.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {
class SettingsTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SharedData::ResetForTests();
        save = scene->CreateGameObject("Save")->AddComponent<SaveManager>();
        SaveManager::instance = save;  // an empty cache bound to no file
        mixer = std::make_shared<AudioMixer>("Game");
        mixer->ExposeVolume("MusicVolume", mixer->AddGroup("Music"));
        mixer->ExposeVolume("SoundsVolume", mixer->AddGroup("Effects"));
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
    settings->MusicOff(false);
    settings->MusicOn(false);
    EXPECT_FLOAT_EQ(Db("MusicVolume"), -45.0f);
}
