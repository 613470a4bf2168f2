/*
 * Moves a looping road frame by frame and checks where its pieces end up. Pieces travel towards
 * larger z at 5 units a second, and one that reaches the maximum distance is set behind the
 * hindmost. Small roads are built in a bare scene, with their pieces in place before Init measures
 * them. The last test boots the whole game to see that the road runs in the lobby and not in
 * battle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "GameManager.h"
#include "GameScene.h"
#include "Lobby/InfiniteRoad.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveLocation.h"
#include "support/GameFixture.h"

using engine::Log;
using engine::LogLevel;

namespace {
class InfiniteRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::StartCapture();
        scene = std::make_unique<engine::Scene>();
        scene->MakeCurrent();
    }
    void TearDown() override {
        // The scene goes first, while the log is still captured and the time is not yet reset.
        scene.reset();
        engine::Time::Reset();
        Log::StopCapture();
    }
    InfiniteRoad* Road(std::initializer_list<float> zs) {
        engine::GameObject* parent = scene->CreateGameObject("Road");
        auto* road = parent->AddComponent<InfiniteRoad>();
        int i = 0;
        for (float z : zs) {
            engine::GameObject* piece = scene->CreateGameObject("Piece" + std::to_string(i++), &parent->transform());
            piece->transform().SetLocalPosition({0.0f, 0.0f, z});
            road->_roadObjects.emplace_back(piece);
        }
        // Init comes after all pieces are listed, as it checks their number and spacing.
        road->Init();
        return road;
    }
    float Z(InfiniteRoad* road, size_t i) const { return road->_roadObjects[i]->transform().LocalPosition().z; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Step(1.0f / 60.0f);
    }
    std::unique_ptr<engine::Scene> scene;
};
}  // namespace

TEST_F(InfiniteRoadTest, TheFrontPieceGoesBehindTheLastInTheFirstFrameAndTheSpacingHolds) {
    InfiniteRoad* road = Road({0, 10, 20, 30});
    EXPECT_FLOAT_EQ(road->MaxDistance(), 30.0f);
    road->Working(true);
    Frames(1);
    const float d = 5.0f / 60.0f;
    // One frame moves a piece by d = 0.083. The piece at 30 drops to 20 + d - 30, about -9.917,
    // which is 10 behind piece 0 at 0.083.
    EXPECT_NEAR(Z(road, 3), 20.0f + d - 30.0f, 1e-4f);
    EXPECT_NEAR(Z(road, 0), d, 1e-4f);
    // Two seconds on: the 20 piece has reached the end too, one piece a frame at most.
    Frames(120);
    // Wrapping changes which index is in front, so positions are sorted before the gaps are
    // measured.
    std::vector<float> zs;
    for (size_t i = 0; i < 4; ++i) zs.push_back(Z(road, i));
    std::sort(zs.begin(), zs.end());
    for (size_t i = 1; i < zs.size(); ++i) EXPECT_NEAR(zs[i] - zs[i - 1], 10.0f, 1e-3f);
    EXPECT_LT(zs.back(), 30.0f);
    EXPECT_GT(zs.front(), -10.0f - 1e-3f);
}

TEST_F(InfiniteRoadTest, WorkingFalseFreezesAndWorkingTwiceKeepsOneSubscription) {
    InfiniteRoad* road = Road({0, 10, 20});
    road->Working(true);
    road->Working(true);
    Frames(6);
    // A second subscription would carry the piece to 1.0 instead.
    EXPECT_NEAR(Z(road, 0), 0.5f, 1e-4f);  // 6 frames at 5 m/s, moved once a frame
    road->Working(false);
    Frames(6);
    EXPECT_NEAR(Z(road, 0), 0.5f, 1e-4f);
    EXPECT_FALSE(road->IsWorking());
}

TEST_F(InfiniteRoadTest, FewerThanTwoPiecesIsAnErrorAndTheRoadStaysIdle) {
    for (auto zs : {std::initializer_list<float>{}, std::initializer_list<float>{5}}) {
        Log::ClearCaptured();
        InfiniteRoad* road = Road(zs);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "InfiniteRoad.Init")) << zs.size();
        // Starting a road whose Init failed must be refused, not just logged.
        road->Working(true);
        Frames(3);
        EXPECT_FALSE(road->IsWorking());
        // The empty road has no piece 0 to read.
        if (zs.size() == 1) {
            EXPECT_FLOAT_EQ(Z(road, 0), 5.0f);
        }
    }
}

TEST_F(InfiniteRoadTest, UnevenlySpacedPiecesAreAWarningAndStillMove) {
    // The gaps are 10 and 15.
    InfiniteRoad* road = Road({0, 10, 25});
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "not evenly spaced"));
    road->Working(true);
    Frames(6);
    EXPECT_NEAR(Z(road, 0), 0.5f, 1e-4f);
}

namespace {
class LobbyRoadTest : public GameFixture {};
}  // namespace

TEST_F(LobbyRoadTest, TheRoadOfNinePiecesGlidesInTheLobbyOnly) {
    BootToFirstMode();  // a fresh save starts in the tutorial battle
    ASSERT_EQ(GameManager::GameMode, ::GameMode::Battle);
    ASSERT_NE(scene->Find("Game/LobbyRoad"), nullptr);
    EXPECT_FALSE(scene->Find("Game/LobbyRoad")->ActiveSelf());
    EXPECT_FALSE(scene->Find("Game/LobbyRoad")->GetComponent<InfiniteRoad>()->IsWorking());
    {
        // The block ends the file object's life before the second boot reads the save.
        engine::save::SaveFile file(engine::save::SaveFilePath(saveDir));
        file.SetInt("trainingProgress", 31);
        ASSERT_TRUE(file.Flush());
    }
    BootToFirstMode();
    engine::GameObject* object = scene->Find("Game/LobbyRoad");
    ASSERT_NE(object, nullptr);
    auto* road = object->GetComponent<InfiniteRoad>();
    ASSERT_EQ(road->_roadObjects.size(), 9u);
    EXPECT_FLOAT_EQ(road->MaxDistance(), 80.0f);
    EXPECT_EQ(object->transform().Position(), glm::vec3(0.0f, 1.5f, -16.0f));
    ASSERT_EQ(GameManager::GameMode, ::GameMode::Lobby);
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_TRUE(road->IsWorking());
    float before = road->_roadObjects[0]->transform().LocalPosition().z;
    Frames(60);
    // 60 frames at 5 units a second make 5; the 0.2 leaves room for about two frames of 0.083.
    EXPECT_NEAR(road->_roadObjects[0]->transform().LocalPosition().z - before, 5.0f, 0.2f);
}
