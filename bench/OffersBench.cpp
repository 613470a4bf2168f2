/*
 * Times the opening of offer popups and whole frames with a popup showing, mostly in the full game
 * scene on a temporary save. Game's constructor writes that save, pins the clock and seeds the
 * random numbers before it builds the scene, and its destructor takes this down again. The popup
 * benches time showing plus layout, then close the popup with the timer paused so that the next
 * iteration starts without it. The road bench and the last one build small scenes of their own
 * instead.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "BattleController.h"
#include "GameManager.h"
#include "GameScene.h"
#include "LobbyController.h"
#include "Lobby/InfiniteRoad.h"
#include "Rewards/MedkitInBattleReward.h"
#include "Rewards/OutOfKeysReward.h"
#include "SaveManager.h"
#include "UI/AdOrClosePanel.h"
#include "UI/OfferScreens.h"
#include "UI/PayAdNoPanel.h"
#include "UI/RateUs.h"
#include "UI/RateUsPanel.h"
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
#include "engine/ui/UiLayout.h"

namespace {
// The whole game on a throwaway save past every tutorial, stepped into the lobby.
struct Game {
    std::filesystem::path dir;
    std::unique_ptr<engine::Scene> scene;
    GameSceneRefs refs;

    explicit Game(int keys, bool rateAnswered = true) {
        engine::Log::SetPrintLevel(engine::LogLevel::Error);
        dir = std::filesystem::temp_directory_path() / ("offers-bench-" + std::to_string(::getpid()));
        // The name depends on the process id alone, so each Game in one run uses the same folder.
        // Emptying it keeps one bench's save from reaching the next, and two Games must not be
        // alive at once.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::UserDataFolder::SetOverride(dir);
        engine::DeviceClock::SetOverride(engine::DateTime(2026, 1, 5, 12, 0, 0));
        engine::save::SaveFile file(engine::save::SaveFilePath(dir));
        file.SetInt("trainingProgress", 31);
        // With rateAnswered false the key is left out of the save, which is the state the rate-us
        // bench asks for.
        if (rateAnswered) file.SetBool("rateUs", false);
        file.SetInt("keys", keys);
        file.SetInt("premium", 1000000);
        // BuildGameScene is given this same folder, so the values have to be written out before it
        // runs.
        file.Flush();
        // Statics, time and random state belong to the process and outlive the previous Game's
        // scene, so they are set back before a new scene is built on them.
        ResetGameStatics();
        engine::Time::Reset();
        engine::Random::InitState(1);
        scene = std::make_unique<engine::Scene>();
        scene->MakeCurrent();
        GameSceneConfig config;
        config.dataDir = GAME_DATA_DIR;
        config.saveDir = dir;
        refs = BuildGameScene(*scene, config);
        // Eighty steps of 1/60 s are about 1.33 s of game time.
        for (int i = 0; i < 80; ++i) scene->Step(1.0f / 60.0f);
    }
    ~Game() {
        // The scene goes first, while the clock, the folder override and the save folder it was
        // built on are still in place. The folder is deleted last.
        scene.reset();
        ResetGameStatics();
        engine::DeviceClock::Reset();
        engine::UserDataFolder::SetOverride(std::nullopt);
        std::filesystem::remove_all(dir);
    }
    void Layout() const { engine::ui::UiLayout::Update(*scene, engine::Screen::Width(), engine::Screen::Height()); }
    void EnterBattle() {
        // Invokes the button's event directly, without a simulated touch, then gives the change to
        // battle ten frames, about 0.17 s.
        refs.lobbyController->battleButton.Invoke();
        for (int i = 0; i < 10; ++i) scene->Step(1.0f / 60.0f);
    }
    template <class T>
    T* Open() const {
        // Components marked destroyed are passed over, so a popup that was just closed does not
        // count as open. Null means none is.
        for (T* p : scene->FindObjectsOfType<T>())
            if (!p->IsDestroyed()) return p;
        return nullptr;
    }
};
}  // namespace

// The medkit's PayAdNo popup made through the factory, shown and laid out, then closed.
static void BM_OpenPayAdNoPopup(benchmark::State& state) {
    Game game(5);
    game.EnterBattle();
    BattleController* controller = game.refs.gameManager->_battleController;
    RewardBase* medkit = controller->_medkitInBattleReward.Get();
    UIFactory* factory = game.scene->Find("Game/Managers/UIFactory")->GetComponent<UIFactory>();
    CanvasSwitcher* switcher = game.refs.gameManager->_canvasSwitcher;
    for (auto _ : state) {
        medkit->Show(factory, controller, switcher);
        game.Layout();
        // The closing and the step after it are not timed. The step gives the scene a frame to
        // finish the closing before Show is called again.
        state.PauseTiming();
        if (PayAdNoPanel* panel = game.Open<PayAdNoPanel>()) panel->DestroyPopup();
        game.scene->Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPayAdNoPopup)->Unit(benchmark::kMillisecond);

static void BM_OpenAdOrClosePopup(benchmark::State& state) {
    Game game(5);
    OutOfKeysReward* offer = game.refs.lobbyController->_outOfKeysReward.Get();
    for (auto _ : state) {
        offer->ShowPanel();
        game.Layout();
        state.PauseTiming();
        // This popup is closed through its no-thanks button, so the offer gets the same event as
        // when a player declines.
        if (AdOrClosePanel* panel = game.Open<AdOrClosePanel>()) panel->noThanksButton->onClick.Invoke();
        game.scene->Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAdOrClosePopup)->Unit(benchmark::kMillisecond);

static void BM_OpenRateUsPopup(benchmark::State& state) {
    Game game(5, false);
    // The unanswered save may have brought the popup up during the constructor's steps. It is
    // closed first so that the first timed Show does not meet one already open.
    if (RateUsPanel* first = game.Open<RateUsPanel>()) first->DestroyPopup();
    game.scene->Step(1.0f / 60.0f);
    RateUs* rate = game.refs.gameManager->_rateUs;
    for (auto _ : state) {
        rate->Show({});
        game.Layout();
        state.PauseTiming();
        if (RateUsPanel* panel = game.Open<RateUsPanel>()) panel->DestroyPopup();
        game.scene->Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenRateUsPopup)->Unit(benchmark::kMillisecond);

// The game work of one frame in battle with the PayAdNo popup open (its countdown running).
static void BM_BattleFrameWithPayAdNoOpen(benchmark::State& state) {
    Game game(5);
    game.EnterBattle();
    BattleController* controller = game.refs.gameManager->_battleController;
    controller->_medkitInBattleReward->Show(game.scene->Find("Game/Managers/UIFactory")->GetComponent<UIFactory>(),
                                            controller, game.refs.gameManager->_canvasSwitcher);
    for (auto _ : state) game.scene->Step(1.0f / 60.0f);
    // Checked once after the loop: 0 tells that the popup was gone by the end, so the time would
    // not be that of a frame with it open.
    state.counters["popupOpen"] = game.Open<PayAdNoPanel>() ? 1 : 0;
}
BENCHMARK(BM_BattleFrameWithPayAdNoOpen)->Unit(benchmark::kMicrosecond);

// The lobby frame with the road moving, the out-of-keys button turning and its popup open.
static void BM_LobbyFrameRoadButtonAndPopup(benchmark::State& state) {
    Game game(0);
    game.refs.lobbyController->_outOfKeysReward->ShowPanel();
    for (auto _ : state) game.scene->Step(1.0f / 60.0f);
    state.counters["popupOpen"] = game.Open<AdOrClosePanel>() ? 1 : 0;
}
BENCHMARK(BM_LobbyFrameRoadButtonAndPopup)->Unit(benchmark::kMillisecond);

// MoveObjects alone over n pieces, recycled at the far end as in the lobby.
static void BM_RoadMoveObjects(benchmark::State& state) {
    engine::Scene scene;
    scene.MakeCurrent();
    engine::GameObject* parent = scene.CreateGameObject("Road");
    auto* road = parent->AddComponent<InfiniteRoad>();
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject* piece = scene.CreateGameObject("Piece", &parent->transform());
        // Pieces stand 10 units apart along z, so nine of them reach from 0 to 80 and a thousand
        // reach 9990.
        piece->transform().SetLocalPosition({0.0f, 0.0f, 10.0f * float(i)});
        road->_roadObjects.emplace_back(piece);
    }
    // Init comes after the list is filled, so it sees the full set of pieces.
    road->Init();
    engine::Time::Reset();
    // The loop does not step the scene, so each MoveObjects call works with the time state left by
    // this one step.
    scene.Step(1.0f / 60.0f);
    for (auto _ : state) road->MoveObjects();
}
BENCHMARK(BM_RoadMoveObjects)->Arg(9)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The popup's own work in a frame: a scene holding only the PayAdNo popup, its no-thanks
// countdown running (it restarts whenever it ends).
static void BM_FrameWithOnlyPayAdNo(benchmark::State& state) {
    engine::Scene scene;
    scene.MakeCurrent();
    // The popup is instantiated by name below, so its template has to be registered first. The
    // JSON passed here is an empty object.
    RegisterOfferTemplates(std::make_shared<nlohmann::json>(nlohmann::json::object()));
    engine::GameObject* object = scene.Instantiate("Popup/PayAdNo", nullptr);
    auto* panel = object->GetComponent<PayAdNoPanel>();
    panel->Activate();
    int frames = 0;
    for (auto _ : state) {
        scene.Step(1.0f / 60.0f);
        // 150 frames of 1/60 s are 2.5 s. Activate then starts the countdown again outside the
        // timing, so long runs keep measuring a running countdown.
        if (++frames == 150) {
            state.PauseTiming();
            panel->Activate();
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FrameWithOnlyPayAdNo)->Unit(benchmark::kMicrosecond);
