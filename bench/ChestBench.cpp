/*
 * Times the lobby's chest work on a real game scene instead of isolated parts. Each benchmark
 * builds its own Lobby, picks up the objects it needs before the loop, then repeats one action
 * through the same public calls the game uses. The fixture owns the scene, so the raw pointers
 * taken from it are valid only while that Lobby lives. Refills and clean-up between passes happen
 * with the timer paused, which keeps the figures to the action itself.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "Bank.h"
#include "GameManager.h"
#include "GameScene.h"
#include "LobbyController.h"
#include "Lobby/Chest/Chest.h"
#include "Lobby/Chest/ChestOpener.h"
#include "Lobby/Chest/CurrentGearUI.h"
#include "Lobby/Chest/GearUI.h"
#include "Lobby/Chest/LootBoxAnimation.h"
#include "Lobby/Chest/ParticleAttractor.h"
#include "Lobby/Inventory.h"
#include "ScriptableObject/Icons.h"
#include "UI/EquippedGearInfoPanel.h"
#include "UI/TotalGearInformationPanel.h"
#include "UI/UIFactory.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/save/SaveLocation.h"

namespace {
// The whole game in the lobby, from a save whose ten cells hold level-10 items.
struct Lobby {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "dungeon-bench-chest";
    std::unique_ptr<engine::Scene> scene;
    GameSceneRefs refs;
    Lobby() {
        engine::Log::SetPrintLevel(engine::LogLevel::Error);
        // An interrupted run leaves its folder behind, and copy_file throws when the target
        // already exists, so the folder is emptied first.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(std::filesystem::path(GAME_DATA_DIR) / "../tests/fixtures/save/gear.json",
                                   engine::save::SaveFilePath(dir));
        // Statics and the clock outlive a scene, so both are reset before a new one is built;
        // otherwise a case would start from what the previous one left.
        ResetGameStatics();
        engine::Time::Reset();
        scene = std::make_unique<engine::Scene>();
        scene->MakeCurrent();
        GameSceneConfig config;
        config.dataDir = GAME_DATA_DIR;
        config.saveDir = dir;
        refs = BuildGameScene(*scene, config);
        // Thirty steps of 1/60 s give the lobby half a second of game time to start up before
        // anything is measured.
        for (int i = 0; i < 30; ++i) scene->Step(1.0f / 60.0f);
    }
    ~Lobby() {
        // Members are destroyed only after this body, so the scene is released by hand: its
        // objects must be gone before the statics are reset and the save folder is deleted.
        scene.reset();
        ResetGameStatics();
        std::filesystem::remove_all(dir);
    }
    ChestOpener* Opener() const { return refs.lobbyController->_chestOpener.Get(); }
    Bank* GetBank() const { return scene->FindObjectsOfType<Bank>().at(0); }
    // The benchmarks call this inside their timed loops, so the search for Icons is part of their
    // figures, unlike the Bank, which is fetched once.
    Icons* GetIcons() const { return scene->FindObjectsOfType<Icons>().at(0); }
};
}  // namespace

// The chest button's work up to the loot box shown: pay a key, roll the item, start the clip.
static void BM_ChestPressToLootBoxShown(benchmark::State& state) {
    Lobby lobby;
    Bank* bank = lobby.GetBank();
    Chest* chest = lobby.Opener()->GetChest();
    LootBoxAnimation* box = lobby.Opener()->BoxAnimation();
    Inventory* inventory = lobby.refs.lobbyController->_inventory;
    for (auto _ : state) {
        // When the keys run out, 1000 are added off the clock and the payment is repeated. From
        // zero keys, one refill covers this pass and the next 999.
        if (!bank->TrySubtractCurrency(CurrencyType::Keys, 1)) {
            state.PauseTiming();
            bank->AddCurrency(CurrencyType::Keys, 1000);
            state.ResumeTiming();
            bank->TrySubtractCurrency(CurrencyType::Keys, 1);
        }
        Item item = chest->GenerateRandom(*lobby.GetIcons(), *inventory);
        // No frame is stepped in this loop, so the clip is started again and again but never
        // played.
        box->Show(item.Rarity);
        benchmark::DoNotOptimize(item);
    }
}
BENCHMARK(BM_ChestPressToLootBoxShown)->Unit(benchmark::kMicrosecond);

// Filling both cards of the compare popup and starting its scale-in.
static void BM_ComparePopupShow(benchmark::State& state) {
    Lobby lobby;
    Inventory* inventory = lobby.refs.lobbyController->_inventory;
    CurrentGearUI* popup = lobby.Opener()->GetCurrentGearUI();
    Item item(ItemType::Gloves, Rarity::Purple, 3, 1);
    item.AdditionalAttributes = AdditionalAttributes(1.5f, 0.75f);
    for (auto _ : state) popup->ShowPopup(*inventory, item, *lobby.GetIcons());
}
BENCHMARK(BM_ComparePopupShow)->Unit(benchmark::kMicrosecond);

// Creating the gear-totals (12) or the held-cell (20) popup through the factory, filled, and
// laid out; closed again outside the clock.
static void BM_GearPopupCreate(benchmark::State& state) {
    Lobby lobby;
    UIFactory* factory = lobby.scene->FindObjectsOfType<UIFactory>().at(0);
    Inventory* inventory = lobby.refs.lobbyController->_inventory;
    // Only 12 is tested; any other argument selects the equipped-gear card.
    const PopupsName name = state.range(0) == 12 ? PopupsName::TotalGearInformation : PopupsName::EquippedGearInfoPanel;
    const Item item = inventory->GetItem(ItemType::Head);
    for (auto _ : state) {
        engine::GameObject* popup = factory->CreatePopup(name, [&](IPopup* p) {
            // The factory hands over the base interface. The cast that does not match the created
            // popup gives null and is skipped, so one callback serves both cases.
            if (auto* totals = dynamic_cast<TotalGearInformationPanel*>(p)) totals->Show(*inventory);
            if (auto* card = dynamic_cast<EquippedGearInfoPanel*>(p)) card->Show(item);
        });
        // Forcing the layout here puts its cost inside the timed part instead of leaving it to the
        // untimed step below.
        if (auto* rect = popup->GetComponent<engine::ui::RectTransform>()) rect->ForceUpdateRectTransforms();
        state.PauseTiming();
        popup->GetComponent<IPopup>()->DestroyPopup();
        lobby.scene->Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GearPopupCreate)->Arg(12)->Arg(20)->Unit(benchmark::kMicrosecond);

// A broken item's 15 coins: the split, the credit and the burst set up.
static void BM_SpawnMoney15(benchmark::State& state) {
    Lobby lobby;
    ParticleAttractor* attractor = lobby.Opener()->GetChest()->_moneyAttractor.Get();
    engine::ui::RectTransform* card = lobby.Opener()->GetCurrentGearUI()->Current()->GetCenter();
    // The card's centre is looked up once above, and no frame runs between calls, so the coins'
    // flight is not timed.
    for (auto _ : state) attractor->SpawnMoney(15, card);
}
BENCHMARK(BM_SpawnMoney15)->Unit(benchmark::kMicrosecond);
