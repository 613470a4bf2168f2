// The run store, its rewards and claim, and the pickups' burst, suction and pop.
#include "Bank.h"
#include "Battle/CollectibleInventory.h"
#include "Battle/CollectibleObject.h"
#include "Battle/CollectibleSucker.h"
#include "Battle/CollectibleTemplates.h"
#include "SharedData.h"
#include "Training/Training.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "support/SceneFixture.h"

#include <nlohmann/json.hpp>

namespace {

// Bank, training and store are real components on one object. Spawned pickups become children of
// the area, which is how the tests find and count them.
class CollectiblesTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Defaults are restored first, so no layer rule from elsewhere mixes with these. Pickups
        // ignore the player's body, and the sucker's layer meets pickups alone.
        engine::PhysicsLayers::ResetDefaults();
        engine::PhysicsLayers::LoadFromJson(nlohmann::json::parse(R"({"layers": {"8": "Player", "12": "Obstacle",
            "14": "Pickup", "19": "PickupSucker"}, "ignore": [["Pickup", "Player"]],
            "only": {"PickupSucker": ["Pickup"]}})"));
        CollectibleTemplates::Register();
        auto* services = scene->CreateGameObject("Services");
        bank = services->AddComponent<Bank>();
        training = services->AddComponent<Training>();
        store = services->AddComponent<CollectibleInventory>();
        // The order matters: a pickup's type selects its template by position, with Money first
        // and Keys second.
        store->_prefabs = Prefabs({CollectibleTemplates::Money, CollectibleTemplates::Keys, CollectibleTemplates::LootboxLvlUp});
        store->Construct(bank);
        store->Init(training);
        // Fixes the price of money for these tests: 5 * 3 = 15 per piece.
        SharedData::EnemyLevel = 3;
        area = scene->CreateGameObject("Area");
        store->SetNewRootArea(&area->transform());
        Frames(1, 0.02f);
    }
    // The shared data, the static Instance and the random script outlive the scene. If Instance
    // were kept, the next test's store could be taken for a second one.
    void TearDown() override {
        SharedData::ResetForTests();
        CollectibleInventory::Instance.Reset();
        engine::Random::ClearScript();
        SceneFixture::TearDown();
    }
    Bank* bank = nullptr;
    Training* training = nullptr;
    CollectibleInventory* store = nullptr;
    engine::GameObject* area = nullptr;
};

TEST_F(CollectiblesTest, MoneyIsWorthFiveTimesTheEnemyLevelAndKeysOneEachTimesTheMultiplier) {
    store->AddCollectedItem(CollectibleType::Money, 7);
    store->AddCollectedItem(CollectibleType::Keys, 2);
    store->AddCollectedItem(CollectibleType::LootboxLvlUp, 1);
    EXPECT_EQ(store->GetCalculatedCollectedItemCount(CollectibleType::Money), 0);  // counted at the end only
    // Turns raw counts into rewards: 7 money * 5 * level 3 = 105, while keys and level-ups count
    // one each. The claim then multiplies by 2, which pays 210 money and 4 keys.
    store->CalculateRewards();
    EXPECT_EQ(store->GetCalculatedCollectedItemCount(CollectibleType::Money), 105);
    EXPECT_EQ(store->GetCalculatedCollectedItemCount(CollectibleType::Keys), 2);
    EXPECT_EQ(store->GetCalculatedCollectedItemCount(CollectibleType::LootboxLvlUp), 1);
    EXPECT_FALSE(training->IsTrainingComplete(TrainingType::BattleTraining));
    store->ClaimRewards(2);
    EXPECT_EQ(bank->Money(), 210);
    EXPECT_EQ(bank->Keys(), 4);  // the loot-box level-up is shown, not paid
    // A claim clears both the rewards and the raw counts, so the repeated claim below cannot pay
    // twice. It is also the claim, not the calculation, that completes the training.
    EXPECT_EQ(store->GetCalculatedCollectedItemCount(CollectibleType::Money), 0);
    EXPECT_EQ(store->GetCollectedItemCount(CollectibleType::Keys), 0);
    EXPECT_TRUE(training->IsTrainingComplete(TrainingType::BattleTraining));
    store->ClaimRewards(2);  // nothing left
    EXPECT_EQ(bank->Money(), 210);
}

TEST_F(CollectiblesTest, AnEmptyClaimPaysNothingAndARecountUsesEveryRawCount) {
    store->CalculateRewards();
    store->ClaimRewards(1);
    EXPECT_EQ(bank->Money(), 0);
    // Claiming completes the training even when there was nothing to pay.
    EXPECT_TRUE(training->IsTrainingComplete(TrainingType::BattleTraining));
    store->AddCollectedItem(CollectibleType::Money, 1);
    store->CalculateRewards();  // a time-out
    store->AddCollectedItem(CollectibleType::Money, 2);  // after the extension
    store->CalculateRewards();
    // All three pieces are priced anew: 3 * 15 = 45. Adding to the first result of 15 would have
    // given 60.
    EXPECT_EQ(store->GetCalculatedCollectedItemCount(CollectibleType::Money), 45);
}

