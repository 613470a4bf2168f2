// The battle in the whole game scene: modes, endings, offers, reports and the saved progress.
#include "BattleController.h"

#include <filesystem>

#include "Battle/Area.h"
#include "Battle/AreaTimer.h"
#include "Battle/BattleLevelManager.h"
#include "Battle/Elevator.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Player/PlayerHealth.h"
#include "GameManager.h"
#include "LobbyController.h"
#include "GlobalEventManager.h"
#include "Quests/QuestManager.h"
#include "Rewards/RewardBase.h"
#include "SaveManager.h"
#include "SharedData.h"
#include "Training/Training.h"
#include "UI/BattleEndPanel.h"
#include "engine/core/DeviceClock.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// An offer that always opens (so the controller must not end the battle itself).
class AcceptingOffer : public RewardBase {
public:
    // Lets a test check that the controller asked for the offer exactly once.
    int shown = 0;
    bool Show(UIFactory*, BattleController*, CanvasSwitcher*) override {
        ++shown;
        return true;
    }
    // The buttons do nothing, so an open offer stays undecided until the test calls Revive or
    // ExtendTimer itself.
    void OnPayClicked() override {}
    void OnAdClicked() override {}
    void OnNoThanksClicked() override {}
    const Offer& Data() const override {
        // Static because the method returns a reference, which must outlive the call.
        static constexpr Offer offer{1, "test", {"test", 1, "test"}, "", "", false, false, false, ""};
        return offer;
    }

protected:
    void Succeed(BattleController&) override {}
};

class BattleControllerTest : public GameFixture {
protected:
    static constexpr float Step = 0.02f;
    // A save whose battle tutorial is done starts in the lobby; the battle is then entered by button.
    void BootInLobby(const std::function<void(save::SaveFile&)>& edit = {}) {
        // Boots twice: the first run provides a save to edit, the second starts from the edited
        // file. The edit therefore has to come before the save is written and the write before the
        // second boot.
        BootToFirstMode();
        refs.training->CompleteTraining(TrainingType::BattleTraining);
        if (edit) edit(SaveManager::instance->File());
        GlobalEventManager::SaveFromCacheToFile();
        BootToFirstMode();
        // Fetched after the second boot, so that the pointers belong to the scene the test will
        // run.
        controller = refs.gameManager->_battleController;
        levels = controller->_levelManager.Get();
    }
    void EnterBattle() {
        // Enters through the lobby button, as a player would. The three frames add 0.06 s of
        // battle time, which the finish time test counts.
        refs.lobbyController->battleButton.Invoke();
        Frames(3, Step);
    }
    GameObject* Popup(const char* name) const { return scene->Find(std::string("Game/PopupCanvas/") + name); }
    std::vector<LocalProductAnalyticsService::Record> Events(const std::string& name) const {
        std::vector<LocalProductAnalyticsService::Record> out;
        for (auto& r : AnalyticsRecords())
            if (r.name == name) out.push_back(r);
        return out;
    }
    static std::string Param(const LocalProductAnalyticsService::Record& r, const std::string& key) {
        for (auto& [k, v] : r.parameters)
            if (k == key) return ToText(v);
        // A visible marker instead of an empty text, so a missing parameter cannot be taken for an
        // empty value.
        return "<none>";
    }
    // Keeps the order in which the parameters were recorded, so a test can check the order as well
    // as the names.
    static std::vector<std::string> Keys(const LocalProductAnalyticsService::Record& r) {
        std::vector<std::string> keys;
        for (auto& p : r.parameters) keys.push_back(p.first);
        return keys;
    }
    // Passes true to the search so that characters left behind in a switched-off battle are
    // counted too.
    size_t Characters() const { return scene->FindObjectsOfType<PlayerController>(true).size(); }
    BattleController* controller = nullptr;
    BattleLevelManager* levels = nullptr;
};

}  // namespace

