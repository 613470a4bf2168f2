#pragma once
// A fresh scene with time reset, stepped by hand at a fixed frame delta.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Log::StartCapture();
        scene = std::make_unique<engine::Scene>();
        scene->MakeCurrent();
    }
    void TearDown() override {
        scene.reset();
        engine::Log::StopCapture();
        engine::Time::Reset();
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) scene->Step(dt);
    }
    std::unique_ptr<engine::Scene> scene;
};
