#pragma once
// The whole game scene on a throwaway save folder, stepped by hand.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameScene.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

class GameFixture : public ::testing::Test {
protected:
    static std::filesystem::path NewSaveDir() {
        static int counter = 0;
        auto dir = std::filesystem::temp_directory_path() /
                   ("dungeon-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }
    void SetUp() override {
        saveDir = NewSaveDir();
        engine::Log::StartCapture();
        engine::DeviceClock::SetOverride(engine::DateTime(2026, 12, 27, 12, 0, 0));
    }
    void TearDown() override {
        scene.reset();
        ResetGameStatics();
        engine::Time::Reset();
        engine::DeviceClock::Reset();
        engine::Log::StopCapture();
        std::filesystem::remove_all(saveDir);
    }
    // Builds the game over the current save folder (a second call is a restart).
    void Boot() {
        scene.reset();
        ResetGameStatics();
        engine::Time::Reset();
        engine::Random::InitState(7);
        scene = std::make_unique<engine::Scene>();
        scene->MakeCurrent();
        GameSceneConfig config;
        config.dataDir = GAME_DATA_DIR;
        config.saveDir = saveDir;
        refs = BuildGameScene(*scene, config);
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) scene->Step(dt);
    }
    // Steps until the loading object is gone and the first mode is chosen.
    void BootToFirstMode() {
        Boot();
        for (int i = 0; i < 20 && refs.loading && !refs.game->ActiveInHierarchy(); ++i) Frames(1);
        Frames(3);
    }
    std::filesystem::path saveDir;
    std::unique_ptr<engine::Scene> scene;
    GameSceneRefs refs;
};
