// The drop-chance upgrade in the running game: one countdown check with the panel listening,
// opening the panel and the three lobby tutorial popups through the popup factory, and the odds
// texts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "GameScene.h"
#include "Lobby/Chest/ChestDropChance.h"
#include "LobbyController.h"
#include "Lobby/Chest/ChestOpener.h"
#include "Training/ChestTraining.h"
#include "Training/DropChanceFreeUpgradeTraining.h"
#include "Training/DropChanceTraining.h"
#include "UI/DropChancePanel.h"
#include "UI/UIFactory.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveLocation.h"
#include "engine/ui/EventSystem.h"

namespace {
// The game in the lobby on a save with every tutorial step done and money for a few upgrades.
struct Lobby {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "dungeon-bench-dropchance";
    std::unique_ptr<engine::Scene> scene;
    GameSceneRefs refs;

    // The default suits the cases that need no tutorial to appear by itself. The free-upgrade case
    // passes 23, so that pressing the button brings up its tutorial together with the panel.
    explicit Lobby(int trainingProgress = 31) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::save::SaveFile file;
        // The folder was just emptied, so there is nothing to read, but Flush takes no path: this
        // call is what ties the file to its place.
        file.Load(engine::save::SaveFilePath(dir));
        file.SetInt("trainingProgress", trainingProgress);
        file.SetBool("rateUs", false);
        file.SetInt("money", 1000000);
        // The values must be on disk before BuildGameScene runs, since the game gets them only
        // through the save folder.
        file.Flush();
        // Pins the device clock to one fixed moment, so that the countdown starts from the same
        // time in every run. The override is global and stays until the destructor resets it.
        engine::DeviceClock::SetOverride(engine::DateTime(2026, 1, 5, 12, 0, 0));
        ResetGameStatics();
        engine::Time::Reset();
        scene = std::make_unique<engine::Scene>();
        scene->MakeCurrent();
        GameSceneConfig config;
        config.dataDir = GAME_DATA_DIR;
        config.saveDir = dir;
        refs = BuildGameScene(*scene, config);
        // Waits for the game root to become active, for at most 100 frames (about 1.7 s of game
        // time), then three more frames let the newly active objects settle.
        for (int i = 0; i < 100 && !refs.game->ActiveInHierarchy(); ++i) scene->Step(1.0f / 60.0f);
        for (int i = 0; i < 3; ++i) scene->Step(1.0f / 60.0f);
    }
    ~Lobby() {
        // The scene goes first, while the statics, the clock override and the save folder its
        // objects may use are still in place.
        scene.reset();
        ResetGameStatics();
        engine::DeviceClock::Reset();
        std::filesystem::remove_all(dir);
    }
    // The path is searched at each call and the result is used unchecked, so the object must
    // exist. Inside a timed loop the search counts too.
    ChestDropChance& Model() { return *scene->Find("Game/LobbyCanvas/DropChanceButton")->GetComponent<ChestDropChance>(); }
    UIFactory& Factory() { return *scene->Find("Game/Managers/UIFactory")->GetComponent<UIFactory>(); }
    // Opens the panel as a player does, through the button, then finds it by its path. The result
    // is null when no such popup exists, so callers test it before closing it.
    DropChancePanel* OpenPanel() {
        Model().Button()->Press();
        engine::GameObject* o = scene->Find("Game/PopupCanvas/DropChancePopup");
        return o ? o->GetComponent<DropChancePanel>() : nullptr;
    }
    // Lays out the interface without stepping a frame, so a benchmark can time opening and layout
    // without the rest of the frame's work.
    void Layout() { engine::ui::EventSystem::Of(*scene).UpdateLayout(); }
};
}  // namespace

static void BM_DropChanceTickWithThePanelListening(benchmark::State& state) {
    Lobby lobby;
    // The panel is opened before the upgrades and never closed, so it is there to react to each
    // tick in the loop.
    DropChancePanel* panel = lobby.OpenPanel();
    lobby.Model().UpgradeProbabilityLevel();
    lobby.Model().SuccessRewardPay();
    lobby.Model().UpgradeProbabilityLevel();  // level 1: a 120 s countdown
    // No frame is stepped here, so every pass repeats the check within the same game frame.
    for (auto _ : state) {
        lobby.Model().ProcessTimerTick();
        benchmark::DoNotOptimize(panel);
    }
}
BENCHMARK(BM_DropChanceTickWithThePanelListening)->Unit(benchmark::kMicrosecond);