TEST_F(BattleControllerTest, AFreshSaveOpensTheTutorialWithoutACountdownAndMarksReleaseToShootOnce) {
    BootToFirstMode();
    // Three seconds of play, for the tutorial level to be built and its training to be marked.
    Frames(150, Step);
    GameObject* level = scene->Find("Game/Battle/Level");
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->transform().ChildCount(), 1);
    GameObject* sub = &level->transform().GetChild(0)->gameObject();
    EXPECT_EQ(sub->Name(), "tutorial-1");
    EXPECT_NE(sub->GetComponent<Area>(), nullptr);
    EXPECT_EQ(scene->Find("Game/BattleCanvas/Header/AreaName")->GetComponent<ui::Text>()->GetText(), "TUTORIAL");
    EXPECT_FALSE(scene->Find("Game/BattleCanvas/Header/Timer")->ActiveSelf());
    EXPECT_TRUE(refs.training->IsTrainingComplete(TrainingType::ReleaseToShotTraining));
    auto starts = Events("level_start");
    ASSERT_EQ(starts.size(), 1u);
    // The report still uses the regular name of the area, although the header shows "TUTORIAL".
    EXPECT_EQ(Param(starts[0], "level_name"), "AREA 1-1");
    EXPECT_EQ(Param(starts[0], "level_type"), "normal");
    EXPECT_TRUE(starts[0].flush);
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "Popup/ReleaseToShotTraining"));

    Log::ClearCaptured();
    controller = refs.gameManager->_battleController;
    // Starts the battle twice over the running one. The old character must be gone both times,
    // leaving one, and the completed training must not ask for its popup again.
    controller->ChangeGameMode(GameMode::Battle);
    controller->ChangeGameMode(GameMode::Battle);
    Frames(3, Step);
    EXPECT_EQ(Characters(), 1u);
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "Popup/ReleaseToShotTraining"));
}

