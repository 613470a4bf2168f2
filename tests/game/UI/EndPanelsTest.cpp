// The victory and game-over panels over a real ad wrapper with a scripted ad service.
#include "Bank.h"
#include "Battle/CollectibleInventory.h"
#include "Battle/CollectibleUI.h"
#include "GlobalEventManager.h"
#include "Rewards/RewardedAdViewer.h"
#include "SharedData.h"
#include "UI/EndPanelTemplates.h"
#include "UI/GameOverPanel.h"
#include "UI/VictoryPanel.h"
#include "support/AdsFixture.h"

using Show = engine::LocalAdMediationService::RewardedShow;

namespace {

// Builds the ad wrapper, the bank and the inventory that the end panels work with, and writes
// global and panel events into one list, so that their order across different sources can be
// checked.
class EndPanelsTest : public AdsFixture {
protected:
    // Static listeners and instances are cleared before anything new is built, so nothing carries
    // over from an earlier test. The templates are registered before any panel is instantiated,
    // and the inventory gets its bank before Init.
    void SetUp() override {
        AdsFixture::SetUp();
        GlobalEventManager::ResetForTests();
        RewardedAdViewer::Instance.Reset();
        EndPanelTemplates::Register(GAME_DATA_DIR, nullptr);
        BuildAndStart();
        viewer = scene->CreateGameObject("RewardedAdViewer")->AddComponent<RewardedAdViewer>();
        viewer->Init();
        auto* services = scene->CreateGameObject("Services");
        bank = services->AddComponent<Bank>();
        store = services->AddComponent<CollectibleInventory>();
        store->Construct(bank);
        store->Init(nullptr);
        store->SetCurrentAreaName("AREA 1-2");
        GlobalEventManager::OnBattleVictoryButtonClicked.AddListener([this] { events.push_back("victory"); });
        GlobalEventManager::OnBattleLoseButtonClicked.AddListener([this] { events.push_back("lose"); });
        GlobalEventManager::OnBattleReturnToLobbyButtonClicked.AddListener([this] { events.push_back("lobby"); });
    }
    void TearDown() override {
        // The listeners capture this fixture, so they have to be gone before it is.
        GlobalEventManager::ResetForTests();
        CollectibleInventory::Instance.Reset();
        RewardedAdViewer::Instance.Reset();
        AdsFixture::TearDown();
    }
    BattleEndPanel* Open(const char* name) {
        engine::GameObject* go = scene->Instantiate(name);
        auto* panel = go->GetComponent<BattleEndPanel>();
        // Attached before Activate, so that no close event can be missed.
        panel->OnClose().AddListener([this] { events.push_back("close"); });
        panel->Activate();
        return panel;
    }
    // The rewards are calculated after both items are added. Tests call this before opening a
    // panel, which builds its icons from the result.
    void Collect(int money, int keys) {
        store->AddCollectedItem(CollectibleType::Money, money);
        store->AddCollectedItem(CollectibleType::Keys, keys);
        store->CalculateRewards();
    }
    // Counts only children that carry a CollectibleUI, and skips those marked destroyed that may
    // still be in the child list.
    int Icons(BattleEndPanel* p) {
        int n = 0;
        for (engine::Transform* t : p->_rootGroup->transform().Children())
            if (!t->gameObject().IsDestroyed() && t->gameObject().GetComponent<CollectibleUI>()) ++n;
        return n;
    }
    RewardedAdViewer* viewer = nullptr;
    Bank* bank = nullptr;
    CollectibleInventory* store = nullptr;
    std::vector<std::string> events;
};

TEST_F(EndPanelsTest, NothingCollectedShowsNoIconsAndTheContinueGroup) {
    BattleEndPanel* p = Open(EndPanelTemplates::Victory);
    EXPECT_FALSE(p->CanClaim());
    EXPECT_EQ(Icons(p), 0);
    EXPECT_FALSE(p->_canClaimGameobject->ActiveSelf());
    EXPECT_TRUE(p->_noRewardGameobject->ActiveSelf());
    EXPECT_EQ(p->areaNameTMP->GetText(), "AREA 1-2");
    p->continueButton->onClick.Invoke();
    // The battle result comes first, then the return to the lobby, then the panel's own close. The
    // same order holds when there is nothing to claim.
    EXPECT_EQ(events, (std::vector<std::string>{"victory", "lobby", "close"}));
    EXPECT_EQ(bank->Money(), 0);
}

TEST_F(EndPanelsTest, TheClaimPaysOnceInOrderAndPopsItsPartsInTurn) {
    // Fixes the level that scales the money: 4 collected pieces times 5 times level 1 pay 20,
    // while the 2 keys are paid as they are.
    SharedData::EnemyLevel = 1;
    Collect(4, 2);
    BattleEndPanel* p = Open(EndPanelTemplates::Victory);
    EXPECT_EQ(p->GetPlacement(), "reward_victory_x2");
    EXPECT_EQ(Icons(p), 2);
    // Each icon is named after its reward, so every value has a path of its own.
    EXPECT_TRUE(p->_rootGroup->transform().Find("Money/Value"));
    EXPECT_TRUE(p->_rootGroup->transform().Find("Keys/Value"));
    EXPECT_TRUE(p->_canClaimGameobject->ActiveSelf());
    EXPECT_FALSE(p->_noRewardGameobject->ActiveSelf());
    EXPECT_FLOAT_EQ(p->_firstObject->transform().LocalScale().x, 0.0f);
    Frames(30, 1.0f / 60.0f);  // 0.5 s: the title is in
    EXPECT_NEAR(p->_firstObject->transform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p->_secondObject->transform().LocalScale().x, 0.0f);
    // 1.5 s in all: the second part has reached full size and the third is still growing.
    Frames(60, 1.0f / 60.0f);
    EXPECT_NEAR(p->_secondObject->transform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_LT(p->_thirdObject->transform().LocalScale().x, 1.0f);
    // The panel is destroyed by its own claim, so the check after the next frame goes through a
    // handle and not through the raw pointer.
    engine::Handle<BattleEndPanel> handle(p);
    p->endButton->onClick.Invoke();
    p->EndButtonClicked();  // a second press in the same frame, on the panel that is going
    EXPECT_EQ(events, (std::vector<std::string>{"victory", "lobby", "close"}));
    EXPECT_EQ(bank->Money(), 20);
    EXPECT_EQ(bank->Keys(), 2);
    Frames(1);
    EXPECT_FALSE(handle);
    // The enemy level is static and would otherwise carry over into later tests.
    SharedData::ResetForTests();
}

TEST_F(EndPanelsTest, AFailedAdLeavesThePanelOpenAndPaysNothing) {
    Collect(1, 1);
    BattleEndPanel* p = Open(EndPanelTemplates::GameOver);
    EXPECT_EQ(p->GetPlacement(), "reward_gameover_x2");
    service->GetScript().shows.push_back(Show{Show::Kind::ClosedEarly});
    p->adButton->onClick.Invoke();
    // Both buttons are locked while the ad is pending and open again after the failed answer, so
    // the player can still claim or retry.
    EXPECT_FALSE(p->endButton->Interactable());
    EXPECT_FALSE(p->adButton->Interactable());
    Frames(3);
    EXPECT_TRUE(p->endButton->Interactable());
    EXPECT_TRUE(p->adButton->Interactable());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Пользователь закрыл рекламу или произошла ошибка"));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(bank->Keys(), 0);
}

TEST_F(EndPanelsTest, AWatchedAdPaysDoubleOnceAndALateAnswerChangesNothing) {
    Collect(1, 3);
    BattleEndPanel* p = Open(EndPanelTemplates::GameOver);
    // No show is scripted here, and an unscripted ad counts as watched.
    p->adButton->onClick.Invoke();
    Frames(3);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Пользователь успешно посмотрел рекламу!"));
    EXPECT_EQ(events, (std::vector<std::string>{"lose", "lobby", "close"}));
    EXPECT_EQ(bank->Keys(), 6);
    // One piece of money is worth 5 times the enemy level, and the ad doubles it: 10 at level 1.
    EXPECT_EQ(bank->Money(), 2 * 5 * SharedData::EnemyLevel);
    Frames(3);
    EXPECT_EQ(events.size(), 3u);

    // A claim first, then the ad's answer: nothing more is paid or raised.
    events.clear();
    // The bank still holds the 6 keys from the first panel, so one more must make 7. A larger
    // total would mean that the 3 keys collected earlier were paid again.
    Collect(0, 1);
    BattleEndPanel* q = Open(EndPanelTemplates::Victory);
    q->adButton->onClick.Invoke();
    // Calls the handler directly, because the end button is disabled while the ad is pending. The
    // claim comes first, and the ad's answer then arrives in the frames below.
    q->EndButtonClicked();
    Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"victory", "lobby", "close"}));
    EXPECT_EQ(bank->Keys(), 7);
}

}  // namespace
