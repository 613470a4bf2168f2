/*
 * Checks when and how the Vibration helper pulses a phone, against a fake device that records each
 * pulse. SetDevice installs the device and Init queries it, so changes to the fake come before
 * both. The device and the setting are static, so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SharedData.h"
#include "Vibration.h"

namespace {
struct FakePhone : Vibration::Device {
    bool mobile = true;
    std::string os = "Android OS 13 / API-33 (TP1A.220624.014)";
    bool fetched = false;
    bool askedForEffects = false;
    std::vector<std::pair<char, int64_t>> pulses;  // 'o' one-shot effect, 'v' plain vibration
    bool IsMobilePlatform() const override { return mobile; }
    std::string OperatingSystem() const override { return os; }
    bool FetchVibrator(bool effects) override {
        fetched = true;
        askedForEffects = effects;
        return true;
    }
    void Vibrate(int64_t ms) override { pulses.push_back({'v', ms}); }
    void VibrateOneShot(int64_t ms, int amplitude) override {
        // Checked here, the amplitude is covered for every one-shot pulse without a line in the
        // tests.
        EXPECT_EQ(amplitude, Vibration::DefaultAmplitude);
        pulses.push_back({'o', ms});
    }
};

class VibrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        SharedData::ResetForTests();
        phone = std::make_shared<FakePhone>();
    }
    void TearDown() override {
        Vibration::ResetForTests();
        SharedData::ResetForTests();
    }
    std::shared_ptr<FakePhone> phone;
};
}  // namespace

TEST_F(VibrationTest, PulsesOnAPhoneOnlyWhileTheSettingAllowsThem) {
    Vibration::SetDevice(phone);
    Vibration::Init();
    EXPECT_TRUE(phone->askedForEffects);
    Vibration::VibratePop();
    Vibration::VibratePeek();
    // The setting is read at each call and not only at Init, so the third pulse leaves no record.
    SharedData::Vibrate = false;
    Vibration::VibratePop();
    EXPECT_EQ(phone->pulses, (std::vector<std::pair<char, int64_t>>{{'o', 50}, {'o', 100}}));
}

TEST_F(VibrationTest, OldAndroidUsesPlainVibrationAndADesktopNothing) {
    phone->os = "Android OS 7.1 / API-25 (NMF26X)";
    Vibration::SetDevice(phone);
    Vibration::Init();
    Vibration::VibratePeek();
    EXPECT_EQ(phone->pulses, (std::vector<std::pair<char, int64_t>>{{'v', 100}}));

    // The desktop replaces the phone within one test, so an ApiLevel of 0 shows that the earlier
    // 25 is not carried over.
    auto desktop = std::make_shared<FakePhone>();
    desktop->mobile = false;
    Vibration::SetDevice(desktop);
    Vibration::Init();
    Vibration::VibratePop();
    EXPECT_FALSE(desktop->fetched);
    EXPECT_TRUE(desktop->pulses.empty());
    EXPECT_EQ(Vibration::ApiLevel(), 0);
}

// Both characters after the dash have to be digits: API-2 has just one and API-x9 starts with a
// letter, so each gives 0, as does a text without the marker.
TEST_F(VibrationTest, ApiLevelIsTheTwoDigitsAfterApiDash) {
    struct Case {
        const char* os;
        int level;
    } cases[] = {{"Android OS 13 / API-33 (TP1A)", 33}, {"Android OS 8.0 / API-26", 26}, {"API-2", 0},
                 {"Android OS / API-x9", 0},           {"Linux 6.1.0", 0},             {"", 0}};
    for (auto c : cases) EXPECT_EQ(Vibration::ParseApiLevel(c.os), c.level) << c.os;
}