TEST_F(BattleControllerTest, ATimeOutEndsTheBattleAndTheClaimReturnsToTheLobbyWithTheProgressKept) {
    BootInLobby();
    EnterBattle();
    // With an extension on offer the controller would not open the end panel on a time-out.
    controller->_extendTimerReward->canShow = false;  // the extension is used up
    EXPECT_EQ(scene->Find("Game/BattleCanvas/Header/AreaName")->GetComponent<ui::Text>()->GetText(), "AREA 1-1");
    ui::Text* timer = scene->Find("Game/BattleCanvas/Header/Timer")->GetComponent<ui::Text>();
    EXPECT_TRUE(timer->gameObject().ActiveSelf());
    int timedOut = 0;
    GlobalEventManager::OnAreaTimerTimedOut.AddListener([&] { ++timedOut; });
    while (timedOut == 0 && Time::GameTime() < 70.0) Frames(1, Step);
    // The loop above gives up at 70 s of game time, so a timer that does not run out fails here
    // instead of hanging the test.
    ASSERT_EQ(timedOut, 1);
    EXPECT_EQ(timer->GetText(), "00:00");
    EXPECT_EQ(timer->color, refs.gameManager->_battleController->_levelManager->_areaTimer->_loseColor);
    auto finishes = Events("level_finish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(Param(finishes[0], "result"), "lose_timer_out");
    EXPECT_EQ(Param(finishes[0], "level_name"), "AREA 1-1");
    // The panel comes with a delay of about a second: it must be absent 0.9 s after the time-out
    // and present by 1.1 s.
    Frames(int(0.9f / Step), Step);
    EXPECT_EQ(Popup("GameOverPopup"), nullptr);
    Frames(int(0.2f / Step), Step);
    GameObject* panel = Popup("GameOverPopup");
    ASSERT_NE(panel, nullptr);

    auto* endPanel = panel->GetComponent<BattleEndPanel>();
    // Both presses come before a frame runs, so the second one reaches a panel whose first press
    // is already being handled.
    endPanel->EndButtonClicked();
    endPanel->EndButtonClicked();  // a second press does nothing
    Frames(2, Step);
    EXPECT_EQ(GameManager::GameMode, GameMode::Lobby);
    EXPECT_EQ(Popup("GameOverPopup"), nullptr);
    EXPECT_FALSE(scene->Find("Game/Battle")->ActiveSelf());
    // The default of -1 tells a key that was not written from a stored 0, which is a valid world.
    EXPECT_EQ(SaveManager::instance->File().GetInt("world", -1), -1);  // a loss saves nothing
    EXPECT_EQ(SaveManager::instance->File().GetInt("areaIndex", -1), -1);
    EXPECT_EQ(Characters(), 0u);
}

TEST_F(BattleControllerTest, KillingTheTargetOpensTheExitAndStopsTheTimerInTheWinColour) {
    BootInLobby();
    EnterBattle();
    Frames(30, Step);
    Area* area = levels->CurrentArea();
    ASSERT_NE(area, nullptr);
    // The kills are only reported through the event; no enemy is hurt. The area counts the reports
    // until its target is reached.
    for (int i = 0; i < area->MaxEnemyCount(); ++i) GlobalEventManager::EnemyKilled();
    // The way out is open once the collider that blocks the elevator is off.
    EXPECT_FALSE(area->GetElevator()->_closedCollider->Enabled());
    // The timer stops on the last kill, before the player has left the area.
    AreaTimer* timer = levels->_areaTimer.Get();
    EXPECT_FALSE(timer->IsTimerRunning());
    EXPECT_EQ(scene->Find("Game/BattleCanvas/Header/Timer")->GetComponent<ui::Text>()->color, timer->_winColor);
}

TEST_F(BattleControllerTest, EndingsWaitForTheOffersAndASecondEndingIsIgnored) {
    BootInLobby();
    EnterBattle();
    // With no revive to offer, a death leads straight to the end panel.
    controller->_reviveReward->canShow = false;  // the revive is used up
    GlobalEventManager::PlayerKilled();
    GlobalEventManager::PlayerKilled();  // a hit in flight on the fallen character
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "already ended"));
    // The second report is refused with a warning, so a single finish is recorded.
    EXPECT_EQ(Events("level_finish").size(), 1u);
    EXPECT_EQ(Param(Events("level_finish")[0], "result"), "lose_player_killed");
    // After a death the panel takes about two seconds, longer than after a time-out: absent at 1.9
    // s and present by 2.1 s.
    Frames(int(1.9f / Step), Step);
    EXPECT_EQ(Popup("GameOverPopup"), nullptr);
    Frames(int(0.2f / Step), Step);
    ASSERT_NE(Popup("GameOverPopup"), nullptr);

    // The same battle with offers that open: no end panel from the controller.
    Popup("GameOverPopup")->GetComponent<BattleEndPanel>()->EndButtonClicked();
    Frames(2, Step);
    // Replaces the used-up offers with ones that report they opened, so the rest of the test takes
    // the other branch.
    auto* revive = scene->CreateGameObject("Revive")->AddComponent<AcceptingOffer>();
    auto* extend = scene->CreateGameObject("Extend")->AddComponent<AcceptingOffer>();
    controller->_reviveReward = revive;
    controller->_extendTimerReward = extend;
    EnterBattle();
    GlobalEventManager::PlayerKilled();
    // Reviving takes back the first ending; without it the time-out would be refused as a second
    // one and its offer would not be shown.
    controller->Revive();
    GlobalEventManager::AreaTimerTimedOut();
    // Longer than both panel delays, so a panel still on its way from either ending would have
    // appeared.
    Frames(int(3.0f / Step), Step);
    EXPECT_EQ(revive->shown, 1);
    EXPECT_EQ(extend->shown, 1);
    EXPECT_EQ(Popup("GameOverPopup"), nullptr);
}

