/*
 * Checks how the save folder is derived from the environment and that a first flush creates it.
 * Each test overrides the variables through a scoped guard, so the real ones are back when it
 * ends.
 */
#include <gtest/gtest.h>

#include "TempSaveDir.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveLocation.h"

#include <cstdlib>
#include <optional>

using namespace engine::save;
namespace fs = std::filesystem;

namespace {
// Sets or clears an environment variable for the test's lifetime.
class ScopedEnv {
public:
    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* _name;
    std::optional<std::string> _old;
};
}  // namespace

TEST(SaveLocation, DataHomeFirstThenTheHomeFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/home", "/home/player", "/data/home/DungeonShooter"},
        {nullptr, "/home/player", "/home/player/.local/share/DungeonShooter"},
        {"", "/home/player", "/home/player/.local/share/DungeonShooter"},
        {"relative/dir", "/home/player", "/home/player/.local/share/DungeonShooter"},
    };
    // An unset, empty or relative XDG_DATA_HOME is passed over in favour of HOME.
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultSaveDirectory(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
    EXPECT_EQ(SaveFilePath("/some/dir"), fs::path("/some/dir/save.json"));
}

TEST(SaveLocation, FirstFlushCreatesTheGameFolder) {
    TempSaveDir dir;
    // Points the lookup into the temporary folder, where DungeonShooter does not exist yet.
    ScopedEnv xdg("XDG_DATA_HOME", dir.Dir().c_str());
    const fs::path path = SaveFilePath(DefaultSaveDirectory());
    SaveFile save;
    EXPECT_EQ(save.Load(path), LoadOutcome::NoFile);
    save.SetInt("money", 1);
    ASSERT_TRUE(save.Flush());
    EXPECT_TRUE(fs::is_regular_file(dir.Dir() / "DungeonShooter" / "save.json"));
}
