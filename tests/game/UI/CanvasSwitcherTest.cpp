/*
 * Checks which canvases are enabled, and in what sorting order, as the switcher moves between
 * lobby, battle, shop and offers. Each test drives one switcher over four bare canvases and reads
 * their flags directly, with no frames run. The game mode is static, so the fixture resets it both
 * before and after each test.
 */
#include <gtest/gtest.h>

#include "GameManager.h"
#include "UI/CanvasSwitcher.h"
#include "support/SceneFixture.h"

using namespace engine;
using engine::ui::Canvas;

namespace {
class CanvasSwitcherTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameManager::ResetForTests();
        auto make = [&](const char* name) { return scene->CreateGameObject(name)->AddComponent<Canvas>(); };
        lobby = make("Lobby");
        battle = make("Battle");
        shop = make("Shop");
        bar = make("StatusBar");
        // Override on with order 3 is the status bar's resting state, set before Init, and the
        // tests below measure changes against it.
        bar->SetOverrideSorting(true);
        bar->SetSortingOrder(3);
        switcher = scene->CreateGameObject("Switcher")->AddComponent<CanvasSwitcher>();
        switcher->SetCanvases(lobby, battle, shop, bar);
        switcher->Init();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        GameManager::ResetForTests();
    }
    Canvas *lobby, *battle, *shop, *bar;
    CanvasSwitcher* switcher;
};
}  // namespace

TEST_F(CanvasSwitcherTest, ModesSwitchTheirCanvasAndTheStatusBarKeepsItsSorting) {
    switcher->SwitchTo(GameMode::Battle);
    EXPECT_FALSE(lobby->Enabled());
    EXPECT_TRUE(battle->Enabled());
    EXPECT_FALSE(bar->Enabled());
    switcher->SwitchTo(GameMode::Lobby);
    EXPECT_TRUE(lobby->Enabled());
    EXPECT_FALSE(battle->Enabled());
    EXPECT_TRUE(bar->Enabled());
    EXPECT_TRUE(bar->OverrideSorting());
    EXPECT_EQ(bar->SortingOrder(), 3);
}

TEST_F(CanvasSwitcherTest, TheShopCoversTheLobbyAndHidingItDuringABattleLeavesTheLobbyOff) {
    switcher->ShopShow(true);
    EXPECT_FALSE(lobby->Enabled());
    EXPECT_TRUE(shop->Enabled());
    EXPECT_EQ(shop->SortingOrder(), 11);
    switcher->ShopHide();
    EXPECT_TRUE(lobby->Enabled());
    EXPECT_FALSE(shop->Enabled());
    EXPECT_EQ(shop->SortingOrder(), 0);

    // Both the static mode and the switcher are put into battle, so the same ShopHide call that
    // turned the lobby on above must now leave it off.
    GameManager::GameMode = GameMode::Battle;
    switcher->SwitchTo(GameMode::Battle);
    switcher->ShopShow(false);
    EXPECT_EQ(shop->SortingOrder(), 0);  // the order only while overriding
    switcher->ShopHide();
    EXPECT_FALSE(lobby->Enabled());
}

TEST_F(CanvasSwitcherTest, OffersRaiseTheStatusBarAndPutItsSortingBack) {
    // Saving has to come first, because the show and hide that follow leave the override flag off.
    switcher->SaveStatusBarOverrideSorting();
    switcher->StatusBarShow(true);
    EXPECT_EQ(bar->SortingOrder(), 12);
    switcher->StatusBarHide();
    EXPECT_FALSE(bar->Enabled());
    EXPECT_FALSE(bar->OverrideSorting());
    switcher->RestoreStatusBarOverrideSorting();
    EXPECT_TRUE(bar->OverrideSorting());
    // Only the override flag comes back: the order stays at the 12 given by StatusBarShow, not the
    // 3 from SetUp.
    EXPECT_EQ(bar->SortingOrder(), 12);
    EXPECT_FALSE(bar->Enabled());  // the enabled flag is not touched
}