TEST_F(BattleControllerTest, TheFinishTimeIsPlayTimeFromTheLastStartNotFromAnExtension) {
    BootInLobby();
    EnterBattle();
    DeviceClock::Advance(1000.0);  // the device clock jumps: play time does not
    // 612 steps of 0.02 are 12.24 s, and the entry adds 0.06, which makes the 12.3 reported.
    Frames(612, Step);             // 12.3 s with the 3 frames of the entry
    GlobalEventManager::PlayerKilled();
    controller->Revive();  // a new start
    // The revive restarts the count, so 200 steps give 4.0 and not 16.3.
    Frames(200, Step);
    GlobalEventManager::AreaTimerTimedOut();
    // An extension continues the same run: the 4.0 s already played plus 125 steps, or 2.5 s, give
    // 6.5.
    controller->ExtendTimer(30.0f);
    Frames(125, Step);
    GlobalEventManager::AreaTimerTimedOut();
    auto finishes = Events("level_finish");
    ASSERT_EQ(finishes.size(), 3u);
    EXPECT_EQ(Param(finishes[0], "time"), "12.3");
    EXPECT_EQ(Param(finishes[1], "time"), "4.0");
    EXPECT_EQ(Param(finishes[2], "time"), "6.5");
    // One start from entering the battle and one from the revive; the extension reports none.
    EXPECT_EQ(Events("level_start").size(), 2u);
}

TEST_F(BattleControllerTest, AWinInAWorldsLastAreaReportsTheAreaJustWonAndSavesTheNextWorld) {
    BootInLobby([](save::SaveFile& f) {
        // Both values count from 0 in the save and from 1 in the name, so world 0 with area 4 is
        // "AREA 1-5".
        f.SetInt("world", 0);
        f.SetInt("areaIndex", 4);
    });
    int completedLevels = 0;
    // The observer is static and refers to a local variable, so it is cleared again before the
    // test ends.
    QuestManager::progressObserver = [&](QuestType type, int amount) {
        if (type == QuestType::CompleteLevels) completedLevels += amount;
    };
    EnterBattle();
    // The area has three sub-areas, and the third victory wins it. The frames before a report let
    // the sub-area just entered be built.
    for (int sub = 0; sub < 3; ++sub) {
        Frames(2, Step);
        GlobalEventManager::VictorySubArea();  // each ride but the last builds the next sub-area
    }
    Frames(2, Step);
    auto finishes = Events("level_finish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(Keys(finishes[0]), (std::vector<std::string>{"level_name", "level_type", "result", "time"}));
    // By the time of the report the progress has moved on; the name must still be that of the area
    // just won.
    EXPECT_EQ(Param(finishes[0], "level_name"), "AREA 1-5");
    EXPECT_EQ(Param(finishes[0], "level_type"), "boss");
    EXPECT_EQ(Param(finishes[0], "result"), "win");
    EXPECT_TRUE(finishes[0].flush);
    // One start for each of the three sub-areas, against a single finish for the whole area.
    EXPECT_EQ(Events("level_start").size(), 3u);
    for (auto& s : Events("level_start")) EXPECT_EQ(Param(s, "level_name"), "AREA 1-5");
    EXPECT_NE(Popup("VictoryPopup"), nullptr);
    EXPECT_EQ(completedLevels, 3);  // every cleared sub-area counts, the last one included
    QuestManager::progressObserver = nullptr;
    // Area 4 is the last of its world, so the next place is world 1 with the area back at 0.
    EXPECT_EQ(SaveManager::instance->File().GetInt("world", -1), 1);
    EXPECT_EQ(SaveManager::instance->File().GetInt("areaIndex", -1), 0);
}

TEST_F(BattleControllerTest, RestoringHealthWithoutALivingCharacterDoesNothing) {
    BootInLobby();
    // In the lobby there is no character to heal: the call logs a warning and returns.
    controller->RestoreHealth();
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "RestoreHealth"));
}

