/*
 * Boots the game scene and follows it from the loader to the first mode, then through mode
 * switches, saving, restarts and teardown. The loader keeps the game root inactive until the ad
 * wrapper is ready or the wait runs out; after that the managers are initialised in a fixed order
 * and the first mode depends on the saved training progress. Booting a second time within a test
 * stands for a restart, where only what was flushed to the file comes back.
 */
#include <gtest/gtest.h>

#include "CameraController.h"
#include "CorvaltAnalytics/AnalyticsManager.h"
#include "GameManager.h"
#include "GlobalEventManager.h"
#include "LobbyController.h"
#include "SaveManager.h"
#include "Training/Training.h"
#include "engine/core/Errors.h"
#include "engine/platform/Application.h"
#include "support/GameFixture.h"

// Forwards to GameManager::SwitchMode so that a test can hand it a mode no button would send.
class GameManagerTestAccess {
public:
    static void SwitchMode(GameManager& gm, GameMode mode, bool saving) { gm.SwitchMode(mode, saving); }
};

namespace {
class StartupTest : public GameFixture {
protected:
    int flushes = 0;
    engine::EventToken flushToken;
    // Counts from the moment of the call, so a test chooses which flushes matter by when it calls
    // this.
    void CountFlushes() {
        flushToken = GlobalEventManager::OnSaveFromCacheToFile.AddListener([this] { ++flushes; });
    }
};
}  // namespace

TEST_F(StartupTest, LoaderHoldsTheGameRootUntilTheAdWrapperIsReadyThenRemovesItself) {
    Boot();
    EXPECT_FALSE(refs.game->ActiveSelf());
    engine::Handle<engine::GameObject> loading(refs.loading);
    Frames(1);  // loader starts the ad wrapper
    EXPECT_FALSE(refs.game->ActiveSelf());
    // Up to ten frames are allowed, and the loop ends as soon as the loader is destroyed.
    for (int i = 0; i < 10 && loading; ++i) Frames(1);
    EXPECT_TRUE(refs.game->ActiveInHierarchy());
    EXPECT_FALSE(loading);
    EXPECT_TRUE(SaveManager::instance);
}

TEST_F(StartupTest, AFreshInstallStartsInBattleWithoutAFlushAndALaterStartInTheLobby) {
    Boot();
    // Listening starts before the first mode is entered, so a flush during that switch would be
    // counted.
    CountFlushes();
    for (int i = 0; i < 20 && !refs.game->ActiveInHierarchy(); ++i) Frames(1);
    Frames(2);
    EXPECT_EQ(GameManager::GameMode, GameMode::Battle);
    EXPECT_EQ(flushes, 0);
    EXPECT_FALSE(std::filesystem::exists(SaveManager::instance->File().Path()));

    refs.training->CompleteTraining(TrainingType::BattleTraining);
    // Completing a training only changes the cache; without this flush the next boot would start
    // in Battle again.
    GlobalEventManager::SaveFromCacheToFile();
    BootToFirstMode();
    EXPECT_EQ(GameManager::GameMode, GameMode::Lobby);
}

TEST_F(StartupTest, ButtonSwitchesFlushAfterTheSwitchAndBeforeReturnToLobbyListeners) {
    BootToFirstMode();
    std::vector<std::string> order;
    // Records the mode at the time of the flush, which shows that the switch came first.
    GlobalEventManager::OnSaveFromCacheToFile.AddListener(
        [&] { order.push_back(std::string("flush in ") + ToString(GameManager::GameMode)); });
    GlobalEventManager::OnBattleReturnToLobbyButtonClicked.AddListener([&] { order.push_back("return"); });

    refs.lobbyController->battleButton.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"flush in Battle"}));
    // As the end panel does: the claim event, then the return-to-lobby event.
    GlobalEventManager::BattleVictoryButtonClicked();
    GlobalEventManager::BattleReturnToLobbyButtonClicked();
    // The two events together add one flush, made when the mode is already Lobby, and it comes
    // before the return entry.
    EXPECT_EQ(order, (std::vector<std::string>{"flush in Battle", "flush in Lobby", "return"}));
    EXPECT_TRUE(std::filesystem::exists(SaveManager::instance->File().Path()));
}

