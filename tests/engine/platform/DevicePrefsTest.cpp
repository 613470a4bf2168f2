/*
 * Exercises integer preferences kept in a JSON file: where the file lies, what survives a reload,
 * and how damaged or ill-typed content reads. The fixture points the user data folder at a scratch
 * folder, keeping the tests off the real preferences. Tests call Reload between writing and
 * reading so that the value has to come back from the file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/DevicePrefs.h"
#include "engine/platform/UserDataFolder.h"
#include "support/ScratchFolder.h"

using engine::DevicePrefs;

namespace {
class DevicePrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::StartCapture();
        engine::UserDataFolder::SetOverride(folder.Path());
        DevicePrefs::SetFileOverride(std::nullopt);
    }
    void TearDown() override {
        DevicePrefs::SetFileOverride(std::nullopt);
        engine::UserDataFolder::SetOverride(std::nullopt);
        // Runs after both overrides are lifted. SetUp calls no Reload itself, so the next test
        // relies on this one to shed the scratch values.
        DevicePrefs::Reload();
        engine::Log::StopCapture();
    }
    ScratchFolder folder;
};
}  // namespace

TEST_F(DevicePrefsTest, ValuesLiveInTheUserDataFolderAndSurviveAReload) {
    EXPECT_EQ(DevicePrefs::FilePath(), folder.Path() / "device_prefs.json");
    EXPECT_EQ(DevicePrefs::GetInt("UserAcceptTerms"), 0);
    // The fallback is returned but not stored: HasKey still says no afterwards.
    EXPECT_EQ(DevicePrefs::GetInt("UserAcceptTerms", 7), 7);
    EXPECT_FALSE(DevicePrefs::HasKey("UserAcceptTerms"));

    DevicePrefs::SetInt("UserAcceptTerms", 1);
    DevicePrefs::SetInt("Other", -5);
    DevicePrefs::Reload();
    EXPECT_TRUE(DevicePrefs::HasKey("UserAcceptTerms"));
    EXPECT_EQ(DevicePrefs::GetInt("UserAcceptTerms"), 1);
    EXPECT_EQ(DevicePrefs::GetInt("Other"), -5);

    DevicePrefs::DeleteKey("Other");
    DevicePrefs::Reload();
    EXPECT_FALSE(DevicePrefs::HasKey("Other"));
    EXPECT_EQ(DevicePrefs::GetInt("UserAcceptTerms"), 1);
}

TEST_F(DevicePrefsTest, AnUnreadableFileIsMovedAsideNotOverwritten) {
    { std::ofstream(folder.Path() / "device_prefs.json") << "{ not json"; }
    // The stream above closed with its block, so the text is on disk before this first read.
    EXPECT_EQ(DevicePrefs::GetInt("UserAcceptTerms"), 0);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "moved aside"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "device_prefs.json.bad"));

    // The damaged file is out of the way, so a new one can be written under the usual name.
    DevicePrefs::SetInt("UserAcceptTerms", 1);
    DevicePrefs::Reload();
    EXPECT_EQ(DevicePrefs::GetInt("UserAcceptTerms"), 1);
}

TEST_F(DevicePrefsTest, NonIntegerAndOutOfRangeValuesReadAsMissing) {
    { std::ofstream(folder.Path() / "device_prefs.json") << R"({"a": "1", "b": 1.5, "c": 99999999999, "d": 3})"; }
    // The three entries fail differently: a string, a fraction, and a number above the 32-bit
    // limit of 2147483647. The valid entry beside them must still read.
    EXPECT_FALSE(DevicePrefs::HasKey("a"));
    EXPECT_FALSE(DevicePrefs::HasKey("b"));
    EXPECT_FALSE(DevicePrefs::HasKey("c"));
    EXPECT_EQ(DevicePrefs::GetInt("d"), 3);
}