TEST_F(CollectiblesTest, ASecondStoreIsReportedAndDoesNotReplaceTheFirst) {
    auto* second = scene->CreateGameObject("Second")->AddComponent<CollectibleInventory>();
    second->Init(training);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Multiple instances of CollectibleInventory."));
    // Code that goes through Instance must keep counting into the first store.
    EXPECT_EQ(CollectibleInventory::Instance.Get(), store);
}

TEST_F(CollectiblesTest, AMissingPickupTemplateCountsThePickupAtOnce) {
    // Puts an unknown template in the Money slot. The spawn fails, but the item is credited
    // straight away, so the player does not lose it.
    store->_prefabs = Prefabs({"Pickup/Nothing", CollectibleTemplates::Keys});
    store->SpawnCollectibleObject(CollectibleType::Money, {0, 0, 0});
    EXPECT_EQ(store->GetCollectedItemCount(CollectibleType::Money), 1);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Pickup/Nothing"));
}

TEST_F(CollectiblesTest, TheBurstNeverStartsBelowTheCentreAndOnlyKeysSpin) {
    // Even indices are money and odd ones keys, so child 0 is money and child 1 a key. Twenty
    // spawns sample the random offset more than once.
    for (int i = 0; i < 20; ++i) store->SpawnCollectibleObject(i % 2 ? CollectibleType::Keys : CollectibleType::Money, {1, 0, 2});
    ASSERT_EQ(area->transform().ChildCount(), 20);
    // No frame has run yet, so these are the starting positions. The burst centre lies 1 above the
    // spawn point, and offsets stay within 0.5 of it, in the upper half.
    for (engine::Transform* t : area->transform().Children()) {
        EXPECT_GE(t->Position().y, 1.0f - 1e-5f);
        EXPECT_LE(glm::distance(t->Position(), glm::vec3(1, 1, 2)), 0.5f + 1e-5f);
    }
    auto rotatorOf = [&](int i) { return area->transform().GetChild(i)->Find("Rotator"); };
    ASSERT_EQ(rotatorOf(0), nullptr);  // money has no spinning part
    engine::Transform* key = rotatorOf(1);
    ASSERT_NE(key, nullptr);
    Frames(25, 0.02f);  // half a second: a quarter turn
    // Turns the forward vector and reads its heading, so the spin may go either way. At 180
    // degrees a second one frame is 3.6 degrees, so a tolerance of 2 also catches a spin that is a
    // frame off.
    glm::vec3 f = key->LocalRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(std::abs(glm::degrees(std::atan2(f.x, f.z))), 90.0f, 2.0f);
}

TEST_F(CollectiblesTest, APickupIsSuckedOnceFliesOverTheHeadPopsAndCounts) {
    auto* character = scene->CreateGameObject("Character");
    character->SetLayer(8);
    character->transform().SetPosition({2, 0, 0});
    auto* floor = scene->CreateGameObject("Floor");
    floor->SetLayer(12);
    // The floor is 1 thick and centred at -0.5, so its top lies at y = 0, the height of the spawn
    // point.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
    auto* suckerObject = scene->CreateGameObject("Sucker", &character->transform());
    suckerObject->SetLayer(19);
    auto* trigger = suckerObject->AddComponent<engine::SphereCollider>();
    trigger->SetIsTrigger(true);
    // The character stands 2 units from the spawn point, so a radius of 2.5 reaches the pickup
    // without anyone moving.
    trigger->SetRadius(2.5f);
    suckerObject->AddComponent<CollectibleSucker>()->_player = character;
    store->SpawnCollectibleObject(CollectibleType::Money, {0, 0, 0});
    ASSERT_EQ(area->transform().ChildCount(), 1);
    auto* pickup = area->transform().GetChild(0)->gameObject().GetComponent<CollectibleObject>();
    // The pickup destroys itself when it pops. The handle turns false then, while the raw pointer
    // would dangle.
    engine::Handle<CollectibleObject> handle(pickup);
    // One counter serves both loops: up to 100 frames (2 seconds) to get sucked, and 300 in total
    // until the pop.
    int frames = 0;
    while (handle && !handle->IsSucked() && frames < 100) Frames(1, 0.02f), ++frames;
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->IsSucked());
    while (handle && frames < 300) Frames(1, 0.02f), ++frames;
    EXPECT_FALSE(handle);
    EXPECT_EQ(store->GetCollectedItemCount(CollectibleType::Money), 1);
}

TEST_F(CollectiblesTest, DestroyingTheCharacterMidFlightEndsThePickupCleanly) {
    auto* character = scene->CreateGameObject("Character");
    // Far enough that the flight is still under way after three frames.
    character->transform().SetPosition({30, 0, 0});
    store->SpawnCollectibleObject(CollectibleType::Keys, {0, 0, 0});
    auto* pickup = area->transform().GetChild(0)->gameObject().GetComponent<CollectibleObject>();
    engine::Handle<CollectibleObject> handle(pickup);
    // Called directly, as this character has no sucker.
    pickup->SuckObject(&character->transform());
    pickup->SuckObject(&character->transform());  // once only
    Frames(3, 0.02f);
    scene->Destroy(character);
    Frames(3, 0.02f);
    EXPECT_FALSE(handle);
    // Losing the target removes the pickup without crediting it; only a finished flight counts.
    EXPECT_EQ(store->GetCollectedItemCount(CollectibleType::Keys), 0);
}

}  // namespace
