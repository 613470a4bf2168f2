#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "GameManager.h"
#include "GameScene.h"
#include "Lobby/OfflineKeyGenerator.h"
#include "Lobby/Shop.h"
#include "Quests/DailyQuestPanel.h"
#include "Quests/QuestManager.h"
#include "SaveManager.h"
#include "UI/OfflineKeysPanel.h"
#include "UI/UIFactory.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/UserDataFolder.h"
#include "engine/render/Screen.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveLocation.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiLayout.h"

namespace {
// The whole game in the lobby on a throwaway save, stepped until the first mode is chosen.
struct Lobby {
    std::filesystem::path dir;
    std::unique_ptr<engine::Scene> scene;
    GameSceneRefs refs;

    Lobby() {
        engine::Log::SetPrintLevel(engine::LogLevel::Error);
        dir = std::filesystem::temp_directory_path() / ("economy-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::UserDataFolder::SetOverride(dir);
        engine::DeviceClock::SetOverride(engine::DateTime(2026, 1, 5, 12, 0, 0));
        engine::save::SaveFile file(engine::save::SaveFilePath(dir));
        file.SetInt("trainingProgress", 31);
        file.SetBool("rateUs", false);
        file.Flush();
        ResetGameStatics();
        engine::Time::Reset();
        engine::Random::InitState(1);
        scene = std::make_unique<engine::Scene>();
        scene->MakeCurrent();
        GameSceneConfig config;
        config.dataDir = GAME_DATA_DIR;
        config.saveDir = dir;
        refs = BuildGameScene(*scene, config);
        for (int i = 0; i < 80; ++i) scene->Step(1.0f / 60.0f);
    }
    ~Lobby() {
        scene.reset();
        ResetGameStatics();
        engine::DeviceClock::Reset();
        engine::UserDataFolder::SetOverride(std::nullopt);
        std::filesystem::remove_all(dir);
    }
    QuestManager& Quests() const { return *refs.gameManager->_questManager; }
    OfflineKeyGenerator& Keys() const { return *refs.gameManager->_keyGenerator; }
    Shop& GetShop() const { return *refs.gameManager->_shop; }
    void Layout() const { engine::ui::UiLayout::Update(*scene, engine::Screen::Width(), engine::Screen::Height()); }
};
}  // namespace

// A report for one of the six drawn kinds: the progress and the six records into the save cache.
static void BM_QuestProgressDrawnKind(benchmark::State& state) {
    Lobby lobby;
    QuestType kind = lobby.Quests().Quests().front()->questType;
    lobby.Quests().Quests().front()->targetAmount = INT32_MAX;  // never completes
    for (auto _ : state) lobby.Quests().IncrementQuestProgress(kind, 1);
}
BENCHMARK(BM_QuestProgressDrawnKind)->Unit(benchmark::kMicrosecond);

static void BM_QuestProgressKindNotDrawn(benchmark::State& state) {
    Lobby lobby;
    std::vector<bool> drawn(QuestTypeCount);
    for (const auto& q : lobby.Quests().Quests()) drawn[size_t(q->questType)] = true;
    int kind = 0;
    while (drawn[size_t(kind)]) ++kind;
    for (auto _ : state) lobby.Quests().IncrementQuestProgress(QuestType(kind), 1);
}
BENCHMARK(BM_QuestProgressKindNotDrawn)->Unit(benchmark::kNanosecond);

static void BM_QuestTick(benchmark::State& state) {
    Lobby lobby;
    for (auto _ : state) lobby.Quests().ProcessTimerTick();
}
BENCHMARK(BM_QuestTick)->Unit(benchmark::kMicrosecond);

// A tick between keys: the label's countdown.
static void BM_KeyTick(benchmark::State& state) {
    Lobby lobby;
    for (auto _ : state) lobby.Keys().ProcessTimerTick();
}
BENCHMARK(BM_KeyTick)->Unit(benchmark::kMicrosecond);

// The quests popup with six rows made through the factory and laid out, then closed.
static void BM_OpenDailyQuestPopup(benchmark::State& state) {
    Lobby lobby;
    UIFactory* factory = lobby.scene->Find("Game/Managers/UIFactory")->GetComponent<UIFactory>();
    for (auto _ : state) {
        lobby.Quests().OnClickQuestButton();
        lobby.Layout();
        state.PauseTiming();
        if (auto* panel = dynamic_cast<DailyQuestPanel*>(factory->CurrentPopup())) panel->DestroyPopup();
        lobby.scene->Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDailyQuestPopup)->Unit(benchmark::kMillisecond);

static void BM_OpenOfflineKeysPopup(benchmark::State& state) {
    Lobby lobby;
    for (auto _ : state) {
        lobby.Keys().freeKeysButton->Press();
        lobby.Layout();
        state.PauseTiming();
        if (OfflineKeysPanel* panel = lobby.Keys().Panel()) panel->CloseButton()->Press();
        lobby.scene->Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenOfflineKeysPopup)->Unit(benchmark::kMillisecond);

// Opening the shop: its layout, the culling of every entry, the sections' check and the badge.
static void BM_OpenShop(benchmark::State& state) {
    Lobby lobby;
    for (auto _ : state) {
        lobby.GetShop().OnClickShopButton();
        state.PauseTiming();
        lobby.GetShop().OnClickCloseButton();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenShop)->Unit(benchmark::kMillisecond);

// The shop's answer to one scroll event: every entry culled, between the list's two ends so
// entries change state each time (the scroll view's own move is not counted).
static void BM_ShopScrollCulling(benchmark::State& state) {
    Lobby lobby;
    lobby.GetShop().OnClickShopButton();
    engine::ui::ScrollView* scroll = lobby.GetShop()._scrollRect.Get();
    float position = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        position = position > 0.5f ? 0.0f : 1.0f;
        scroll->SetVerticalNormalizedPosition(position);
        state.ResumeTiming();
        scroll->onValueChanged.Invoke({0.0f, position});
    }
}
BENCHMARK(BM_ShopScrollCulling)->Unit(benchmark::kMicrosecond);