TEST_F(BattleControllerTest, OutOfRangeProgressInTheSaveIsLoggedAndTheFirstPlaceIsPlayed) {
    BootInLobby([](save::SaveFile& f) {
        f.SetInt("world", -2);
        f.SetInt("areaIndex", 9);
        f.SetInt("enemyLevel", 400);
    });
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "-2"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "9"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "400"));
    // The places fall back to the start, while the enemy level is clamped: 400 becomes 250, not
    // the lowest level.
    EXPECT_EQ(levels->CurrentWorld(), 0);
    EXPECT_EQ(levels->CurrentAreaIndex(), 0);
    EXPECT_EQ(SharedData::EnemyLevel, 250);
    EXPECT_EQ(SaveManager::instance->File().GetInt("world", 0), -2);  // untouched until the next regular save
}

TEST_F(BattleControllerTest, WithTheFallbackLevelDataAWinKeepsTheSavedProgress) {
    // Works on a copy, so the shipped data stays whole for the other tests.
    auto data = saveDir / "data";
    std::filesystem::copy(GAME_DATA_DIR, data, std::filesystem::copy_options::recursive);
    // Cuts the file off after its first brace, which is not valid JSON and forces the fallback
    // level.
    std::ofstream(data / "levels" / "worlds.json") << "{ broken";
    BootInLobby([](save::SaveFile& f) {
        f.SetInt("world", 2);
        f.SetInt("areaIndex", 3);
    });
    // Restart on the broken data.
    scene.reset();
    // The statics are reset after the old scene is gone and before the new one is built, so
    // neither works with the other's state.
    ResetGameStatics();
    Time::Reset();
    scene = std::make_unique<Scene>();
    scene->MakeCurrent();
    GameSceneConfig config;
    config.dataDir = data;
    // The same save folder as before, so the new scene reads the progress written by BootInLobby.
    config.saveDir = saveDir;
    refs = BuildGameScene(*scene, config);
    // Waits up to 20 frames for the game's root object to become active.
    for (int i = 0; i < 20 && !refs.game->ActiveInHierarchy(); ++i) Frames(1);
    Frames(3);
    // The pointers set by BootInLobby went with the old scene and have to be fetched again.
    controller = refs.gameManager->_battleController;
    levels = controller->_levelManager.Get();
    EnterBattle();
    ASSERT_NE(levels->CurrentArea(), nullptr);
    EXPECT_EQ(levels->CurrentArea()->gameObject().Name(), "Fallback");
    // The fallback area takes two victories to win, after which the finish is reported.
    GlobalEventManager::VictorySubArea();
    Frames(2, Step);
    GlobalEventManager::VictorySubArea();
    EXPECT_EQ(Events("level_finish").size(), 1u);
    EXPECT_EQ(SaveManager::instance->File().GetInt("world", -1), 2);
    EXPECT_EQ(SaveManager::instance->File().GetInt("areaIndex", -1), 3);
    Frames(2, Step);
}

TEST_F(BattleControllerTest, FallingOutOfTheLevelBringsTheCharacterBackToTheOriginUnhurt) {
    BootToFirstMode();
    Frames(30, Step);
    PlayerController* player = PlayerController::Instance.Get();
    ASSERT_NE(player, nullptr);
    // Read before the fall, to compare with the value afterwards.
    const int health = player->Health()->GetLastSavedHealth();
    player->transform().SetPosition({4.0f, -22.0f, 14.0f});  // inside the guard below the level
    Frames(3, Step);
    glm::vec3 p = player->transform().Position();
    // Measures only the distance on the ground plane; the height is checked on its own below.
    EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), 0.05f);
    EXPECT_GT(p.y, -1.0f);
    auto* body = player->gameObject().GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // The body must lose its falling speed too, or it would arrive at the origin still moving.
    EXPECT_LT(glm::length(body->Velocity()), 0.5f);
    EXPECT_EQ(player->Health()->GetLastSavedHealth(), health);
}
