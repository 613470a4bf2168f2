/*
 * Checks that random draws reach each listed name, and that loading from JSON keeps the usable
 * entries and falls back to an empty list when the file is broken or absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "ScriptableObject/NameGenerator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

TEST(NameGeneratorTest, DrawsEveryNameAndAnEmptyListGivesEmptyTextWithTheError) {
    NameGenerator generator;
    generator.names = {"Skelda", "Brunhax", "Zerrin"};
    engine::Random::InitState(3);
    std::set<std::string> seen;
    // With three equally likely names, the chance that 200 draws miss one is about 3 * (2/3)^200,
    // so a name absent from the set is one the draw does not reach.
    for (int i = 0; i < 200; ++i) seen.insert(generator.GetRandomName());
    EXPECT_EQ(seen, (std::set<std::string>{"Skelda", "Brunhax", "Zerrin"}));

    engine::Log::StartCapture();
    EXPECT_EQ(NameGenerator().GetRandomName(), "");
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Список имен пуст"));
    engine::Log::StopCapture();
}

TEST(NameGeneratorTest, LoadingSkipsWhatIsNotANameAndSurvivesABrokenFile) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("names-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "good.json") << R"({"names": ["Ixtera", 7, "Dargoth", null]})";
    std::ofstream(dir / "broken.json") << R"({"names": [)";
    engine::Log::StartCapture();
    EXPECT_EQ(NameGenerator::Load(dir / "good.json").names, (std::vector<std::string>{"Ixtera", "Dargoth"}));
    EXPECT_TRUE(NameGenerator::Load(dir / "broken.json").names.empty());
    EXPECT_TRUE(NameGenerator::Load(dir / "missing.json").names.empty());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, ""));
    engine::Log::StopCapture();
    std::filesystem::remove_all(dir);
}