static void BM_OpenTheDropChancePanel(benchmark::State& state) {
    Lobby lobby;
    for (auto _ : state) {
        DropChancePanel* panel = lobby.OpenPanel();
        lobby.Layout();
        state.PauseTiming();
        // Closing and one stepped frame stay off the clock, and leave the next press to build a
        // new panel instead of meeting an open one.
        if (panel) panel->DestroyPopup();
        lobby.scene->Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheDropChancePanel)->Unit(benchmark::kMicrosecond);

static void BM_OpenTheFreeUpgradeTutorialOverThePanel(benchmark::State& state) {
    Lobby lobby(23);
    for (auto _ : state) {
        // The button opens both popups at once, but only the tutorial is to be timed. So each pass
        // opens the pair untimed, closes the tutorial, keeps the panel, and then times making the
        // tutorial again.
        state.PauseTiming();
        lobby.Model().Button()->Press();  // the panel, and the tutorial on it
        engine::GameObject* tutorial = lobby.scene->Find("Game/PopupCanvas/FreeUpgradeTrainingPopup");
        auto* popup = tutorial ? tutorial->GetComponent<DropChanceFreeUpgradeTraining>() : nullptr;
        if (popup) popup->DestroyPopup();
        DropChancePanel* panel = lobby.Model().Panel();
        // Lets the first tutorial's removal finish before another is created under the same path;
        // the search after the timed part must find the new one.
        lobby.scene->Step(1.0f / 60.0f);
        state.ResumeTiming();
        // Made again the way the panel's opening makes it: created, initialised, shown, laid out.
        lobby.Factory().CreatePopup(
            PopupsName::DropChanceFreeUpgradeTraining,
            [&](IPopup* p) {
                if (auto* t = dynamic_cast<DropChanceFreeUpgradeTraining*>(p)) t->Init(&lobby.Model(), panel, lobby.refs.training);
            },
            true, true);
        lobby.Layout();
        state.PauseTiming();
        tutorial = lobby.scene->Find("Game/PopupCanvas/FreeUpgradeTrainingPopup");
        if (auto* t = tutorial ? tutorial->GetComponent<DropChanceFreeUpgradeTraining>() : nullptr) t->DestroyPopup();
        if (panel) panel->DestroyPopup();
        lobby.scene->Step(1.0f / 60.0f);
        // The library stops the timer itself after the last pass, so every pass has to end with it
        // running.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheFreeUpgradeTutorialOverThePanel)->Unit(benchmark::kMicrosecond);

static void BM_OpenTheDropChanceTutorial(benchmark::State& state) {
    Lobby lobby;
    for (auto _ : state) {
        // With the tutorials already done in this save, the popup is asked for directly from the
        // factory and gets its model and training objects through Init.
        lobby.Factory().CreatePopup(PopupsName::DropChanceTraining, [&](IPopup* p) {
            if (auto* t = dynamic_cast<DropChanceTraining*>(p)) t->Init(&lobby.Model(), lobby.refs.training);
        });
        lobby.Layout();
        state.PauseTiming();
        if (engine::GameObject* o = lobby.scene->Find("Game/PopupCanvas/DropChanceTrainingPopup"))
            o->GetComponent<DropChanceTraining>()->DestroyPopup();
        lobby.scene->Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheDropChanceTutorial)->Unit(benchmark::kMicrosecond);

static void BM_OpenTheChestTutorial(benchmark::State& state) {
    Lobby lobby;
    LobbyController& controller = *lobby.refs.lobbyController;
    for (auto _ : state) {
        lobby.Factory().CreatePopup(PopupsName::ChestTraining, [&](IPopup* p) {
            // This tutorial is also given the battle button, besides the opener and the training
            // object.
            if (auto* t = dynamic_cast<ChestTraining*>(p))
                t->Init(controller._chestOpener.Get(), lobby.refs.training, controller.battleButtonWidget.Get());
        });
        lobby.Layout();
        state.PauseTiming();
        if (engine::GameObject* o = lobby.scene->Find("Game/PopupCanvas/ChestTrainingPopup"))
            o->GetComponent<ChestTraining>()->DestroyPopup();
        lobby.scene->Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheChestTutorial)->Unit(benchmark::kMicrosecond);

// Needs no Lobby: the texts are made by a static call from the settings alone. With no unit set,
// the result is reported in nanoseconds.
static void BM_RarityOddsAndTheirTexts(benchmark::State& state) {
    ItemProbabilitySettings settings(7);
    for (auto _ : state) benchmark::DoNotOptimize(DropChancePanel::ChanceTexts(4, settings));
}
BENCHMARK(BM_RarityOddsAndTheirTexts);