// The managers' own creation steps have all run before the Init chain starts; Init runs its
// fourteen steps and the listeners in order; a switch runs its six steps, then the flush.
TEST_F(StartupTest, InitAndModeSwitchRunTheirStepsInOrderAfterEveryManagerIsCreated) {
    std::vector<std::string> steps;
    bool cameraSetAtFirstStep = false;
    Boot();
    GameManager::StepObserver = [&](std::string_view step) {
        // Looked at only on the first step, since a camera controller created later in the chain
        // would otherwise pass unnoticed.
        if (steps.empty()) cameraSetAtFirstStep = bool(CameraController::Instance);
        steps.emplace_back(step);
    };
    for (int i = 0; i < 20 && refs.loading; ++i) Frames(1);
    Frames(3);
    EXPECT_TRUE(cameraSetAtFirstStep);
    const std::vector<std::string> switchSteps = {
        "GameMode", "CameraController.ChangeGameMode", "CanvasSwitcher.SwitchTo", "LobbyController.ChangeGameMode",
        "BattleController.ChangeGameMode", "AudioManager.PlayMusic"};
    std::vector<std::string> expected = {"Training.Init",        "CanvasSwitcher.Init",      "GlobalTimerTick.Init",
                                         "AdViewer.Init",        "RateUs.Init",              "CameraController.Init",
                                         "LobbyController.Init", "BattleController.Init",    "QuestManager.Init",
                                         "OfflineKeyGenerator.Init", "Shop.Init",            "AudioManager.Init",
                                         "Settings.Init",        "RewardedAdViewer.Init",    "AddListeners"};
    // That makes 14 Init steps, AddListeners and the 6 switch steps, 21 in all.
    expected.insert(expected.end(), switchSteps.begin(), switchSteps.end());  // the first mode, no flush
    EXPECT_EQ(steps, expected);

    // Cleared so that the button press is compared alone: six switch steps and the flush.
    steps.clear();
    refs.lobbyController->battleButton.Invoke();
    expected = switchSteps;
    expected.push_back("flush");
    EXPECT_EQ(steps, expected);
}

TEST_F(StartupTest, AnImpossibleModeIsLoggedAndRaisedWithoutSwitchingOrFlushing) {
    BootToFirstMode();
    CountFlushes();
    GameMode before = GameManager::GameMode;
    try {
        // Saving is asked for, so a flush count of 0 shows that the error is raised before the
        // flush is reached.
        GameManagerTestAccess::SwitchMode(*refs.gameManager, static_cast<GameMode>(7), true);
        FAIL() << "expected an out-of-range error";
    } catch (const engine::ArgumentOutOfRange& e) {
        EXPECT_EQ(e.Parameter(), "mode");
    }
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "GameManager.SwitchMode.mode 7 - ArgumentOutOfRangeException"));
    EXPECT_EQ(GameManager::GameMode, before);
    EXPECT_EQ(flushes, 0);
}

TEST_F(StartupTest, StoresWithoutAFlushAreLostOnAKillButAQuitFlushKeepsThem) {
    BootToFirstMode();
    refs.training->CompleteTraining(TrainingType::ChestTraining);
    GlobalEventManager::SaveFromCacheToFile();
    refs.training->CompleteTraining(TrainingType::DropChanceTraining);  // never flushed: "killed" here
    // This boot reads the file, which holds ChestTraining but not the later step that was only in
    // the cache.
    BootToFirstMode();
    EXPECT_TRUE(refs.training->IsTrainingComplete(TrainingType::ChestTraining));
    EXPECT_FALSE(refs.training->IsTrainingComplete(TrainingType::DropChanceTraining));

    refs.training->CompleteTraining(TrainingType::DropChanceTraining);
    FlushSaveOnQuit();
    BootToFirstMode();
    EXPECT_TRUE(refs.training->IsTrainingComplete(TrainingType::DropChanceTraining));
}

TEST_F(StartupTest, AnAdWrapperThatNeverReportsHoldsTheLoaderAtMostTenSeconds) {
    Boot();
    // No ad wrapper at all: nothing will ever report initialised.
    scene->Destroy(scene->Find("AdsManager"));
    engine::Handle<engine::GameObject> loading(refs.loading);
    Frames(60 * 9);
    EXPECT_FALSE(refs.game->ActiveSelf());
    Frames(60 + 3);
    EXPECT_TRUE(refs.game->ActiveInHierarchy());
    EXPECT_FALSE(loading);
    // The warning tells this timed-out start from one where the wrapper reported ready.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "goes on without ads"));
    Frames(2);
    EXPECT_EQ(GameManager::GameMode, GameMode::Battle);
}

TEST_F(StartupTest, TheFirstFrameSetsSixtyFramesASecondAndKeepsTheScreenAwake) {
    // These values are process-wide and outlive a test, so they are reset first to make sure this
    // boot sets them, and again at the end to leave nothing for the next test.
    engine::Application::Reset();
    BootToFirstMode();
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(engine::Application::SleepTimeout(), engine::Application::kNeverSleep);
    engine::Application::Reset();
}

// The lobby controller may go first (a scene being torn down in any order): the game manager's
// own teardown must not reach into it.
TEST_F(StartupTest, TheGameManagerOutlivingTheLobbyControllerUnsubscribesSafely) {
    BootToFirstMode();
    // Follows the game manager so that its destruction can be checked afterwards.
    engine::Handle<GameManager> gm(refs.gameManager);
    scene->Destroy(&refs.lobbyController->gameObject());
    Frames(2);  // freed now
    scene->Destroy(&gm->gameObject());
    Frames(1);
    EXPECT_FALSE(gm);
    GlobalEventManager::BattleVictoryButtonClicked();  // its listeners are gone too
}
